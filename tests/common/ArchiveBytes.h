// Real viewer archives of a chosen size for the sharing tests: an empty scene whose logo (a real PNG)
// is padded so that the whole file has exactly `size` bytes (at least viewerArchiveMinimumSize()).
#pragma once

#include "Archive.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace testutil {

inline quint32 pngCrc(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A 1x1 PNG of exactly `size` bytes: a private ancillary chunk (which readers skip) pads it.
inline QByteArray pngOfSize(int size)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.save(&buffer, "PNG");
    const int padding = size - int(png.size()) - 12;
    if (padding < 0)
        return png;
    QByteArray chunk = "qvPd" + QByteArray(padding, '\0');
    for (int i = 0; i < padding; ++i)
        chunk[4 + i] = char(i * 7 % 251);
    const quint32 crc = pngCrc(chunk);
    auto be32 = [](quint32 v) {
        QByteArray out(4, '\0');
        for (int i = 0; i < 4; ++i)
            out[i] = char(v >> (24 - 8 * i));
        return out;
    };
    png.insert(png.size() - 12, be32(quint32(padding)) + chunk + be32(crc));
    return png;
}

inline QByteArray emptyViewerSceneData()
{
    QByteArray data;
    quorvane::buildViewerSceneData(quorvane::Scene(), &data, quorvane::TempCleanup::Keep);
    return data;
}

inline int viewerArchiveMinimumSize()
{
    return quorvane::kViewerArchiveMagicSize + int(emptyViewerSceneData().size()) + int(pngOfSize(0).size()) + 12;
}

inline QByteArray viewerArchiveOfSize(int size)
{
    const QByteArray scene = emptyViewerSceneData();
    const QByteArray logo = pngOfSize(qMax(0, size - quorvane::kViewerArchiveMagicSize - int(scene.size())));
    return QByteArray(quorvane::kViewerArchiveMagic, quorvane::kViewerArchiveMagicSize) +
           quorvane::scramble(scene + logo);
}

// A mobile archive of an empty scene with a small logo.
inline QByteArray emptyMobileArchive()
{
    QByteArray data;
    quorvane::buildMobileSceneData(quorvane::Scene(), &data, quorvane::TempCleanup::Keep);
    return data + pngOfSize(120);
}

} // namespace testutil
