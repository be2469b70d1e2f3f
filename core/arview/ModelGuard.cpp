#include "ModelGuard.h"

#include "GuardedProcess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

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

void record(const QString& file, const Checked& checked)
{
    {
        const QMutexLocker lock(&g_mutex);
        g_verdicts.insert(fileVersionKey(file), checked);
    }
    noteGuardRefusal(file, checked.reason);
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
bool runChecks(QStringList files)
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
            record(files[answered], line.left(tab) == "ok" ? Checked{true, QString()} : unreadable());
            ++answered;
        }
        if (answered == files.size())
            break;
        record(files[answered], stoppedReading());
        files = files.mid(answered + 1);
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
        if (!runChecks({modelFile})) {
            guardMissing({modelFile});
            return Verdict::GuardMissing;
        }
        safe = cached();
    }
    return safe > 0 ? Verdict::Safe : Verdict::Unsafe;
}

void ModelGuard::checkAll(const QStringList& modelFiles)
{
    QStringList unknown;
    {
        const QMutexLocker lock(&g_mutex);
        for (const QString& file : modelFiles) {
            if (!file.isEmpty() && !g_verdicts.contains(fileVersionKey(file)) && !unknown.contains(file))
                unknown << file;
        }
    }
    if (!unknown.isEmpty() && !runChecks(unknown))
        guardMissing(unknown);
}

QString ModelGuard::refusalReason(const QString& modelFile)
{
    return guardRefusal(modelFile);
}

} // namespace quorvane
