// A small real file system that a test fills to the last byte, to see what writers do when the
// disk runs full: a tmpfs mounted for the test (root only) and unmounted after it.
//
//     FullDisk disk;
//     if (!disk.mounted())
//         QSKIP(qPrintable(disk.problem()));
//     ... put the old files in disk.path() ...
//     QVERIFY(disk.fill());
#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

class FullDisk
{
public:
    // Mounts a tmpfs of `bytes` at `mountPoint` (created), or at a fresh temporary folder.
    explicit FullDisk(const QString& mountPoint = QString(), qint64 bytes = 4 << 20)
        : m_path(mountPoint.isEmpty() ? m_tmp.path() : mountPoint)
    {
        if (::geteuid() != 0) {
            m_problem = QStringLiteral("mounting a small file system needs root");
            return;
        }
        QDir().mkpath(m_path);
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), m_path});
        if (!mount.waitForFinished(30000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
            m_problem = QStringLiteral("cannot mount a tmpfs: %1")
                            .arg(QString::fromLocal8Bit(mount.readAllStandardError()).trimmed());
            return;
        }
        m_mounted = true;
    }

    ~FullDisk()
    {
        if (!m_mounted)
            return;
        // Lazily: a process under test may still hold a file open there.
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
    }

    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString problem() const { return m_problem; }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }

    // Takes every free byte with one filler file (new files can still be made, but hold nothing).
    bool fill()
    {
        const int fd = ::open(QFile::encodeName(filePath(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return false;
        static const char block[65536] = {};
        // Big blocks first, then single bytes for the rest of the last page.
        for (size_t size : {sizeof block, size_t(1)}) {
            while (::write(fd, block, size) > 0) {
            }
        }
        ::close(fd);
        return true;
    }

    // Gives the space back.
    void drain() { QFile::remove(filePath(QStringLiteral(".filler"))); }

private:
    QTemporaryDir m_tmp;
    QString m_path;
    QString m_problem;
    bool m_mounted = false;
};
