// Quorvane Viewer as the manual shows it: its start-up dialog, and the default scene on the demo clip.
#include "Shots.h"
#include "ShotKit.h"

#include "QuorvaneViewer.h"
#include "StartupDlg.h"
#include "ViewerWidget.h"

#include <QTest>

namespace shots {

int viewerShots(const Run& run)
{
    useLanguage("Quorvane Viewer", "quorvaneviewer_", run.language, run.translations);
    // The viewer's camera plays the clip file.
    qputenv("QUORVANE_CAMERA", run.clip.toLocal8Bit());

    bool ok = true;
    {
        StartupDlg dialog;
        dialog.show();
        dialog.enableUI();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return 1;
        settle(300);
        ok &= save(grabScreen(&dialog), run.out, QStringLiteral("viewer-startup"));
    }

    QuorvaneViewer w({run.input});
    bool started = false;
    QObject::connect(&w, &QuorvaneViewer::startupFinished, [&started] { started = true; });
    w.resize(800, 600);
    w.move(0, 0);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w) || !waitFor([&] { return started; }, 30000))
        return 1;
    // The clip shows four markers.
    const bool seen = waitFor([&] { return w.viewWidget()->tracker().GetMarkers().size() == 4; }, 20000);
    if (!seen)
        std::fprintf(stderr, "shots: the viewer did not find the four markers\n");
    settle(1500);
    // With no markers found, `save` is not called, so no viewer-window file is written and the run
    // fails.
    ok &= seen && save(grabScreen(&w), run.out, QStringLiteral("viewer-window"));
    return ok ? 0 : 1;
}

} // namespace shots
