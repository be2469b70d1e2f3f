/*
 * Reads whole files under a size limit and turns each outcome into a short English reason.
 * readWholeFile checks existence, kind, openability and size in that order. fileReadProblem maps a
 * status to its text, and regularFileProblem reuses that text for a check that does not open the
 * file.
 */
#include "FileRead.h"

#include <QFileInfo>

namespace quorvane {

FileReadStatus readWholeFile(const QString& path, qint64 limit, QByteArray* out)
{
    // Cleared first so that every failing return leaves an empty buffer.
    out->clear();
    const QFileInfo info(path);
    if (!info.exists())
        return FileReadStatus::Missing;
    if (!info.isFile())
        return FileReadStatus::NotAFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileReadStatus::CannotOpen;
    if (file.size() > limit)
        return FileReadStatus::TooLarge;
    // One byte beyond the size tells a file that grew while it was read from one that did not.
    QByteArray bytes = file.read(file.size() + 1);
    if (bytes.size() > limit)
        return FileReadStatus::TooLarge;
    // A file that shrank with no device error still counts as Ok and returns what was read.
    if (bytes.size() < file.size() && file.error() != QFileDevice::NoError)
        return FileReadStatus::CannotOpen;
    *out = std::move(bytes);
    return FileReadStatus::Ok;
}

QString regularFileProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return fileReadProblem(FileReadStatus::Missing, 0);
    // Passes a limit of 0 because only Missing and NotAFile can come from here, and they ignore
    // it.
    return info.isFile() ? QString() : fileReadProblem(FileReadStatus::NotAFile, 0);
}

bool openRegularFile(QFile& file)
{
    // Refuses directories and other non-regular paths before open is tried.
    return QFileInfo(file.fileName()).isFile() && file.open(QIODevice::ReadOnly);
}

QString fileReadProblem(FileReadStatus status, qint64 limit)
{
    switch (status) {
    case FileReadStatus::Ok:
        return QString();
    case FileReadStatus::Missing:
        return QStringLiteral("no such file");
    case FileReadStatus::NotAFile:
        return QStringLiteral("not a regular file");
    case FileReadStatus::CannotOpen:
        return QStringLiteral("cannot open the file");
    case FileReadStatus::TooLarge:
        // Whole MiB by integer division: a limit of 104857600 gives "over 100 MiB", while 1.5 MiB
        // shows as 1.
        return QStringLiteral("too large (over %1 MiB)").arg(limit / (1024 * 1024));
    }
    return QString();
}

} // namespace quorvane
