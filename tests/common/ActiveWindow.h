// Making a window the active one for key events, as tests on a virtual display need: on a loaded
// machine the X server may let a request go, so it is asked again a few times.
#pragma once

#include <QTest>
#include <QWidget>

namespace testutil {

inline bool makeActive(QWidget* window)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window, 5000))
            return true;
    }
    return false;
}

} // namespace testutil
