// The listening socket of the share server, with limits the HTTP layer does not have. That layer keeps
// a whole request in memory and waits for the rest of a request for ever, and a class of phones with
// two keep-alive connections each must not be locked out by one client that trickles bytes. So here:
// a total of connections and a share per client address, answered "503" with "Retry-After" when
// reached (a reset looks like a broken server to a browser); a short idle time between requests; a
// deadline for the whole header that no trickle of bytes restarts; a minimum average rate for the
// body; a cap on one request and on all requests in progress together. The programs' uploads are
// read here, past the HTTP layer, straight to disk (UploadHandler.h), and refused before their body
// when too large or when the server is busy. Over HTTPS the same holds, the handshake counted in the
// header's time.
#pragma once

#include "UploadHandler.h"

#include <QHash>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QTcpServer>

#include <optional>

// A class of 30 with two browser connections each, the teacher's programs and a second class fit
// several times over, well below the 1024 descriptors a process gets by default.
constexpr int kMaxConnections = 256;
// A browser opens up to 6 connections to one host; two browsers and the programs on one machine fit,
// one machine cannot take the whole server. Behind a proxy or NAT every user shares one address:
// raise it or switch it off (0) there.
constexpr int kMaxPerAddress = 16;
// Browsers reopen a closed keep-alive connection at once; an idle one only holds a slot.
constexpr int kIdleMs = 5000;
// The whole header, from its first byte: a real client sends it in one go.
constexpr int kHeaderMs = 10000;
// A body must average kBodyMinBytesPerSecond once kBodyGraceMs have passed: a 50 MB scene over a slow
// school line still goes through, a client sending a byte now and then does not hold a slot.
constexpr int kBodyGraceMs = 10000;
constexpr qint64 kBodyMinBytesPerSecond = 4096;
// An answer that the client stops reading for this long is given up.
constexpr int kSendStallMs = 30000;
// No browser sends a header this large; the HTTP layer would keep it in memory.
constexpr qint64 kMaxHeaderBytes = 64 * 1024;
// Long enough for an idle connection of the class to be closed.
constexpr int kRetryAfterSeconds = 5;
// What the HTTP layer may hold of one request and of all together: logins and forms are small, the
// scenes go to disk.
constexpr qint64 kMaxBufferedRequestBytes = 1024 * 1024;
constexpr qint64 kMaxBufferedTotalBytes = 64 * 1024 * 1024;
// Uploads in progress at once: disk, not memory, is what they take, so this is generous.
constexpr int kMaxUploads = 32;
// Free space uploads leave on the data folder's disk, counting what those in progress may still write
// (at most a tenth of the disk, for a small one).
constexpr qint64 kKeepFreeBytes = qint64(512) * 1024 * 1024;

struct ConnectionLimits
{
    int maxConnections = kMaxConnections;
    int maxPerAddress = kMaxPerAddress; // 0: no limit per address
    int idleMs = kIdleMs;
    int headerMs = kHeaderMs;
    int bodyGraceMs = kBodyGraceMs;
    qint64 bodyMinBytesPerSecond = kBodyMinBytesPerSecond;
};

struct UploadLimits
{
    QByteArray path = "/ws/form.php"; // the POST requests read to disk
    qint64 maxBodyBytes = 0;          // the largest body taken; larger ones are answered 413 at once
    int maxUploads = kMaxUploads;
    qint64 keepFreeBytes = kKeepFreeBytes;
};

class ConnectionGuard : public QTcpServer
{
    Q_OBJECT

public:
    // `handler` answers the uploads and must outlive the guard. With `tls`, every connection is HTTPS.
    ConnectionGuard(const ConnectionLimits& limits, const UploadLimits& uploads, UploadHandler* handler,
                    const std::optional<QSslConfiguration>& tls = std::nullopt, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class GuardedConnection;

    void accept(QTcpSocket* socket);
    void refuse(QTcpSocket* socket);
    void release(const QHostAddress& address, qint64 received);
    enum class Reservation { Taken, Busy, NoRoom };
    // Takes an upload of `declaredBytes` in. Busy: too many uploads, or the room left is the others';
    // NoRoom: the disk has not got it even alone.
    Reservation reserveUpload(qint64 declaredBytes);
    void releaseUpload(qint64 declaredBytes);

    ConnectionLimits m_limits;
    UploadLimits m_uploads;
    UploadHandler* m_handler;
    std::optional<QSslConfiguration> m_tls;
    qint64 m_total = 0;
    int m_uploadsInProgress = 0;
    qint64 m_uploadReserved = 0; // disk the uploads in progress may still take
    int m_open = 0;
    int m_refusing = 0;
    QHash<QHostAddress, int> m_perAddress;
};
