#include "FileDialogs.h"

#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

namespace quorvane {

void sizeFileDialog(QFileDialog& dialog)
{
    QSize size(960, 600);
    if (const QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    dialog.resize(size);
    dialog.setViewMode(QFileDialog::Detail);
    // The toolkit's own dialog: the names get half the width, the other columns what they need.
    if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        files->header()->resizeSection(0, size.width() / 2);
        for (int c = 1; c < files->header()->count(); ++c)
            files->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
}

bool FileDialogSizer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        // Once: a dialog the user resized keeps the size the user gave it.
        if (dialog && !dialog->property("quorvaneSized").toBool()) {
            dialog->setProperty("quorvaneSized", true);
            sizeFileDialog(*dialog);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorvane
