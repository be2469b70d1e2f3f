// Helpers of the model-file, scene and archive tests. The zlib encoder here is independent of the code
// under test: it writes stored (uncompressed) deflate blocks by hand.
#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QList>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace testutil {

inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', "").replace('\n', ""));
}

inline QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// A compressed field: 4-byte big-endian size, zlib header, stored deflate blocks, Adler-32.
inline QByteArray storedField(const QByteArray& data)
{
    QByteArray out = be32(quint32(data.size()));
    out += QByteArray::fromHex("7801");
    qsizetype p = 0;
    do {
        const qsizetype n = qMin<qsizetype>(65535, data.size() - p);
        const bool last = p + n == data.size();
        out += char(last ? 1 : 0);
        out += char(n & 0xff);
        out += char(n >> 8);
        out += char(~n & 0xff);
        out += char((~n >> 8) & 0xff);
        out += data.mid(p, n);
        p += n;
    } while (p < data.size());
    quint32 a = 1, b = 0;
    for (char c : data) {
        a = (a + uchar(c)) % 65521;
        b = (b + a) % 65521;
    }
    out += be32(b << 16 | a);
    return out;
}

// A data-stream string: byte count and UTF-16 big-endian.
inline QByteArray qstr(const QString& s)
{
    QByteArray out = be32(quint32(s.size() * 2));
    for (QChar c : s) {
        out += char(c.unicode() >> 8);
        out += char(c.unicode() & 0xff);
    }
    return out;
}

inline QByteArray qbytes(const QByteArray& b)
{
    return be32(quint32(b.size())) + b;
}

// The model file header up to the kind: signatures "QVRN" "MODL" "FILE" and version 0.0.
inline QByteArray modelHeader()
{
    return hex("5156524E 4D4F444C 46494C45 00000000 00000000");
}

// A compressed field that declares `declared` bytes around a stream of five: what a zip bomb declares,
// without the test storing or inflating it. Readers refuse such models on the declared lengths.
inline QByteArray declaringField(quint32 declared)
{
    return be32(declared) + storedField("zeros").mid(4);
}

// A kind-0 model file whose thumbnail, content and `sides` side files each declare `declaredEach` bytes.
inline QByteArray declaringModel(int sides, quint32 declaredEach)
{
    QByteArray m = modelHeader() + be32(0) + qstr(QStringLiteral("obj"));
    m += qbytes(declaringField(declaredEach)) + qbytes(declaringField(declaredEach)) + be32(quint32(sides));
    for (int i = 0; i < sides; ++i)
        m += qstr(QStringLiteral("bomb_resdir/side%1.bin").arg(i)) + qbytes(declaringField(declaredEach));
    return m;
}

inline constexpr quint32 k300MiB = 300u * 1024 * 1024;

// A model file whose content field carries `padding` bytes past its small stream: a record of any size
// whose declared unpacked sizes stay tiny.
inline QByteArray paddedModel(int padding)
{
    return modelHeader() + be32(0) + qstr(QStringLiteral("obj")) +
           qbytes(declaringField(5) + QByteArray(padding, 'q')) + qbytes(declaringField(5)) + be32(0);
}

// A format-2 viewer archive whose markers 0, 1, ... carry `models` and marker `labelMarker` carries
// `labels` labels.
inline QByteArray viewerArchiveOf(const QList<QByteArray>& models, int labelMarker = 0, int labels = 0)
{
    QByteArray data = be32(1);
    const QByteArray zeros(8, '\0');
    for (int i = 0; i < 20; ++i) {
        const bool has = i < models.size();
        data += has ? qstr(QStringLiteral("/model%1.qmd").arg(i, 5, 10, QLatin1Char('0'))) : be32(0xffffffffu);
        for (int f = 0; f < 7; ++f)
            data += zeros;
        data += has ? qbytes(models[i]) : be32(0xffffffffu);
        const int count = i == labelMarker ? labels : 0;
        data += be32(quint32(count));
        for (int l = 0; l < count; ++l) {
            data += qstr(QStringLiteral("e%1").arg(l));
            for (int f = 0; f < 14; ++f)
                data += zeros;
        }
    }
    return data;
}

} // namespace testutil
