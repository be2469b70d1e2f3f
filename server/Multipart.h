// A multipart/form-data body lying in a file, taken apart in pieces so that a scene of tens of
// megabytes never sits in memory: the small fields are kept, the one file part wanted is copied to a
// file of its own.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The boundary of a Content-Type header value ("multipart/form-data; boundary=..."), quoted or not;
// empty when it is not multipart/form-data or the boundary is missing or longer than 70 characters.
QByteArray multipartBoundary(const QByteArray& contentType);

struct SpooledForm
{
    // The first part of each name, but the file part; a field over 8 KiB is left out.
    QHash<QByteArray, QByteArray> fields;
    // The first part named as asked that has a file name, copied whole.
    bool hasFile = false;
    QByteArray fileName; // as sent (never a path to use)
    qint64 fileSize = 0;
};

enum class SpooledFormStatus {
    Ok,
    Malformed,  // no opening delimiter, a part without its blank line or its closing delimiter, more
                // than `maxParts` parts, or a header block over 8 KiB
    CopyFailed, // the body could not be read or the copy not written
};

// Reads the body in `bodyFile`; the part named `filePart` that has a file name goes to `fileCopy`.
SpooledFormStatus splitMultipartFile(const QString& bodyFile, const QByteArray& boundary, const QByteArray& filePart,
                                     const QString& fileCopy, SpooledForm* form, int maxParts = 16);
