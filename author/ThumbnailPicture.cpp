/*
 * Reads an image as a thumbnail. An image of unknown size, or with either side over 2048 pixels,
 * gives a null image.
 */
#include "ThumbnailPicture.h"

#include <QImageReader>

namespace quorvane {

namespace {

constexpr int kLargestThumbnailSide = 2048;

QImage readScaled(QImageReader& reader, int side)
{
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kLargestThumbnailSide || size.height() > kLargestThumbnailSide)
        return QImage();
    // A 1000×500 image with side 200 is read at 200×100. A side of zero or less reads the image at
    // full size.
    if (side > 0 && (size.width() > side || size.height() > side))
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

QImage readThumbnailPicture(QIODevice* device, int side)
{
    QImageReader reader(device);
    return readScaled(reader, side);
}

QImage readThumbnailPicture(const QString& file, int side)
{
    QImageReader reader(file);
    return readScaled(reader, side);
}

} // namespace quorvane
