// The listening socket of the share server, with limits the HTTP layer does not have. That layer keeps
// a whole request in memory and waits for the rest of a request for ever, and a class of phones with
// two keep-alive connections each must not be locked out by one client that trickles bytes. So here:
// a total of connections and a share per client address, answered "503" with "Retry-After" when
// reached (a reset looks like a broken server to a browser); a short idle time between requests; a
// deadline for the whole header that no trickle of bytes restarts; a minimum average rate for the
// body; a cap on one request and on all requests in progress together.
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>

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

struct ConnectionLimits
{
    int maxConnections = kMaxConnections;
    int maxPerAddress = kMaxPerAddress; // 0: no limit per address
    int idleMs = kIdleMs;
    int headerMs = kHeaderMs;
    int bodyGraceMs = kBodyGraceMs;
    qint64 bodyMinBytesPerSecond = kBodyMinBytesPerSecond;
};

class ConnectionGuard : public QTcpServer
{
    Q_OBJECT

public:
    // `maxRequestBytes`: the most one request may send; `maxTotalBytes`: the most all requests in
    // progress may hold together.
    ConnectionGuard(const ConnectionLimits& limits, qint64 maxRequestBytes, qint64 maxTotalBytes,
                    QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class GuardedConnection;

    void refuse(QTcpSocket* socket);
    void release(const QHostAddress& address, qint64 received);

    ConnectionLimits m_limits;
    qint64 m_maxRequestBytes;
    qint64 m_maxTotalBytes;
    qint64 m_total = 0;
    int m_open = 0;
    int m_refusing = 0;
    QHash<QHostAddress, int> m_perAddress;
};
