/*
 * Collects the .qmd files of the library folders and turns them into entries in time-boxed slices,
 * driven by a single-shot timer with zero delay. start lists the files and runs the first slice
 * itself. Each slice opens files until its budget passes, emits the entries that opened, then
 * either rearms the timer or emits finished. finish stops the timer and runs everything left in
 * one slice with no budget.
 */
#include "LibraryScanner.h"

#include "Model.h"
#include "SmallPicture.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace quorvane {

QStringList libraryDirectories(const QStringList& scanDirs, const QString& importDir)
{
    QStringList dirs = scanDirs;
    // The comparison is exact, so a folder spelled differently, for example with a trailing slash,
    // is visited twice.
    if (!dirs.contains(importDir))
        dirs.append(importDir);
    return dirs;
}

QStringList libraryFiles(const QStringList& directories)
{
    QStringList files;
    for (const QString& dir : directories) {
        if (dir.isEmpty())
            continue;
        // Hidden files are included, the suffix test ignores case (X.QMD counts), and subfolders
        // are not entered.
        const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort);
        for (const QFileInfo& info : entries)
            if (info.suffix().toLower() == QLatin1String("qmd"))
                files.append(info.absoluteFilePath());
    }
    return files;
}

bool openLibraryEntry(const QString& modelFile, LibraryEntry* entry)
{
    QByteArray thumbnail;
    // When the thumbnail cannot be read, the entry is left untouched and the file is left out of
    // the library.
    if (!readModelThumbnail(modelFile, &thumbnail))
        return false;
    *entry = LibraryEntry();
    // baseName stops at the first dot: tree.v2.qmd is listed as tree.
    entry->name = QFileInfo(modelFile).baseName();
    entry->modelFile = modelFile;
    // Decoded here, at the size it is shown, so that the scan's slices account for it.
    entry->picture = readSmallPicture(thumbnail, kEntryPictureSide);
    return true;
}

LibraryScanner::LibraryScanner(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { runSlice(kSliceMs); });
}

void LibraryScanner::start(const QStringList& directories)
{
    // Stopping the timer first means a slice queued by the abandoned scan does not run on top of
    // the new scan's first slice.
    m_timer.stop();
    m_files = libraryFiles(directories);
    m_next = 0;
    m_longestSliceMs = 0;
    runSlice(kSliceMs);
}

void LibraryScanner::finish()
{
    if (isRunning()) {
        m_timer.stop();
        // With the largest budget, the loop ends only when the files run out.
        runSlice(std::numeric_limits<qint64>::max());
    }
}

void LibraryScanner::runSlice(qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    QList<LibraryEntry> found;
    // At least one file per slice, so a slow file cannot stall the scan.
    do {
        if (m_next >= m_files.size())
            break;
        LibraryEntry entry;
        if (openLibraryEntry(m_files[m_next++], &entry))
            found.append(entry);
    } while (clock.elapsed() < budgetMs);
    m_longestSliceMs = std::max(m_longestSliceMs, clock.elapsed());
    if (!found.isEmpty())
        emit entriesFound(found);
    // The zero-delay timer hands control back to the event loop between slices. A scan with no
    // files emits finished before start returns.
    if (isRunning())
        m_timer.start(0);
    else
        emit finished();
}

} // namespace quorvane
