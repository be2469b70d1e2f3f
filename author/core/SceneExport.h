// What the two export dialogs differ in, and the choices they make before the archive writers
// (Archive.h) do the bytes: the logo, where a scene waits before it is shared, and how large a shared
// scene may be. No widgets here, so the choices are checked without a window.
#pragma once

#include "Archive.h"

#include <QByteArray>
#include <QDir>
#include <QString>

namespace quorvane {

enum class ExportTarget { Viewer, Mobile };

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

// Scenes larger than this are not shared (50 MB of 1,048,576 bytes).
inline constexpr qint64 kMaxShareBytes = 52428800;
inline constexpr qint64 kBytesPerMegabyte = 1048576;
// The temporary share files are numbered 0000 to 9999.
inline constexpr int kShareNameCount = 10000;

// "FOLDER/shareMe_NNNN.SUFFIX", NNNN being `number` with four digits.
QString shareFileName(const QString& folder, const ExportKind& kind, int number);
// The first of the share names in `folder` that is free or whose old file could be deleted; the last
// name when none could.
QString chooseShareFile(const QString& folder, const ExportKind& kind);

// The logo an archive gets: none with "No usar logo"; otherwise the chosen file (the built-in logo
// when it does not exist).
LogoChoice exportLogoChoice(bool noLogo, const QString& logoFile);

// Writes the archive of this kind: the scene data, then the logo. False when the file was not written.
bool writeExportArchive(const ExportKind& kind, const QString& path, const QByteArray& sceneData,
                        const LogoChoice& logo);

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
