// The warnings both programs show: a modal box titled "Error". A window that stays on top (Quorvane
// Viewer's start-up dialog) would keep an ordinary box beneath it under a window manager, out of the
// user's reach: while one is showing, the warning is put over it and stays on top as well.
#pragma once

#include <QString>

class QWidget;

namespace quorvane {

// Shows `text` over `parent` (none: the active window, or the window that stays on top) and waits for the
// user.
void warnUser(QWidget* parent, const QString& text);

} // namespace quorvane
