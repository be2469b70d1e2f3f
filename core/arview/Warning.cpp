/*
 * Shows a modal warning owned by a visible stay-on-top window when one exists, otherwise by the
 * given parent or the active window.
 */
#include "Warning.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace quorvane {

namespace {

// A visible top-level window that stays above the others, if any.
QWidget* windowOnTop()
{
    // The first match in Qt's top-level list wins, so only one of several stay-on-top windows
    // becomes the owner.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return w;
    }
    return nullptr;
}

} // namespace

void warnUser(QWidget* parent, const QString& text)
{
    QWidget* onTop = windowOnTop();
    QWidget* owner = onTop ? onTop : (parent ? parent : QApplication::activeWindow());
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("Quorvane", "Error"), text, QMessageBox::Ok,
                    owner);
    if (onTop)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}

} // namespace quorvane
