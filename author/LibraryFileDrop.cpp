/*
 * Makes the library list take files dragged from outside: a filter on the list's viewport answers
 * drag and drop events that carry URLs, accepts them as a copy when importableFiles keeps at least
 * one, and after the drop hands the kept paths to the callback. Drags without URLs fall through to
 * the list's own handling.
 */
#include "LibraryFileDrop.h"

#include "LibraryImport.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

namespace quorvane {

// Parented to the list, so the filter is deleted with it.
LibraryFileDrop::LibraryFileDrop(QAbstractItemView* list, std::function<void(const QStringList&)> import)
    : QObject(list), m_import(std::move(import))
{
    list->setAcceptDrops(true);
    // Drag events arrive at the viewport, not at the view, so both must accept drops.
    list->viewport()->setAcceptDrops(true);
    list->viewport()->installEventFilter(this);
}

bool LibraryFileDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!drag->mimeData()->hasUrls())
            return QObject::eventFilter(watched, event); // the list's own entries
        // Ignoring a drag with no importable file makes the cursor show that a drop is refused.
        if (importableFiles(drag->mimeData()->urls()).isEmpty()) {
            drag->ignore();
        } else {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasUrls())
            return QObject::eventFilter(watched, event);
        const QStringList files = importableFiles(drop->mimeData()->urls());
        if (files.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // After the drop has ended: the import's dialogs would hold the drag open.
        QTimer::singleShot(0, this, [this, files] { m_import(files); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace quorvane
