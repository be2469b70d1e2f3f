// Whole files read into memory with a bound. Only regular files are read: a device, a pipe or a link to
// one may never end (/dev/zero), and its reported size says nothing about what it delivers.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace quorvane {

enum class FileReadStatus {
    Ok,
    Missing,    // nothing by that name
    NotAFile,   // a folder, a device, a pipe or a socket
    CannotOpen, // there, but it cannot be opened or read
    TooLarge,   // longer than the bound
};

// Reads the whole regular file `path` of at most `limit` bytes into `out`.
FileReadStatus readWholeFile(const QString& path, qint64 limit, QByteArray* out);

// Opens `file` for reading when it names a regular file (or a link to one); false otherwise.
bool openRegularFile(QFile& file);

// Why `path` is no regular file to read ("no such file", "not a regular file"), or empty when it is one.
QString regularFileProblem(const QString& path);

// The words for a failed read, to follow the file name ("not a regular file", "too large (over 1024 MiB)").
QString fileReadProblem(FileReadStatus status, qint64 limit);

} // namespace quorvane
