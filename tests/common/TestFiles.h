// Small files that tests write and read back.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace testutil {

// Writes `data` to `path`, creating its folder. False when it cannot be written whole.
inline bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// The file's bytes; empty when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below `root`, as paths relative to it, sorted.
inline QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// A black-and-white PNG of `width` x `height` pixels (1 bit a pixel, so even 20000 x 20000 is a small
// file that decodes to hundreds of megabytes). With `allRows` false it holds one row only: a file that
// claims the size, which is all a reader that checks before decoding needs to see (74 bytes claim
// 100000 x 100000).
inline QByteArray pngOfSize(quint32 width, quint32 height, bool allRows = true)
{
    auto be32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToBigEndian(v, b.data());
        return b;
    };
    auto crc32 = [](const QByteArray& bytes) { // PNG's checksum
        quint32 crc = 0xffffffffu;
        for (const char c : bytes) {
            crc ^= quint8(c);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    auto chunk = [&](const QByteArray& type, const QByteArray& data) {
        return be32(quint32(data.size())) + type + data + be32(crc32(type + data));
    };
    const QByteArray ihdr = be32(width) + be32(height) + QByteArray("\x01\x00\x00\x00\x00", 5); // 1-bit gray
    const QByteArray row = QByteArray(1, '\0') + QByteArray(int((width + 7) / 8), '\xff');
    const QByteArray rows = allRows ? row.repeated(int(height)) : row;
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", qCompress(rows, 9).mid(4)) +
           chunk("IEND", QByteArray());
}

inline QByteArray pngClaiming(quint32 width, quint32 height)
{
    return pngOfSize(width, height, false);
}

} // namespace testutil
