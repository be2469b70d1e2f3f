/*
 * Runs a helper program under memory, CPU and wall-clock limits and reports how it ended. It also
 * finds companion programs beside the running one or in the install or build tree. A process-wide
 * table of refusals, guarded by g_refusalsMutex, is keyed by path, size and modification time, so
 * a changed file loses its old refusal.
 */
#include "GuardedProcess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>

namespace quorvane {

QString GuardedRun::stopReason() const
{
    switch (status) {
    case Status::Finished:
        return QString();
    case Status::Stopped:
        return QStringLiteral("the reader stopped (it crashed or ran out of its memory or time limit)");
    case Status::TimedOut:
        return QStringLiteral("the reader took too long and was stopped");
    case Status::FailedToStart:
        return QStringLiteral("the reader could not be started");
    }
    // Reached only for a status value outside the enumerators.
    return QString();
}

namespace {

// Waits for the process like waitForFinished, but lets the event loop paint meanwhile.
bool waitPainting(QProcess& process, int msecs)
{
    // Already ended: there is nothing to wait for, and no finished signal would come to end the
    // loop.
    if (process.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(msecs, &loop, &QEventLoop::quit);
    // User input is held back while waiting, so clicks and key presses wait until the process ends
    // or the time runs out. The result is read from the process state, not from whichever signal
    // ended the loop.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return process.state() == QProcess::NotRunning;
}

} // namespace

GuardedRun runGuarded(const QString& program, const QStringList& args, const GuardLimits& limits, ChildOutput output,
                      WhileWaiting waiting)
{
    GuardedRun run;
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setProcessChannelMode(output == ChildOutput::Forward ? QProcess::ForwardedChannels
                                                                 : QProcess::SeparateChannels);
    // Runs in the child between fork and exec: only async-signal-safe calls.
    const rlim_t memory = rlim_t(limits.addressSpaceBytes);
    const rlim_t cpu = rlim_t(limits.cpuSeconds);
    process.setChildProcessModifier([memory, cpu] {
        // Each limit sets the soft and hard values alike, so the child cannot raise them again;
        // exceeding the CPU limit delivers a signal that ends the process.
        const rlimit as{memory, memory};
        setrlimit(RLIMIT_AS, &as);
        const rlimit seconds{cpu, cpu};
        setrlimit(RLIMIT_CPU, &seconds);
        const rlimit noCore{0, 0}; // an abort must not leave a core file behind
        setrlimit(RLIMIT_CORE, &noCore);
    });
    process.start();
    // A start that fails or takes over 30 s is reported as FailedToStart without waiting for the
    // wall limit.
    if (!process.waitForStarted(30000)) {
        run.status = GuardedRun::Status::FailedToStart;
        return run;
    }
    // The wall limit counts from the start, separately from the CPU limit, which a blocked child
    // would never reach.
    const int wallMs = limits.wallSeconds * 1000;
    const bool ended = waiting == WhileWaiting::Paint ? waitPainting(process, wallMs) : process.waitForFinished(wallMs);
    if (!ended) {
        // Kills the process, then waits up to 5 s so it is reaped before its QProcess goes away;
        // the outcome is TimedOut whether or not it ended by then.
        process.kill();
        process.waitForFinished(5000);
        run.status = GuardedRun::Status::TimedOut;
    } else if (process.exitStatus() == QProcess::CrashExit) {
        run.status = GuardedRun::Status::Stopped;
    } else {
        run.status = GuardedRun::Status::Finished;
        run.exitCode = process.exitCode();
    }
    // Output is read only after the process has ended, so everything it wrote stays buffered until
    // then.
    if (output == ChildOutput::Capture) {
        run.standardOutput = process.readAllStandardOutput();
        run.standardError = process.readAllStandardError();
    }
    return run;
}

QString companionProgram(const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath();
    // Beside the program (installed, or the tool itself), then in the install tree's library folder. The
    // build tree's tools folder only for the programs, tests and benchmarks of that build tree: an
    // installed program never reaches back into the tree it was built in.
    QStringList candidates{dir + QLatin1Char('/') + name,
                           QDir::cleanPath(dir + QStringLiteral("/" QUORVANE_INSTALLED_LIBEXEC_DIR "/") + name)};
    const QString buildTree = QFileInfo(QStringLiteral(QUORVANE_BUILD_DIR)).canonicalFilePath();
    const QString here = QFileInfo(dir).canonicalFilePath();
    if (!buildTree.isEmpty() && (here == buildTree || here.startsWith(buildTree + QLatin1Char('/'))))
        candidates << QStringLiteral(QUORVANE_BUILD_TOOLS_DIR "/") + name;
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isExecutable())
            return QFileInfo(candidate).absoluteFilePath();
    }
    // With no executable candidate the first path is returned, so a later start fails there and
    // guardMissingText() names the spot beside the program.
    return candidates.first();
}

QString guardProgram()
{
    const QString configured = qEnvironmentVariable("QUORVANE_RENDER");
    // QUORVANE_RENDER, when set, replaces the search entirely, even if it names no executable.
    return configured.isEmpty() ? companionProgram(QStringLiteral("quorvane-render")) : configured;
}

QString guardMissingText()
{
    return QCoreApplication::translate("Guard",
                                       "No se puede ejecutar %1, el programa que lee con seguridad el contenido de "
                                       "otras personas: sin él, ese contenido no se abre ni se importa. Vuelva a "
                                       "instalar Quorvane.")
        .arg(QDir::toNativeSeparators(guardProgram()));
}

namespace {

QMutex g_refusalsMutex;
QHash<QString, QString> g_refusals; // key: path, size, modification time

} // namespace

QString fileVersionKey(const QString& file)
{
    const QFileInfo info(file);
    // The key joins the absolute path, the size and the modification time in ms; rewriting the
    // file changes the key, so an earlier refusal no longer applies.
    return QStringLiteral("%1|%2|%3")
        .arg(info.absoluteFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

void noteGuardRefusal(const QString& file, const QString& reason)
{
    const QMutexLocker lock(&g_refusalsMutex);
    // An empty reason clears the entry for this version of the file instead of storing an empty
    // refusal.
    if (reason.isEmpty())
        g_refusals.remove(fileVersionKey(file));
    else
        g_refusals.insert(fileVersionKey(file), reason);
}

QString guardRefusal(const QString& file)
{
    const QMutexLocker lock(&g_refusalsMutex);
    // Empty when no refusal is noted for this exact version of the file.
    return g_refusals.value(fileVersionKey(file));
}

} // namespace quorvane
