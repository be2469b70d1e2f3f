#include "ConnectionGuard.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace {

// How many refused connections may linger at once while their "503" goes out; beyond that a flood
// is simply reset.
constexpr int kMaxRefusing = 64;
// How long a refused connection may take to read its "503".
constexpr int kRefuseLingerMs = 5000;

const QByteArray& busyReply()
{
    static const QByteArray body = "The server is busy. Try again in a few seconds.\n";
    static const QByteArray reply = "HTTP/1.1 503 Service Unavailable\r\n"
                                    "Retry-After: " +
                                    QByteArray::number(kRetryAfterSeconds) +
                                    "\r\n"
                                    "Content-Type: text/plain; charset=utf-8\r\n"
                                    "Content-Length: " +
                                    QByteArray::number(body.size()) +
                                    "\r\n"
                                    "Connection: close\r\n\r\n" +
                                    body;
    return reply;
}

// The declared body length of a complete header; -1 when it is not known (chunked).
qint64 bodyLength(const QByteArray& header)
{
    qint64 length = 0;
    for (const QByteArray& line : header.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding" && value.toLower() != "identity")
            return -1;
        if (name == "content-length") {
            bool ok = false;
            length = value.toLongLong(&ok);
            if (!ok || length < 0)
                return -1;
        }
    }
    return length;
}

} // namespace

// Follows one connection's requests from the bytes that arrive and the answers that leave, and keeps
// one deadline for the phase it is in. A child of the socket: whatever ends the socket ends this too,
// and gives its slot back, even if the HTTP layer has cut the socket's signals.
class GuardedConnection : public QObject
{
public:
    GuardedConnection(ConnectionGuard* guard, QTcpSocket* socket)
        : QObject(socket), m_guard(guard), m_socket(socket), m_address(socket->peerAddress())
    {
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { check(); });
        m_since.start();
        arm();
        // Connected before the HTTP layer sees the socket, so this runs before it reads everything
        // available: what is available here is what just arrived.
        connect(socket, &QTcpSocket::readyRead, this, [this] { arrived(m_socket->peek(m_socket->bytesAvailable())); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { written(); });
    }

    ~GuardedConnection() override
    {
        if (m_guard)
            m_guard->release(m_address, m_received);
    }

private:
    enum class Phase { Idle, Header, Body, Answering };

    void drop()
    {
        m_deadline.stop();
        QMetaObject::invokeMethod(
            m_socket,
            [socket = m_socket] {
                socket->abort();
                socket->deleteLater();
            },
            Qt::QueuedConnection);
    }

    void arrived(const QByteArray& data)
    {
        if (!m_guard || data.isEmpty())
            return;
        m_received += data.size();
        m_guard->m_total += data.size();
        if (m_received > m_guard->m_maxRequestBytes || m_guard->m_total > m_guard->m_maxTotalBytes) {
            drop();
            return;
        }
        qint64 at = 0;
        while (at < data.size()) {
            if (m_phase == Phase::Idle || m_phase == Phase::Answering) {
                // Line ends between requests are allowed and start nothing.
                if (m_phase == Phase::Idle && (data[at] == '\r' || data[at] == '\n')) {
                    ++at;
                    continue;
                }
                m_phase = Phase::Header;
                m_header.clear();
                m_since.start();
            }
            if (m_phase == Phase::Header) {
                const qint64 searchFrom = qMax<qint64>(0, m_header.size() - 3);
                m_header += data.mid(at);
                const qint64 end = m_header.indexOf("\r\n\r\n", searchFrom);
                if (end < 0) {
                    if (m_header.size() > kMaxHeaderBytes) {
                        drop();
                        return;
                    }
                    break;
                }
                const qint64 headerEnd = end + 4;
                at = data.size() - (m_header.size() - headerEnd);
                m_header.truncate(headerEnd);
                m_bodyLeft = bodyLength(m_header);
                m_bodyReceived = 0;
                m_phase = m_bodyLeft == 0 ? Phase::Answering : Phase::Body;
                m_since.start();
                continue;
            }
            // The body.
            const qint64 take = m_bodyLeft < 0 ? data.size() - at : qMin(m_bodyLeft, data.size() - at);
            m_bodyReceived += take;
            at += take;
            if (m_bodyLeft > 0) {
                m_bodyLeft -= take;
                if (m_bodyLeft == 0) {
                    m_phase = Phase::Answering;
                    m_since.start();
                }
            }
        }
        arm();
    }

