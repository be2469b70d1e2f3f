// What the connection layer asks of the server for the programs' uploads, which it reads off the socket
// itself (the HTTP layer would hold a whole scene in memory): the answer to a body spooled whole to a
// file, and the answers it gives before any body.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct SpooledUpload
{
    QString bodyFile; // the whole body; the connection layer removes it once answered
    qint64 bodySize = 0;
    QByteArray contentType;
    QByteArray host; // the Host header, for the links in the answer
    QHostAddress peer;
};

struct UploadAnswer
{
    int status = 500;
    QByteArray contentType;
    QByteArray body;
    HeaderList headers; // beyond Content-Type, Content-Length and Connection
};

// Why an upload is answered before its body is read.
enum class UploadRefusal {
    TooLarge,       // its declared length is over the server's limit
    Busy,           // too many uploads in progress, or too little disk left
    LengthRequired, // chunked or without a length
    SpoolFailed,    // its body could not be written to disk
};

class UploadHandler
{
public:
    virtual ~UploadHandler() = default;
    // Where bodies are written while they arrive: the file system the scenes are kept on.
    virtual QString uploadSpoolDir() const = 0;
    // The answer to a whole body, on the server's thread. The file may be moved away meanwhile.
    virtual UploadAnswer handleUpload(const SpooledUpload& upload) = 0;
    // The answer to an upload refused before its body; `declaredBytes` is its Content-Length (-1: none).
    virtual UploadAnswer refuseUpload(UploadRefusal why, qint64 declaredBytes) = 0;
};
