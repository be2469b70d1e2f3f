/*
 * Builds the multipart upload in three pieces so the file content can be placed between them: the
 * head with the action, token and file parts, the tail that closes the body, and the headers
 * naming the boundary and the full length.
 */
#include "UploadBody.h"

namespace quorvane {

namespace {

QByteArray delimiter()
{
    return QByteArrayLiteral("--") + kUploadBoundary + QByteArrayLiteral("\r\n");
}

} // namespace

QString uploadFileName(const QString& fileName)
{
    QString name = fileName;
    // Checked per UTF-16 unit: characters above 0x7f are kept and later written as UTF-8, so a"b/c
    // becomes a_b_c.
    for (QChar& c : name) {
        // Quotes and backslashes would end or escape the quoted value, line ends the header; folder
        // separators do not belong in a file's name.
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('/') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            c = QLatin1Char('_');
    }
    return name;
}

QByteArray uploadBodyHead(const QByteArray& token, const QString& fileName)
{
    const QByteArray name = uploadFileName(fileName).toUtf8();
    QByteArray head;
    head += delimiter();
    head += "Content-Disposition: form-data; name=\"action\"\r\n\r\n";
    head += "form.php\r\n";
    head += delimiter();
    head += "Content-Disposition: form-data; name=\"id\"\r\n\r\n";
    head += token + "\r\n";
    head += delimiter();
    head += "Content-Disposition: form-data; name=\"qqfile\"; filename=\"" + name + "\"\r\n";
    head += "Content-Type: application/octet-stream\r\n\r\n";
    return head;
}

QByteArray uploadBodyTail()
{
    // Starts with CRLF to end the file content, which the head leaves open after its blank line.
    return QByteArrayLiteral("\r\n--") + kUploadBoundary + QByteArrayLiteral("--\r\n");
}

QList<QPair<QByteArray, QByteArray>> uploadHeaders(qint64 bodySize)
{
    return {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("multipart/form-data; boundary=") + kUploadBoundary},
            {QByteArrayLiteral("Content-Length"), QByteArray::number(bodySize)}};
}

} // namespace quorvane
