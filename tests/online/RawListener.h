// A plain TCP listener on 127.0.0.1 that records every request byte for byte and answers with a fixed
// HTTP reply, or never answers. A request is complete when its headers and Content-Length bytes of
// body are in, or when the client closes the connection. Answering early, it replies as soon as the
// headers are in and closes while the client may still be sending (which the client sees as a reset),
// as a server refusing an upload by its headers does.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

class RawListener : public QObject
{
public:
    RawListener()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection())
                accept(s);
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    quint16 port() const { return m_server.serverPort(); }

    // The reply to every request: status 200 with this body. Never called: no reply at all.
    void replyWith(const QByteArray& body)
    {
        m_replies = {{"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body,
                      false}};
    }
    // Any status line ("413 Payload Too Large"), extra header lines (each ending in CRLF) and body;
    // early: as soon as the request's headers are in.
    void replyWith(const QByteArray& status, const QByteArray& headers, const QByteArray& body, bool early = false)
    {
        m_replies = {reply(status, headers, body, early)};
    }
    // After the replies set so far have answered one request each, this one answers the rest.
    void thenReplyWith(const QByteArray& status, const QByteArray& headers, const QByteArray& body, bool early = false)
    {
        m_replies.append(reply(status, headers, body, early));
    }
    void neverReply() { m_replies.clear(); }
    // After the replies set so far have answered one request each, the rest get no answer.
    void thenNeverReply() { m_replies.append({QByteArray(), false}); }

    const QList<QByteArray>& requests() const { return m_requests; }
    int connections() const { return m_connections; }
    void clear() { m_requests.clear(); }

    bool waitForRequests(int count, int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (m_requests.size() < count && t.elapsed() < ms)
            QTest::qWait(10);
        return m_requests.size() >= count;
    }

    // The parts of a recorded request.
    static QByteArray head(const QByteArray& request) { return request.left(request.indexOf("\r\n\r\n") + 4); }
    static QByteArray body(const QByteArray& request) { return request.mid(request.indexOf("\r\n\r\n") + 4); }
    static QByteArray header(const QByteArray& request, const QByteArray& name)
    {
        for (const QByteArray& line : head(request).split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

private:
    void accept(QTcpSocket* socket)
    {
        ++m_connections;
        auto* buffer = new QByteArray;
        auto* done = new bool(false);
        QObject::connect(socket, &QObject::destroyed, this, [buffer, done] {
            delete buffer;
            delete done;
        });
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer, done] {
            *buffer += socket->readAll();
            const bool early = !m_replies.isEmpty() && m_replies.first().second;
            if (*done || !(complete(*buffer) || (early && buffer->contains("\r\n\r\n"))))
                return;
            *done = true;
            m_requests.append(*buffer);
            const QByteArray reply =
                m_replies.isEmpty() ? QByteArray()
                                    : (m_replies.size() > 1 ? m_replies.takeFirst().first : m_replies.first().first);
            if (!reply.isEmpty()) {
                socket->write(reply);
                socket->disconnectFromHost();
            }
        });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket, buffer, done] {
            if (!*done && !buffer->isEmpty())
                m_requests.append(*buffer);
            *done = true;
            socket->deleteLater();
        });
    }

    static bool complete(const QByteArray& data)
    {
        const int end = data.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QByteArray length = header(data, "Content-Length");
        if (length.isEmpty())
            return !data.startsWith("GET "); // a GET is complete when the client closes
        return data.size() - (end + 4) >= length.toLongLong();
    }

    QTcpServer m_server;
    static QPair<QByteArray, bool> reply(const QByteArray& status, const QByteArray& headers, const QByteArray& body,
                                         bool early)
    {
        return {"HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body,
                early};
    }

    QList<QPair<QByteArray, bool>> m_replies; // the reply and whether it goes as soon as the headers are in
    QList<QByteArray> m_requests;
    int m_connections = 0;
};
