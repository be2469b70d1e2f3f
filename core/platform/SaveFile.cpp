#include "SaveFile.h"

#include <QSaveFile>

namespace quorvane {

bool saveFile(const QString& path, const std::function<bool(QIODevice*)>& write, QString* error,
              QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    const auto failed = [&](const QString& why) {
        if (error)
            *error = why;
        // Cancelled, the temporary file is removed and the old one is never touched.
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    if (permissions && !file.setPermissions(permissions))
        return failed(file.errorString());
    if (!write(&file))
        return failed(file.error() != QFileDevice::NoError ? file.errorString()
                                                           : QStringLiteral("the content could not be written"));
    // commit() flushes what is still buffered (up to 16 KiB) but ignores a failure there, and would
    // put the short file in place of the old one: flush first and look at every error so far.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return failed(file.errorString());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool saveFile(const QString& path, QByteArrayView data, QString* error, QFileDevice::Permissions permissions)
{
    return saveFile(
        path, [&](QIODevice* device) { return device->write(data.data(), data.size()) == data.size(); }, error,
        permissions);
}

} // namespace quorvane
