// The upload request's multipart body, byte for byte, and its headers.
//
//   --PineTreeGlow CRLF
//   Content-Disposition: form-data; name="action" CRLF CRLF
//   form.php CRLF
//   --PineTreeGlow CRLF
//   Content-Disposition: form-data; name="id" CRLF CRLF
//   TOKEN CRLF
//   --PineTreeGlow CRLF
//   Content-Disposition: form-data; name="qqfile"; filename="FILE NAME" CRLF
//   Content-Type: application/octet-stream CRLF CRLF
//   FILE CONTENT CRLF
//   --PineTreeGlow-- CRLF
//
// Headers: Content-Type "multipart/form-data; boundary=PineTreeGlow", Content-Length the body size.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace quorvane {

inline constexpr char kUploadBoundary[] = "PineTreeGlow";

// The name as it goes into the header: any double quote, backslash, slash or control character
// (carriage return, line feed...) replaced by "_", so that it cannot end or bend the header.
QString uploadFileName(const QString& fileName);
// Everything before the file content. `fileName` is the name the scene is shared under (the file's
// own name or another); it is written as UTF-8 after uploadFileName().
QByteArray uploadBodyHead(const QByteArray& token, const QString& fileName);
// Everything after the file content.
QByteArray uploadBodyTail();

QList<QPair<QByteArray, QByteArray>> uploadHeaders(qint64 bodySize);

} // namespace quorvane
