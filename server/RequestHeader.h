// A request's header block as the connection layer reads it, before the HTTP layer sees it: enough to
// route the programs' uploads past that layer and to refuse a body before it is sent.
#pragma once

#include <QByteArray>

struct RequestHeader
{
    QByteArray method;
    QByteArray path; // the target without its query
    bool http10 = false;
    // -1: no Content-Length.
    qint64 contentLength = -1;
    // Any Transfer-Encoding but "identity": the body's end is not known from the header.
    bool chunked = false;
    // Two lengths that differ, an unreadable one, or a length together with a transfer encoding: two
    // readers of this request could disagree on where it ends, so it is refused whatever its path.
    bool ambiguousLength = false;
    bool keepAlive = true;
    bool expectContinue = false;
    QByteArray contentType;
    QByteArray host;

    // The body length the HTTP layer will read: 0 without one, -1 when it is chunked.
    qint64 bodyLength() const { return chunked ? -1 : qMax<qint64>(0, contentLength); }
};

// Reads `header` (request line and fields, up to and including the blank line).
RequestHeader parseRequestHeader(const QByteArray& header);
