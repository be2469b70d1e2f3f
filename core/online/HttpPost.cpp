#include "HttpPost.h"

#include <QDateTime>
#include <QEventLoop>
#include <QHash>
#include <QLocale>
#include <QSslSocket>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace quorvane {

namespace {

// How much of the body waits in the socket at most: enough to keep a fast line busy, little enough
// that an answer arriving early stops the rest from being sent.
constexpr qint64 kPendingBytes = 256 * 1024;
constexpr qint64 kChunkBytes = 64 * 1024;
// A reply larger than this is no answer of the service.
constexpr qint64 kMaxReplyBytes = 16 * 1024 * 1024;

QByteArray requestHead(const HttpPost& post)
{
    const QUrl& url = post.url;
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() >= 0)
        host += ':' + QByteArray::number(url.port());

    QByteArray head = "POST " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    bool typed = false;
    for (const auto& [name, value] : post.headers) {
        const QByteArray lower = name.toLower();
        if (lower == "content-length" || lower == "host" || lower == "connection")
            continue; // written here, from the body and the address
        typed = typed || lower == "content-type";
        head += name + ": " + value + "\r\n";
    }
    if (!typed)
        head += "Content-Type: application/x-www-form-urlencoded\r\n";
    head += "Content-Length: " + QByteArray::number(post.body.size()) + "\r\nConnection: close\r\n\r\n";
    return head;
}

// The reply as it arrives: the status line and headers once whole, then the body by Content-Length,
// chunks, or up to the connection's end.
class ReplyReader
{
public:
    void add(const QByteArray& data)
    {
        m_data += data;
        parse();
    }
    bool started() const { return !m_data.isEmpty() || m_status > 0; }
    bool headComplete() const { return m_status > 0; }
    bool complete() const { return m_complete; }
    bool tooLarge() const { return m_data.size() > kMaxReplyBytes; }
    int status() const { return m_status; }
    QByteArray header(const QByteArray& name) const { return m_headers.value(name.toLower()); }
    // The body as far as it came.
    QByteArray body() const { return m_chunked ? m_body : m_data; }

private:
    void parse()
    {
        while (m_status == 0) {
            const int end = m_data.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = m_data.left(end).split('\n');
            const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
            const int status = statusLine.value(1).toInt();
            m_data.remove(0, end + 4);
            if (status >= 100 && status < 200)
                continue; // an interim answer ("100 Continue"): the real one follows
            m_status = status > 0 ? status : -1;
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    m_headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            m_chunked = m_headers.value("transfer-encoding").toLower().contains("chunked");
            bool ok = false;
            m_length = m_headers.value("content-length").toLongLong(&ok);
            if (!ok)
                m_length = -1;
        }
        if (m_chunked) {
            parseChunks();
        } else if (m_length >= 0 && m_data.size() >= m_length) {
            m_data.truncate(m_length);
            m_complete = true;
        }
    }

    void parseChunks()
    {
        while (!m_complete) {
            const int lineEnd = m_data.indexOf("\r\n");
            if (lineEnd < 0)
                return;
            bool ok = false;
            const qint64 size = m_data.left(lineEnd).split(';').value(0).trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0) {
                m_complete = true; // garbled: what came so far is all there is
                return;
            }
            if (size == 0) {
                m_complete = true;
                return;
            }
            if (m_data.size() < lineEnd + 2 + size + 2)
                return;
            m_body += m_data.mid(lineEnd + 2, size);
            m_data.remove(0, lineEnd + 2 + size + 2);
        }
    }

    QByteArray m_data;
    QByteArray m_body;
    QHash<QByteArray, QByteArray> m_headers;
    int m_status = 0;
    qint64 m_length = -1;
    bool m_chunked = false;
    bool m_complete = false;
};

} // namespace