    void written()
    {
        if (!m_guard)
            return;
        // An answer ends the request: the next one on this connection starts from zero.
        m_guard->m_total -= m_received;
        m_received = 0;
        if (m_phase == Phase::Body && m_bodyLeft < 0)
            m_phase = Phase::Answering;
        if (m_phase == Phase::Answering && m_socket->bytesToWrite() == 0)
            m_phase = Phase::Idle;
        m_since.start();
        arm();
    }

    // Milliseconds left in the current phase; <= 0: over.
    qint64 remaining() const
    {
        const ConnectionLimits& l = m_guard->m_limits;
        const qint64 elapsed = m_since.elapsed();
        switch (m_phase) {
        case Phase::Idle:
            return (m_socket->bytesToWrite() > 0 ? kSendStallMs : l.idleMs) - elapsed;
        case Phase::Header:
            return l.headerMs - elapsed;
        case Phase::Body:
            // By now the body must have come at the minimum rate, counted after the grace time.
            return l.bodyGraceMs + m_bodyReceived * 1000 / qMax<qint64>(1, l.bodyMinBytesPerSecond) - elapsed;
        case Phase::Answering:
            return kSendStallMs - elapsed;
        }
        return 0;
    }

    void arm()
    {
        const qint64 left = remaining();
        if (left <= 0)
            drop();
        else
            m_deadline.start(int(qMin<qint64>(left, 24 * 3600 * 1000)));
    }

    void check()
    {
        if (m_guard)
            arm();
    }

    QPointer<ConnectionGuard> m_guard;
    QTcpSocket* m_socket;
    QHostAddress m_address;
    QTimer m_deadline;
    QElapsedTimer m_since; // start of the current phase (last progress of an answer)
    Phase m_phase = Phase::Idle;
    QByteArray m_header;
    qint64 m_bodyLeft = 0;
    qint64 m_bodyReceived = 0;
    qint64 m_received = 0; // bytes of the request in progress, in the guard's total
};

ConnectionGuard::ConnectionGuard(const ConnectionLimits& limits, qint64 maxRequestBytes, qint64 maxTotalBytes,
                                 QObject* parent)
    : QTcpServer(parent), m_limits(limits), m_maxRequestBytes(maxRequestBytes), m_maxTotalBytes(maxTotalBytes)
{}

void ConnectionGuard::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    const QHostAddress address = socket->peerAddress();
    if (m_open >= m_limits.maxConnections ||
        (m_limits.maxPerAddress > 0 && m_perAddress.value(address) >= m_limits.maxPerAddress)) {
        refuse(socket);
        return;
    }
    ++m_open;
    ++m_perAddress[address];
    new GuardedConnection(this, socket);
    addPendingConnection(socket);
}

void ConnectionGuard::release(const QHostAddress& address, qint64 received)
{
    --m_open;
    m_total -= received;
    if (--m_perAddress[address] <= 0)
        m_perAddress.remove(address);
}

// Answers "503" and closes gently: the request the client may already have sent is read and thrown
// away, since closing with it unread would reset the connection and lose the answer.
void ConnectionGuard::refuse(QTcpSocket* socket)
{
    if (m_refusing >= kMaxRefusing) {
        socket->abort();
        delete socket;
        return;
    }
    ++m_refusing;
    auto* lingering = new QObject(socket);
    connect(lingering, &QObject::destroyed, this, [this] { --m_refusing; });
    connect(socket, &QTcpSocket::readyRead, lingering, [socket] { socket->readAll(); });
    connect(socket, &QTcpSocket::bytesWritten, lingering, [socket] {
        if (socket->bytesToWrite() == 0)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kRefuseLingerMs, lingering, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->write(busyReply());
}
