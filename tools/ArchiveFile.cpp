/*
 * Loads an archive file under the archive size limit and, for viewer archives, parses it, turning
 * each failure into one "PATH: reason" message. readViewerArchiveFile builds on readArchiveFile,
 * so a read or size failure is reported first, then a failed parse, then a magic-less file that
 * does not parse to the end.
 */
#include "ArchiveFile.h"

#include "FileRead.h"
#include "Limits.h"

namespace qvtool {

bool readArchiveFile(const QString& path, QByteArray* bytes, QString* error)
{
    const quorvane::FileReadStatus status = quorvane::readWholeFile(path, quorvane::kMaxArchiveBytes, bytes);
    if (status != quorvane::FileReadStatus::Ok)
        *error = QStringLiteral("%1: %2").arg(path, quorvane::fileReadProblem(status, quorvane::kMaxArchiveBytes));
    return status == quorvane::FileReadStatus::Ok;
}

bool readViewerArchiveFile(const QString& path, bool format2, quorvane::ViewerArchiveContents* contents, QString* error)
{
    QByteArray bytes;
    if (!readArchiveFile(path, &bytes, error))
        return false;
    if (quorvane::parseViewerArchive(bytes, format2, contents) != quorvane::ArchiveParseStatus::Ok) {
        *error = QStringLiteral("%1: the archive holds nothing after its magic").arg(path);
        return false;
    }
    // Without magic, the only sign that the file is an archive is that its records parse to the
    // end, so a partial plain-record read is taken as some other file. A cut archive that has its
    // magic still returns true here.
    if (contents->layout == quorvane::ArchiveLayout::PlainRecords && !contents->complete) {
        *error = QStringLiteral("%1: not an archive").arg(path);
        return false;
    }
    return true;
}

} // namespace qvtool
