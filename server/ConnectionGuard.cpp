#include "ConnectionGuard.h"

#include "RequestHeader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QSslSocket>
#include <QStorageInfo>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTimer>

#include <memory>

#include <sys/socket.h>

namespace {

// How many refused connections may linger at once while their "503" goes out; beyond that a flood
// is simply reset.
constexpr int kMaxRefusing = 64;
// How long a refused connection may take to read its "503".
constexpr int kRefuseLingerMs = 5000;
// How long the body of a refused request is read and thrown away at most, so that the client reads
// the answer instead of a reset; it usually stops sending at once.
constexpr int kDiscardMs = 60000;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 415:
        return "Unsupported Media Type";
    case 422:
        return "Unprocessable Entity";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    case 507:
        return "Insufficient Storage";
    default:
        return "Status";
    }
}

QByteArray answerBytes(const UploadAnswer& answer, bool keepAlive)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    if (!answer.contentType.isEmpty())
        out += "Content-Type: " + answer.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    for (const auto& [name, value] : answer.headers)
        out += name + ": " + value + "\r\n";
    return out + "\r\n" + answer.body;
}

UploadAnswer plainAnswer(int status, const QByteArray& text)
{
    return {status, "text/plain; charset=utf-8", text, {}};
}

const QByteArray& busyReply()
{
    static const QByteArray reply = answerBytes({503,
                                                 "text/plain; charset=utf-8",
                                                 "The server is busy. Try again in a few seconds.\n",
                                                 {{"Retry-After", QByteArray::number(kRetryAfterSeconds)}}},
                                                false);
    return reply;
}

// Ends a TCP connection's sending side: the client reads the answer and then the end, while what it
// still sends is read and thrown away. Over TLS the close waits for the end instead.
void shutdownSending(QTcpSocket* socket)
{
    if (!qobject_cast<QSslSocket*>(socket))
        ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
}

} // namespace

// Follows one connection's requests from the bytes that arrive and the answers that leave, and keeps
// one deadline for the phase it is in. A child of the socket: whatever ends the socket ends this too,
// and gives its slot back, even if the HTTP layer has cut the socket's signals.
//
// A request that starts on an idle connection is held back from the HTTP layer (read inside a
// transaction of the socket) until its header is whole. Then it is either given to that layer (the
// transaction rolled back: every byte is there again) or taken over here: an upload read to a spool
// file, or a refusal answered at once while its body is read and thrown away.
class GuardedConnection : public QObject
{
public:
    GuardedConnection(ConnectionGuard* guard, QTcpSocket* socket, bool handshake)
        : QObject(socket), m_guard(guard), m_socket(socket), m_address(socket->peerAddress())
    {
        m_phase = handshake ? Phase::Handshake : Phase::Idle;
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { check(); });
        m_since.start();
        arm();
        // Connected before the HTTP layer sees the socket, so this runs before it reads anything.
        connect(socket, &QTcpSocket::readyRead, this, [this] { readyRead(); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { written(); });
    }

    ~GuardedConnection() override
    {
        if (m_guard) {
            m_guard->release(m_address, m_received);
            if (m_reserved >= 0)
                m_guard->releaseUpload(m_reserved);
        }
    }

    void encrypted()
    {
        m_phase = Phase::Idle;
        m_since.start();
        arm();
    }

private:
    enum class Phase { Handshake, Idle, Header, Body, Answering, Upload, Refusing };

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

    void readyRead()
    {
        if (!m_guard)
            return;
        if (m_phase == Phase::Upload || m_phase == Phase::Refusing) {
            takeBody();
            return;
        }
        if (m_phase == Phase::Handshake)
            return;
        const bool wasHolding = m_holding;
        QByteArray fresh;
        if (m_holding) {
            m_socket->rollbackTransaction();
            m_holding = false;
            fresh = m_socket->peek(m_socket->bytesAvailable()).mid(m_held);
        } else {
            fresh = m_socket->peek(m_socket->bytesAvailable());
        }
        if (fresh.isEmpty()) {
            if (wasHolding)
                hold();
            return;
        }
        arrived(fresh);
    }

    // Keeps what is available from the HTTP layer: read inside a transaction, which that layer does
    // not start again while it is open and which gives every byte back when rolled back.
    void hold()
    {
        if (m_socket->isTransactionStarted())
            m_socket->commitTransaction(); // one the HTTP layer opened on an empty buffer
        m_socket->startTransaction();
        m_held = m_socket->bytesAvailable();
        m_socket->read(m_held);
        m_holding = true;
    }

