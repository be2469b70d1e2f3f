// Runs a program to its end and hands back what it said: the package tests drive cmake, cpack, dpkg-deb,
// lintian and the installed programs this way.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace testutil {

struct ProcessRun
{
    int exitCode = -1; // -1: it did not start, crashed or did not finish in time
    QByteArray out, err;

    bool ok() const { return exitCode == 0; }
    QString said() const { return QString::fromLocal8Bit(out + err); }
};

inline ProcessRun runProcess(const QString& program, const QStringList& args, int timeoutMs = 600000,
                             const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    ProcessRun run;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

} // namespace testutil
