#include "HttpReplies.h"

#include <QCryptographicHash>
#include <QXmlStreamWriter>

namespace {

const char kSecurityPolicy[] =
    "default-src 'none'; style-src 'unsafe-inline'; img-src 'self' data:; form-action 'self'; frame-ancestors 'none'";

} // namespace

QByteArray xmlReply(bool ok, const char* child, const QString& text)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("response"));
    xml.writeAttribute(QStringLiteral("status"), ok ? QStringLiteral("OK") : QStringLiteral("FAIL"));
    xml.writeTextElement(QLatin1String(child), text);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

void send(QHttpServerResponder& responder, HttpStatus status, const QByteArray& body, const QByteArray& type,
          const HttpHeaders& extra)
{
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", type);
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("Cache-Control", "no-store");
    responder.writeHeader("Content-Security-Policy", kSecurityPolicy);
    for (const auto& [name, value] : extra)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    responder.writeBody(body);
}

void sendXml(QHttpServerResponder& responder, HttpStatus status, bool ok, const char* child, const QString& text)
{
    send(responder, status, xmlReply(ok, child, text), "text/xml; charset=utf-8");
}

void sendPage(QHttpServerResponder& responder, HttpStatus status, const QByteArray& html, const HttpHeaders& extra)
{
    HttpHeaders headers = extra;
    headers.emplaceBack("Vary", "Accept-Language, Cookie");
    send(responder, status, html, "text/html; charset=utf-8", headers);
}

void redirect(QHttpServerResponder& responder, const QByteArray& location, const HttpHeaders& extra)
{
    HttpHeaders headers = extra;
    headers.emplaceBack("Location", location);
    send(responder, HttpStatus::SeeOther, QByteArray(), "text/plain", headers);
}

QByteArray cookieValue(const QByteArray& header, const QByteArray& name)
{
    for (const QByteArray& item : header.split(';')) {
        const QByteArray trimmed = item.trimmed();
        if (trimmed.startsWith(name + '='))
            return trimmed.mid(name.size() + 1);
    }
    return QByteArray();
}

QString formToken(const QByteArray& sessionToken)
{
    return QString::fromLatin1(
        QCryptographicHash::hash("form:" + sessionToken, QCryptographicHash::Sha256).toHex().left(32));
}

QString formField(const QByteArray& body, const QByteArray& name)
{
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0 || pair.left(eq) != name)
            continue;
        QByteArray value = pair.mid(eq + 1);
        value.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
    }
    return QString();
}
