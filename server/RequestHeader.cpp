/*
 * Reads from a raw header block only what the connection layer needs: method, path, version, body
 * length and framing, keep-alive, Expect, Content-Type and Host. Length information that conflicts
 * or cannot be read sets ambiguousLength and clears contentLength, so later code gets one verdict
 * instead of two lengths.
 */
#include "RequestHeader.h"

#include <QList>

namespace {

// A Content-Length value: digits only, or a list of equal ones ("5, 5"); -1 when it is not that.
qint64 lengthValue(const QByteArray& value)
{
    qint64 length = -1;
    for (const QByteArray& item : value.split(',')) {
        const QByteArray digits = item.trimmed();
        // A cap of 18 digits keeps toLongLong inside qint64's range. "5, 5" gives 5, while "5, 6",
        // "+5" or "" give -1.
        if (digits.isEmpty() || digits.size() > 18)
            return -1;
        for (const char c : digits)
            if (c < '0' || c > '9')
                return -1;
        const qint64 v = digits.toLongLong();
        if (length >= 0 && v != length)
            return -1;
        length = v;
    }
    return length;
}

bool hasToken(const QByteArray& value, const char* token)
{
    // Each comma-separated item is compared whole and case-insensitively: "Keep-Alive, Upgrade"
    // contains keep-alive.
    for (const QByteArray& item : value.split(','))
        if (item.trimmed().toLower() == token)
            return true;
    return false;
}

} // namespace

RequestHeader parseRequestHeader(const QByteArray& header)
{
    RequestHeader h;
    // Each line keeps its trailing \r, and trimmed() removes it before any comparison.
    const QList<QByteArray> lines = header.split('\n');
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    h.method = request.value(0);
    const QByteArray target = request.value(1);
    const qsizetype query = target.indexOf('?');
    h.path = query < 0 ? target : target.left(query);
    h.http10 = request.value(2) == "HTTP/1.0";
    // HTTP/1.0 closes by default and later versions stay open, until a Connection field says
    // otherwise; "close" wins when both tokens appear.
    h.keepAlive = !h.http10;
    bool lengthSeen = false;
    bool transferEncoding = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        // Skips the blank final line and any line that has no name before its colon.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            const qint64 length = lengthValue(value);
            if (length < 0 || (lengthSeen && length != h.contentLength))
                h.ambiguousLength = true;
            lengthSeen = true;
            h.contentLength = length;
        } else if (name == "transfer-encoding") {
            // Even "identity" is counted here, so it still makes a Content-Length ambiguous.
            transferEncoding = true;
            if (value.toLower() != "identity")
                h.chunked = true;
        } else if (name == "connection") {
            if (hasToken(value, "close"))
                h.keepAlive = false;
            else if (hasToken(value, "keep-alive"))
                h.keepAlive = true;
        } else if (name == "expect") {
            h.expectContinue = value.toLower() == "100-continue";
        } else if (name == "content-type") {
            h.contentType = value;
        } else if (name == "host") {
            h.host = value;
        }
    }
    if (lengthSeen && transferEncoding)
        h.ambiguousLength = true;
    if (h.ambiguousLength)
        h.contentLength = -1;
    return h;
}
