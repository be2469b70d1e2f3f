// Requests to the share server as its clients make them: one request on its own connection with the
// answer's status, headers and body (redirects are not followed, so cookies and locations can be
// read), the programs' upload body, the XML replies read back, and raw bytes on a socket.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QUrl>

#include <utility>

namespace servertest {

struct Reply
{
    int status = 0;
    QByteArray body;
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    QHash<QByteArray, QByteArray> headers;
};

using Headers = QList<std::pair<QByteArray, QByteArray>>;

inline Reply request(const QByteArray& method, const QUrl& url, const QByteArray& body = QByteArray(),
                     const QByteArray& contentType = "application/x-www-form-urlencoded", const Headers& headers = {})
{
    QNetworkAccessManager nam;
    QNetworkRequest rq(url);
    rq.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    rq.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Qt asks for the system's language by default; the pages answer in the one a test names, else Spanish.
    rq.setRawHeader("Accept-Language", "*");
    for (const auto& [name, value] : headers)
        rq.setRawHeader(name, value);
    QNetworkReply* r = nam.sendCustomRequest(rq, method, body);
    QSignalSpy done(r, &QNetworkReply::finished);
    done.wait(60000);
    Reply out;
    out.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = r->readAll();
    for (const auto& [k, v] : r->rawHeaderPairs())
        out.headers.insert(k.toLower(), v);
    delete r;
    return out;
}

inline QByteArray formBody(const QByteArray& token, const QByteArray& fileName, const QByteArray& content)
{
    return "--B0undary\r\nContent-Disposition: form-data; name=\"action\"\r\n\r\nform.php\r\n"
           "--B0undary\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n" +
           token + "\r\n--B0undary\r\nContent-Disposition: form-data; name=\"qqfile\"; filename=\"" + fileName +
           "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + content + "\r\n--B0undary--\r\n";
}

inline QString status(const QByteArray& xml)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("status=\"([A-Z]+)\"")).match(QString::fromUtf8(xml));
    return m.captured(1);
}

inline QString element(const QByteArray& xml, const QString& name)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("<%1>([^<]*)</%1>").arg(name)).match(QString::fromUtf8(xml));
    return m.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// Sends raw bytes on one connection, then reads until the server closes it or `ms` pass.
inline QByteArray raw(quint16 port, const QByteArray& bytes, int ms = 5000, bool closeAfterSend = false)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000))
        return "NO CONNECTION";
    s.write(bytes);
    s.waitForBytesWritten(5000);
    if (closeAfterSend) {
        s.disconnectFromHost();
        return {};
    }
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (s.state() == QAbstractSocket::ConnectedState && t.elapsed() < ms) {
        if (s.waitForReadyRead(100))
            got += s.readAll();
    }
    return got + s.readAll();
}

} // namespace servertest