    void arrived(const QByteArray& data)
    {
        // Only a request at the start of what is available can be held back; one behind another in
        // the same bytes reaches the HTTP layer with it.
        bool fromIdle = m_phase == Phase::Idle;
        m_received += data.size();
        m_guard->m_total += data.size();
        if (m_received > kMaxBufferedRequestBytes + kMaxHeaderBytes || m_guard->m_total > kMaxBufferedTotalBytes) {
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
                m_heldRequest = fromIdle;
                fromIdle = false;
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
                const RequestHeader header = parseRequestHeader(m_header);
                if (m_heldRequest) {
                    m_heldRequest = false;
                    // Where the body starts among the bytes now available.
                    if (takeOver(header, m_held + at))
                        return;
                } else if (header.ambiguousLength || header.bodyLength() > kMaxBufferedRequestBytes) {
                    // Behind another request the HTTP layer has it already: there is no answering it in turn.
                    drop();
                    return;
                }
                m_bodyLeft = header.bodyLength();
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
        m_held = 0;
        if (m_phase == Phase::Header && m_heldRequest)
            hold();
        arm();
    }

    // A whole header held back: true when it is answered here, false when it goes to the HTTP layer.
    bool takeOver(const RequestHeader& header, qint64 headerEnd)
    {
        const bool upload = header.method == "POST" && header.path == m_guard->m_uploads.path;
        UploadHandler* handler = m_guard->m_handler;
        if (header.ambiguousLength) {
            refuse(headerEnd, -1, plainAnswer(400, "The request's length is given twice or in two ways.\n"));
            return true;
        }
        if (!upload) {
            if (header.bodyLength() <= kMaxBufferedRequestBytes)
                return false;
            refuse(headerEnd, header.contentLength, plainAnswer(413, "The request is too large.\n"));
            return true;
        }
        if (header.chunked || header.contentLength < 0) {
            refuse(headerEnd, header.chunked ? -1 : 0, handler->refuseUpload(UploadRefusal::LengthRequired, -1));
            return true;
        }
        if (header.contentLength > m_guard->m_uploads.maxBodyBytes) {
            refuse(headerEnd, header.contentLength,
                   handler->refuseUpload(UploadRefusal::TooLarge, header.contentLength));
            return true;
        }
        switch (m_guard->reserveUpload(header.contentLength)) {
        case ConnectionGuard::Reservation::Taken:
            break;
        case ConnectionGuard::Reservation::Busy: {
            UploadAnswer busy = handler->refuseUpload(UploadRefusal::Busy, header.contentLength);
            busy.headers.append({"Retry-After", QByteArray::number(kRetryAfterSeconds)});
            refuse(headerEnd, header.contentLength, busy);
            return true;
        }
        case ConnectionGuard::Reservation::NoRoom:
            refuse(headerEnd, header.contentLength, handler->refuseUpload(UploadRefusal::SpoolFailed, -1));
            return true;
        }
        m_reserved = header.contentLength;
        const QString dir = handler->uploadSpoolDir();
        QDir().mkpath(dir);
        m_spool = std::make_unique<QTemporaryFile>(dir + QStringLiteral("/body-XXXXXX"));
        if (!m_spool->open()) {
            m_spool.reset();
            refuse(headerEnd, header.contentLength, handler->refuseUpload(UploadRefusal::SpoolFailed, -1));
            return true;
        }
        forget(headerEnd);
        m_upload = SpooledUpload{m_spool->fileName(), header.contentLength, header.contentType, header.host, m_address};
        m_keepAlive = header.keepAlive;
        m_bodyLeft = header.contentLength;
        m_bodyReceived = 0;
        m_phase = Phase::Upload;
        m_since.start();
        if (header.expectContinue)
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        takeBody();
        return true;
    }

    // Takes the header off the socket and out of the HTTP layer's memory count.
    void forget(qint64 headerEnd)
    {
        m_socket->read(headerEnd);
        m_guard->m_total -= m_received;
        m_received = 0;
        m_held = 0;
    }

    // Answers at once and reads the body (`bodyBytes`, -1: unknown) only to throw it away, then closes.
    void refuse(qint64 headerEnd, qint64 bodyBytes, const UploadAnswer& answer)
    {
        forget(headerEnd);
        m_phase = Phase::Refusing;
        m_bodyLeft = bodyBytes;
        m_bodyReceived = 0;
        m_since.start();
        m_socket->write(answerBytes(answer, false));
        takeBody();
    }

    // The body of an upload or of a refused request, read off the socket before the HTTP layer looks.
    void takeBody()
    {
        if (m_socket->isTransactionStarted())
            m_socket->commitTransaction(); // opened by the HTTP layer on nothing: reads must free memory
        while (m_socket->bytesAvailable() > 0 && m_bodyLeft != 0) {
            const qint64 want = m_bodyLeft < 0 ? qint64(256 * 1024) : qMin<qint64>(m_bodyLeft, 256 * 1024);
            const QByteArray piece = m_socket->read(want);
            if (piece.isEmpty())
                break;
            m_bodyReceived += piece.size();
            if (m_bodyLeft > 0)
                m_bodyLeft -= piece.size();
            if (m_phase == Phase::Upload && m_spool && m_spool->write(piece) != piece.size()) {
                failUpload();
                return;
            }
        }
        if (m_phase == Phase::Refusing) {
            m_socket->read(m_socket->bytesAvailable()); // what follows is not served
            finishRefusal();
            return;
        }
        if (m_bodyLeft == 0) {
            answerUpload();
            return;
        }
        arm();
    }

    void failUpload()
    {
        m_spool.reset();
        endUpload();
        m_phase = Phase::Refusing;
        m_since.start();
        m_socket->write(answerBytes(m_guard->m_handler->refuseUpload(UploadRefusal::SpoolFailed, -1), false));
        takeBody();
    }

    void endUpload()
    {
        if (m_reserved >= 0)
            m_guard->releaseUpload(m_reserved);
        m_reserved = -1;
    }

    void answerUpload()
    {
        if (!m_spool->flush()) {
            failUpload();
            return;
        }
        m_spool->close();
        const UploadAnswer answer = m_guard->m_handler->handleUpload(m_upload);
        m_spool.reset();
        endUpload();
        m_socket->write(answerBytes(answer, m_keepAlive));
        if (!m_keepAlive) {
            m_phase = Phase::Refusing;
            m_bodyLeft = 0;
            m_since.start();
            finishRefusal();
            return;
        }
        m_phase = Phase::Answering;
        m_since.start();
        arm();
        // A request sent right behind the upload: to the HTTP layer, which reads it on this signal.
        if (m_socket->bytesAvailable() > 0)
            QMetaObject::invokeMethod(
                m_socket,
                [socket = QPointer<QTcpSocket>(m_socket)] {
                    if (socket)
                        emit socket->readyRead();
                },
                Qt::QueuedConnection);
    }

    // Once the answer is out: the sending side ends; once the body is in too, the connection.
    void finishRefusal()
    {
        if (m_socket->bytesToWrite() > 0) {
            arm();
            return;
        }
        if (!m_shutDown) {
            m_shutDown = true;
            shutdownSending(m_socket);
        }
        if (m_bodyLeft == 0) {
            m_deadline.stop();
            m_socket->disconnectFromHost();
            return;
        }
        arm();
    }

    void written()
    {
        if (!m_guard || m_phase == Phase::Handshake || m_phase == Phase::Upload)
            return;
        if (m_phase == Phase::Refusing) {
            finishRefusal();
            return;
        }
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
        // By now a body must have come at the minimum rate, counted after the grace time.
        const qint64 bodyDue = l.bodyGraceMs + m_bodyReceived * 1000 / qMax<qint64>(1, l.bodyMinBytesPerSecond);
        switch (m_phase) {
        case Phase::Idle:
            return (m_socket->bytesToWrite() > 0 ? kSendStallMs : l.idleMs) - elapsed;
        case Phase::Handshake:
        case Phase::Header:
            return l.headerMs - elapsed;
        case Phase::Body:
        case Phase::Upload:
            return bodyDue - elapsed;
        case Phase::Refusing:
            return qMin<qint64>(m_socket->bytesToWrite() > 0 ? kSendStallMs : bodyDue, kDiscardMs) - elapsed;
        case Phase::Answering:
            return kSendStallMs - elapsed;
        }
        return 0;
    }

    void arm()
    {
        const qint64 left = remaining();
        if (left > 0) {
            m_deadline.start(int(qMin<qint64>(left, 24 * 3600 * 1000)));
        } else if (m_phase == Phase::Refusing && m_socket->bytesToWrite() == 0) {
            // The answer is out; the client is slow to finish what it no longer needs to send.
            m_deadline.stop();
            m_socket->disconnectFromHost();
        } else {
            drop();
        }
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
    bool m_heldRequest = false; // the request in Phase::Header started on an idle connection
    bool m_holding = false;     // a transaction of ours keeps m_held bytes from the HTTP layer
    qint64 m_held = 0;
    qint64 m_bodyLeft = 0;
    qint64 m_bodyReceived = 0;
    qint64 m_received = 0; // bytes of the request in progress, in the guard's total
    // An upload in progress: its reservation (-1: none), spool file and request.
    qint64 m_reserved = -1;
    std::unique_ptr<QTemporaryFile> m_spool;
    SpooledUpload m_upload;
    bool m_keepAlive = true;
    bool m_shutDown = false;
};

ConnectionGuard::ConnectionGuard(const ConnectionLimits& limits, const UploadLimits& uploads, UploadHandler* handler,
                                 const std::optional<QSslConfiguration>& tls, QObject* parent)
    : QTcpServer(parent), m_limits(limits), m_uploads(uploads), m_handler(handler), m_tls(tls)
{}

void ConnectionGuard::incomingConnection(qintptr descriptor)
{
    QTcpSocket* socket = nullptr;
    if (m_tls) {
        auto* ssl = new QSslSocket(this);
        ssl->setSslConfiguration(*m_tls);
        socket = ssl;
    } else {
        socket = new QTcpSocket(this);
    }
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
    accept(socket);
}

// Plain connections go to the HTTP layer at once; TLS ones once their handshake is done, within the
// time a header has.
void ConnectionGuard::accept(QTcpSocket* socket)
{
    auto* ssl = qobject_cast<QSslSocket*>(socket);
    auto* connection = new GuardedConnection(this, socket, ssl != nullptr);
    if (!ssl) {
        addPendingConnection(socket);
        return;
    }
    auto* handshake = new QObject(socket);
    connect(ssl, &QSslSocket::encrypted, handshake, [this, ssl, connection, handshake] {
        QObject::disconnect(ssl, nullptr, handshake, nullptr);
        handshake->deleteLater();
        connection->encrypted();
        addPendingConnection(ssl);
        emit newConnection();
    });
    // Not TLS (such as plain HTTP on this port) or a failed handshake: the connection ends here.
    connect(ssl, &QAbstractSocket::errorOccurred, handshake, [ssl] {
        ssl->abort();
        ssl->deleteLater();
    });
    connect(ssl, &QAbstractSocket::disconnected, handshake, [ssl] { ssl->deleteLater(); });
    ssl->startServerEncryption();
}

void ConnectionGuard::release(const QHostAddress& address, qint64 received)
{
    --m_open;
    m_total -= received;
    if (--m_perAddress[address] <= 0)
        m_perAddress.remove(address);
}

ConnectionGuard::Reservation ConnectionGuard::reserveUpload(qint64 declaredBytes)
{
    if (m_uploadsInProgress >= m_uploads.maxUploads)
        return Reservation::Busy;
    // The body and the scene copied out of it lie side by side for a moment.
    const qint64 needs = 2 * declaredBytes;
    const QStorageInfo disk(m_handler->uploadSpoolDir());
    if (disk.isValid()) {
        const qint64 keepFree = qMin(m_uploads.keepFreeBytes, disk.bytesTotal() / 10);
        if (disk.bytesAvailable() - needs < keepFree)
            return Reservation::NoRoom;
        if (disk.bytesAvailable() - m_uploadReserved - needs < keepFree)
            return Reservation::Busy;
    }
    ++m_uploadsInProgress;
    m_uploadReserved += needs;
    return Reservation::Taken;
}

void ConnectionGuard::releaseUpload(qint64 declaredBytes)
{
    --m_uploadsInProgress;
    m_uploadReserved -= 2 * declaredBytes;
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
        if (socket->bytesToWrite() > 0)
            return;
        auto* ssl = qobject_cast<QSslSocket*>(socket);
        if (!ssl)
            shutdownSending(socket);
        else if (ssl->isEncrypted())
            ssl->disconnectFromHost();
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kRefuseLingerMs, lingering, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    if (auto* ssl = qobject_cast<QSslSocket*>(socket)) {
        connect(ssl, &QSslSocket::encrypted, lingering, [ssl] { ssl->write(busyReply()); });
        connect(ssl, &QAbstractSocket::errorOccurred, lingering, [ssl] { ssl->abort(); });
        ssl->startServerEncryption();
        return;
    }
    socket->write(busyReply());
}
