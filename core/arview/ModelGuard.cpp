#include "ModelGuard.h"

#include "GuardedProcess.h"
#include "PlatformPaths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSet>

#include <cstdio>

namespace quorvane {

namespace {

struct Checked
{
    bool safe = false;
    QString reason; // why not, for the user
};

QMutex g_mutex;
QHash<QString, Checked> g_verdicts; // key: path, size, modification time

// Good verdicts outlive the run, kept by what was checked: the same bytes read by the same guard read
// cleanly again. Every drop of a model unpacks it anew (a new file time), so without this each drop, and
// each scene opening, would wait for a guard process (a second or more). Only good verdicts are kept: a
// refused file is checked again, which costs nothing but time.
constexpr char kVerdictFormat[] = "quorvane guard verdicts 1";
constexpr int kMaxKeptVerdicts = 4096; // lines; the oldest go first

QString verdictFile()
{
    return localDataDirectory(QStringLiteral("QuorvaneGuard")).filePath(QStringLiteral("verdicts"));
}

// The guard as it is now: another build or install of it may read differently.
QByteArray guardIdentity()
{
    const QFileInfo guard(guardProgram());
    return QStringLiteral("%1|%2|%3|%4")
        .arg(QLatin1String(kVerdictFormat), guard.absoluteFilePath())
        .arg(guard.size())
        .arg(guard.lastModified().toMSecsSinceEpoch())
        .toUtf8();
}

void addFile(QCryptographicHash& hash, const QString& path)
{
    QFile f(path);
    hash.addData(QFile::encodeName(QFileInfo(path).fileName()));
    if (f.open(QIODevice::ReadOnly))
        hash.addData(&f);
    hash.addData(QByteArray(1, '\0'));
}

// What the guard reads for a content file: the file and the side files unpacked beside it (its
// NAME_resdir folder, or the folder it lies in when it lies in one). The import writes every reference
// into that folder; a reference beyond it would make different bytes than any file checked before.
QByteArray contentHash(const QString& file)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(guardIdentity());
    addFile(hash, file);
    const QFileInfo info(file);
    QStringList folders;
    if (info.absolutePath().endsWith(QLatin1String("_resdir")))
        folders << info.absolutePath();
    for (const QString& name : {info.completeBaseName(), info.baseName()}) {
        const QString folder = info.absolutePath() + QLatin1Char('/') + name + QStringLiteral("_resdir");
        if (!folders.contains(folder) && QFileInfo(folder).isDir())
            folders << folder;
    }
    for (const QString& folder : folders) {
        QStringList sides;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            sides << it.next();
        sides.sort();
        for (const QString& side : sides) {
            if (side != info.absoluteFilePath()) {
                hash.addData(QFile::encodeName(QDir(folder).relativeFilePath(side)));
                addFile(hash, side);
            }
        }
    }
    return hash.result().toHex();
}

QList<QByteArray> g_kept;   // in file order
QSet<QByteArray> g_keptSet; // the same, to look up
bool g_keptLoaded = false;

// Under g_mutex.
void loadKept()
{
    if (g_keptLoaded)
        return;
    g_keptLoaded = true;
    QFile f(verdictFile());
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxKeptVerdicts * 2 * 65)
        return;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.size() == 64 && !g_keptSet.contains(line)) {
            g_kept << line;
            g_keptSet.insert(line);
        }
    }
}

// Under g_mutex. Appends, or writes the newest half anew once the file is full.
void keep(const QByteArray& hash)
{
    loadKept();
    if (g_keptSet.contains(hash))
        return;
    g_kept << hash;
    g_keptSet.insert(hash);
    if (g_kept.size() <= kMaxKeptVerdicts) {
        QFile f(verdictFile());
        if (f.open(QIODevice::Append))
            f.write(hash + '\n');
        return;
    }
    g_kept = g_kept.mid(g_kept.size() - kMaxKeptVerdicts / 2);
    g_keptSet = QSet<QByteArray>(g_kept.cbegin(), g_kept.cend());
    QSaveFile f(verdictFile());
    if (f.open(QIODevice::WriteOnly)) {
        for (const QByteArray& h : std::as_const(g_kept))
            f.write(h + '\n');
        f.commit();
    }
}

