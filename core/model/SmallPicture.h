// Pictures that files from other people carry for show (a model's thumbnail, a scene's logo). Writers
// store them at 256 x 256, but a file may claim any size, and PNG decodes whole before it scales: a claim
// beyond 2048 pixels a side is not decoded, and the caller shows its own picture instead of taking
// hundreds of megabytes.
#pragma once

#include <QImage>

class QIODevice;
class QString;

namespace quorvane {

inline constexpr int kLargestSmallPictureSide = 2048;

// The picture, scaled to fit `side` pixels when it is larger (0: as stored); null when it cannot be
// read or claims too large a size.
QImage readSmallPicture(QIODevice* device, int side = 0);
QImage readSmallPicture(const QString& file, int side = 0);
QImage readSmallPicture(const QByteArray& bytes, int side = 0);

} // namespace quorvane
