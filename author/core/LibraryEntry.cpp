/*
 * Turns a library entry into the list item that shows it and back, and builds the drag payload
 * from an entry. The item keeps the three paths as a string list under Qt::UserRole, which
 * libraryEntry reads back. The picture is not read back.
 */
#include "LibraryEntry.h"

#include "SmallPicture.h"

#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QStandardItem>
#include <QStringList>

namespace quorvane {

QStandardItem* libraryItem(const LibraryEntry& entry)
{
    // The picture comes from the in-memory thumbnail first, then from the thumbnail file. The
    // program's resource picture is used when both are absent or fail to decode.
    QPixmap picture;
    if (!entry.picture.isNull())
        picture = QPixmap::fromImage(entry.picture);
    else if (QFileInfo(entry.thumbnailFile).isFile())
        picture = QPixmap::fromImage(readSmallPicture(entry.thumbnailFile));
    if (picture.isNull())
        picture.load(QStringLiteral(":/Quorvane/Quorvane.png"));
    auto* item = new QStandardItem(QIcon(picture), entry.name);
    item->setToolTip(entry.modelFile);
    item->setData(QStringList{entry.modelFile, entry.mainFile, entry.thumbnailFile}, Qt::UserRole);
    item->setEditable(false);
    return item;
}

LibraryEntry libraryEntry(const QStandardItem* item)
{
    LibraryEntry entry;
    if (!item)
        return entry;
    entry.name = item->text();
    const QStringList data = item->data(Qt::UserRole).toStringList();
    // Any user data other than exactly three strings leaves every path empty; only the name is
    // taken, from the item text.
    if (data.size() == 3) {
        entry.modelFile = data[0];
        entry.mainFile = data[1];
        entry.thumbnailFile = data[2];
    }
    return entry;
}

ModelDragPayload dragPayload(const LibraryEntry& entry, const QPixmap& picture)
{
    ModelDragPayload payload;
    payload.preview = picture;
    payload.name = entry.name;
    payload.mainFile = entry.mainFile;
    payload.modelFile = entry.modelFile;
    payload.thumbnailFile = entry.thumbnailFile;
    return payload;
}

} // namespace quorvane