void record(const QString& file, const Checked& checked, const QByteArray& hash = QByteArray())
{
    {
        const QMutexLocker lock(&g_mutex);
        g_verdicts.insert(fileVersionKey(file), checked);
        if (checked.safe && !hash.isEmpty())
            keep(hash);
    }
    noteGuardRefusal(file, checked.reason);
}

// A good verdict kept from before for these very bytes: taken as this file's verdict.
bool knownGood(const QString& file, QByteArray* hash)
{
    *hash = contentHash(file);
    const QMutexLocker lock(&g_mutex);
    loadKept();
    if (!g_keptSet.contains(*hash))
        return false;
    g_verdicts.insert(fileVersionKey(file), Checked{true, QString()});
    return true;
}

Checked unreadable()
{
    return {false, QCoreApplication::translate("Guard", "no es un modelo ni un vídeo que se pueda leer, o sus "
                                                        "imágenes superan el tamaño máximo")};
}

Checked stoppedReading()
{
    return {false, QCoreApplication::translate("Guard", "el lector se detuvo al leerlo: falló o superó su límite "
                                                        "de memoria o de tiempo")};
}

// Runs the checks; a model whose line never came was the one being read when the process went down.
// Returns false when the guard could not be started at all (nothing is recorded then: it may be there
// the next time).
bool runChecks(QStringList files, QList<QByteArray> hashes)
{
    while (!files.isEmpty()) {
        const GuardedRun run = runGuarded(guardProgram(), QStringList{QStringLiteral("check")} + files);
        if (run.status == GuardedRun::Status::FailedToStart)
            return false;
        int answered = 0;
        for (const QByteArray& line : run.standardOutput.split('\n')) {
            const int tab = int(line.indexOf('\t'));
            if (tab < 0 || answered >= files.size())
                continue;
            record(files[answered], line.left(tab) == "ok" ? Checked{true, QString()} : unreadable(),
                   hashes.value(answered));
            ++answered;
        }
        if (answered == files.size())
            break;
        record(files[answered], stoppedReading());
        files = files.mid(answered + 1);
        hashes = hashes.mid(answered + 1);
    }
    return true;
}

void guardMissing(const QStringList& files)
{
    static bool told = false;
    if (!told)
        std::fprintf(stderr, "quorvane: %s cannot be started: models and videos are refused without it\n",
                     qPrintable(guardProgram()));
    told = true;
    for (const QString& file : files)
        noteGuardRefusal(file, guardMissingText());
}

} // namespace

ModelGuard::Verdict ModelGuard::verdict(const QString& modelFile)
{
    // -1 unknown, else whether it is safe (a copy: the table may grow meanwhile).
    const auto cached = [&modelFile] {
        const QMutexLocker lock(&g_mutex);
        const auto it = g_verdicts.constFind(fileVersionKey(modelFile));
        return it == g_verdicts.constEnd() ? -1 : int(it->safe);
    };
    int safe = cached();
    if (safe < 0) {
        QByteArray hash;
        if (!knownGood(modelFile, &hash) && !runChecks({modelFile}, {hash})) {
            guardMissing({modelFile});
            return Verdict::GuardMissing;
        }
        safe = cached();
    }
    return safe > 0 ? Verdict::Safe : Verdict::Unsafe;
}

void ModelGuard::checkAll(const QStringList& modelFiles)
{
    QStringList unseen;
    {
        const QMutexLocker lock(&g_mutex);
        for (const QString& file : modelFiles) {
            if (!file.isEmpty() && !g_verdicts.contains(fileVersionKey(file)) && !unseen.contains(file))
                unseen << file;
        }
    }
    QStringList unknown;
    QList<QByteArray> hashes;
    for (const QString& file : unseen) {
        QByteArray hash;
        if (!knownGood(file, &hash)) {
            unknown << file;
            hashes << hash;
        }
    }
    if (!unknown.isEmpty() && !runChecks(unknown, hashes))
        guardMissing(unknown);
}

QString ModelGuard::refusalReason(const QString& modelFile)
{
    return guardRefusal(modelFile);
}

} // namespace quorvane
