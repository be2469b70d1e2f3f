// What the two export dialogs differ in, and the choices they make before the archive writers
// (Archive.h, which also chooses the logo and the writer) do the bytes: where a scene waits before it is
// shared, and how large a shared scene may be. No widgets here, so the choices are checked without a window.
#pragma once

#include "Archive.h"
#include "Limits.h"

#include <QByteArray>
#include <QDir>
#include <QString>

namespace quorvane {

// One export dialog's configuration. The texts are source texts of the context "exportarEscenaDlg".
struct ExportKind
{
    ExportTarget target;
    const char* windowTitle;
    const char* saveTitle;
    const char* saveFilter;
    const char* suffix;    // of the archive, without the dot
    const char* usagePage; // the usage page sent after the dialog closes
};

const ExportKind& exportKind(ExportTarget target);

// The temporary share files are numbered 0000 to 9999: safe names on disk whatever the scene's title.
inline constexpr int kShareNameCount = 10000;

// "FOLDER/shareMe_NNNN.SUFFIX", NNNN being `number` with four digits.
QString shareFileName(const QString& folder, const ExportKind& kind, int number);
// The first of the share names in `folder` that is free or whose old file could be deleted; the last
// name when none could.
QString chooseShareFile(const QString& folder, const ExportKind& kind);

// A scene is shared under its own name: the title the user sees in the share dialog, which starts as
// the saved scene file's name without its suffix ("Sistema solar" for ".../Sistema solar.qvs2"), and is
// empty for a scene never saved (the dialog then offers a default).
QString shareTitleOf(const QString& sceneFile);
// The file name the service gets for `title`: the title with the archive's suffix ("Sistema
// solar.qvx2"), not doubled when typed; `fallback` stands in for a blank title.
QString sharedFileName(const QString& title, const ExportKind& kind, const QString& fallback);

// Whether a file of this size may be shared, and its size in whole megabytes for the refusal.
inline bool shareSizeAllowed(qint64 bytes)
{
    return bytes <= kMaxShareBytes;
}
inline qint64 wholeMegabytes(qint64 bytes)
{
    return bytes / kBytesPerMegabyte;
}

} // namespace quorvane
