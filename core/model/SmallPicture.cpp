/*
 * Reads a picture from a device, a file or bytes, all through one reader path. That path rejects a
 * claimed size above the limit before decoding, and has larger pictures scaled while they decode.
 */
#include "SmallPicture.h"

#include <QBuffer>
#include <QImageReader>

namespace quorvane {

namespace {

QImage readScaled(QImageReader& reader, int side)
{
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kLargestSmallPictureSide || size.height() > kLargestSmallPictureSide)
        return QImage();
    // For example, 1024 x 512 with side 256 decodes as 256 x 128; a picture already within side
    // keeps its size.
    if (side > 0 && (size.width() > side || size.height() > side))
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

QImage readSmallPicture(QIODevice* device, int side)
{
    QImageReader reader(device);
    return readScaled(reader, side);
}

QImage readSmallPicture(const QString& file, int side)
{
    QImageReader reader(file);
    return readScaled(reader, side);
}

QImage readSmallPicture(const QByteArray& bytes, int side)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    return buffer.open(QIODevice::ReadOnly) ? readSmallPicture(&buffer, side) : QImage();
}

} // namespace quorvane
