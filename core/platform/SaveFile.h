// Writing a file so that the old one is replaced only by a complete new one. Every writer of the
// suite goes through here: a full disk must leave the old file as it was and fail the write.
#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <functional>

class QIODevice;

namespace quorvane {

// Writes `path` through a temporary file beside it: `write` fills the device and says whether it
// managed to; the old file is replaced only when it did and every byte reached the disk. On failure
// the old file is left byte for byte, nothing else stays behind, and `error` (when given) says why.
// `permissions`, when given, are set on the new file before anything is written to it.
bool saveFile(const QString& path, const std::function<bool(QIODevice*)>& write, QString* error = nullptr,
              QFileDevice::Permissions permissions = {});
// The same for bytes at hand.
bool saveFile(const QString& path, QByteArrayView data, QString* error = nullptr,
              QFileDevice::Permissions permissions = {});

} // namespace quorvane