int retryAfterSeconds(const QByteArray& value)
{
    // A longer wait is no promise anyone keeps.
    constexpr qint64 kDay = 24 * 3600;
    const QByteArray text = value.trimmed();
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    if (ok)
        return seconds < 0 ? -1 : int(std::min<qint64>(seconds, kDay));
    // The HTTP date form, "Sun, 06 Nov 1994 08:49:37 GMT".
    QDateTime when =
        QLocale::c().toDateTime(QString::fromLatin1(text), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    if (!when.isValid())
        return -1;
    when.setTimeZone(QTimeZone::utc());
    const qint64 left = QDateTime::currentDateTimeUtc().secsTo(when);
    return int(std::clamp<qint64>(left, 0, kDay));
}

// Written on a socket of its own rather than through the network access manager: a server may refuse
// an upload by its headers (too large, busy, no session), answer at once and close. The answer is
// then read here and the rest of the body is not sent; the network access manager would report the
// reset of the closed connection and drop the answer.
HttpResult postAndWait(const HttpPost& post)
{
    HttpResult result;
    const bool tls = post.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const auto socket = std::make_unique<QSslSocket>();
    const QByteArray head = requestHead(post);
    const QByteArray& body = post.body;
    const qint64 total = head.size() + body.size();
    qint64 queued = 0;  // bytes of head and body handed to the socket
    qint64 written = 0; // of those, bytes the socket has sent on
    ReplyReader reader;
    QEventLoop loop;
    bool finished = false;
    auto finish = [&] {
        finished = true;
        loop.quit();
    };

    auto pump = [&] {
        // Once the server has begun to answer, it wants no more of the body.
        while (!reader.started() && queued < total && socket->bytesToWrite() < kPendingBytes) {
            const qint64 n = std::min(kChunkBytes, total - queued);
            if (queued < head.size())
                queued += socket->write(head.constData() + queued, std::min<qint64>(n, head.size() - queued));
            else
                queued += socket->write(body.constData() + (queued - head.size()), n);
        }
    };
    auto readAvailable = [&] {
        reader.add(socket->readAll());
        if (reader.complete() || reader.tooLarge())
            finish();
    };

    // Plain connections only: through TLS the bytes would still be encrypted.
    int spare = -1;
    QObject::connect(socket.get(), &QTcpSocket::connected, &loop, [&] {
        if (!tls)
            spare = ::dup(int(socket->socketDescriptor()));
    });
    QObject::connect(socket.get(), tls ? &QSslSocket::encrypted : &QTcpSocket::connected, &loop, pump);
    QObject::connect(socket.get(), &QTcpSocket::bytesWritten, &loop, [&](qint64 n) {
        written += n;
        if (post.progress && !body.isEmpty()) {
            const qint64 sent = std::clamp<qint64>(written - head.size(), 0, body.size());
            post.progress(sent, body.size());
        }
        pump();
    });
    QObject::connect(socket.get(), &QTcpSocket::readyRead, &loop, readAvailable);
    QObject::connect(socket.get(), &QTcpSocket::disconnected, &loop, [&] {
        readAvailable();
        finish();
    });
    bool inError = false;
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError) {
        if (inError)
            return;
        inError = true;
        // A reset after the answer arrived: what came first still counts. The network layer closes
        // its descriptor on a failed write before reading what waits in the system; the system still
        // hands that out, before the reset, through the duplicate.
        readAvailable();
        char buffer[16384];
        while (spare >= 0 && !reader.complete() && !reader.tooLarge()) {
            const ssize_t n = ::recv(spare, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0)
                break;
            reader.add(QByteArray(buffer, int(n)));
        }
        if (result.errorText.isEmpty())
            result.errorText = socket->errorString();
        finish();
    });

    bool timedOut = false;
    bool cancelled = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        finish();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (post.cancelled && post.cancelled()) {
            cancelled = true;
            finish();
        }
    });
    limit.start(post.timeoutMs);
    poll.start(100);
    const quint16 port = quint16(post.url.port(tls ? 443 : 80));
    if (tls)
        socket->connectToHostEncrypted(post.url.host(), port);
    else
        socket->connectToHost(post.url.host(), port);
    if (!finished)
        loop.exec();
    limit.stop();
    poll.stop();
    socket->disconnect(&loop);
    socket->abort();
    if (spare >= 0)
        ::close(spare);

    if (reader.headComplete() && reader.status() > 0 && (reader.complete() || (!timedOut && !cancelled))) {
        result.outcome = HttpOutcome::Replied;
        result.httpStatus = reader.status();
        result.body = reader.body();
        if (!reader.header("Retry-After").isEmpty())
            result.retryAfterSeconds = retryAfterSeconds(reader.header("Retry-After"));
        result.errorText.clear();
    } else if (timedOut) {
        result.outcome = HttpOutcome::TimedOut;
    } else if (cancelled) {
        result.outcome = HttpOutcome::Cancelled;
    } else {
        result.outcome = HttpOutcome::NetworkError;
        if (result.errorText.isEmpty())
            result.errorText = QStringLiteral("the connection closed without an answer");
    }
    return result;
}

} // namespace quorvane
