// A private PostgreSQL cluster in a temporary folder, on a free loopback port and a socket folder of its
// own, with one empty database; stopped when destroyed. PostgreSQL refuses to run as root, so as root
// its programs run as the "postgres" system user, the folder handed to it.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

#include <unistd.h>

class PostgresCluster
{
public:
    static QString binDir() { return QStringLiteral("/usr/lib/postgresql/15/bin"); }

    ~PostgresCluster() { stop(); }

    // Makes and starts the cluster; false with problem() when it cannot.
    bool start()
    {
        if (!QFile::exists(binDir() + QStringLiteral("/initdb"))) {
            m_problem = QStringLiteral("PostgreSQL 15 is not installed (%1)").arg(binDir());
            return false;
        }
        m_asPostgres = ::geteuid() == 0;
        if (m_asPostgres && QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty()) {
            m_problem = QStringLiteral("running as root without runuser to start PostgreSQL as its own user");
            return false;
        }
        if (!m_root.isValid()) {
            m_problem = QStringLiteral("no temporary folder");
            return false;
        }
        QDir(m_root.path()).mkpath(QStringLiteral("sockets"));
        if (m_asPostgres && !run(QStringLiteral("/bin/chown"),
                                 {QStringLiteral("-R"), QStringLiteral("postgres:"), m_root.path()}, false)) {
            m_problem = QStringLiteral("cannot hand %1 to the postgres user").arg(m_root.path());
            return false;
        }
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        if (!run(binDir() + QStringLiteral("/initdb"),
                 {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), user(), QStringLiteral("-A"),
                  QStringLiteral("trust"), QStringLiteral("--no-sync")}) ||
            !run(binDir() + QStringLiteral("/pg_ctl"),
                 {QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), m_root.filePath(QStringLiteral("log")),
                  QStringLiteral("-w"), QStringLiteral("-o"),
                  QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(m_port).arg(socketDir()),
                  QStringLiteral("start")})) {
            m_problem = QStringLiteral("the cluster did not start: ") + m_output;
            return false;
        }
        m_running = true;
        if (!run(binDir() + QStringLiteral("/createdb"),
                 {QStringLiteral("-h"), socketDir(), QStringLiteral("-p"), QString::number(m_port),
                  QStringLiteral("-U"), user(), databaseName()})) {
            m_problem = QStringLiteral("createdb failed: ") + m_output;
            return false;
        }
        return true;
    }

    void stop()
    {
        if (!m_running)
            return;
        m_running = false;
        run(binDir() + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
             QStringLiteral("stop")});
    }

    QString problem() const { return m_problem; }
    quint16 port() const { return m_port; }
    QString socketDir() const { return m_root.filePath(QStringLiteral("sockets")); }
    static QString user() { return QStringLiteral("quorvane"); }
    static QString databaseName() { return QStringLiteral("share"); }
    // Over TCP on the loopback address, or through the socket folder.
    QString tcpUrl() const
    {
        return QStringLiteral("postgresql://%1:unused@127.0.0.1:%2/%3").arg(user()).arg(m_port).arg(databaseName());
    }
    QString socketUrl() const
    {
        return QStringLiteral("postgres://%1@localhost:%2/%3?host=%4")
            .arg(user())
            .arg(m_port)
            .arg(databaseName(), socketDir());
    }

private:
    QString dataDir() const { return m_root.filePath(QStringLiteral("cluster")); }

    bool run(const QString& program, const QStringList& args, bool asPostgres = true)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // Its own working folder: the postgres user may not enter the caller's.
        p.setWorkingDirectory(m_root.path());
        if (asPostgres && m_asPostgres)
            p.start(QStringLiteral("runuser"),
                    QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} +
                        args);
        else
            p.start(program, args);
        const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        m_output = QString::fromLocal8Bit(p.readAll()).trimmed();
        return ok;
    }

    QTemporaryDir m_root;
    bool m_asPostgres = false;
    bool m_running = false;
    quint16 m_port = 0;
    QString m_problem;
    QString m_output;
};
