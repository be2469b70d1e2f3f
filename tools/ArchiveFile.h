// Reading an archive file named on the command line, shared by the commands that take one.
#pragma once

#include "Archive.h"

#include <QByteArray>
#include <QString>

namespace qvtool {

// The whole file, within the archive size limit. False with "PATH: reason" in `error`.
bool readArchiveFile(const QString& path, QByteArray* bytes, QString* error);

// A viewer archive, format 2 unless `format2` is false. False with "PATH: reason" when the file cannot be
// read, holds nothing after its magic, or has no magic and is not twenty whole records (some other file).
// A cut or damaged archive with its magic is read as far as it goes: see `versionOk` and `complete`.
bool readViewerArchiveFile(const QString& path, bool format2, quorvane::ViewerArchiveContents* contents,
                           QString* error);

} // namespace qvtool
