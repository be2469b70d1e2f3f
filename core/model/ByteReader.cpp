/*
 * Decodes fixed-width integers, floats, UTF-16 strings and length-prefixed byte arrays from a
 * QIODevice in the byte order chosen at construction. Every read goes through take(), which checks
 * the count against remaining() before reading. The first failure clears m_ok, and every later
 * call then returns zero or empty without touching the device.
 */
#include "ByteReader.h"

#include <QtEndian>

#include <cstring>

namespace quorvane {

ByteReader::ByteReader(QIODevice* device, Order order) : m_device(device), m_order(order)
{
    // A null or unreadable device starts the reader already failed, so every read returns zero or
    // empty.
    m_ok = device != nullptr && device->isReadable();
}

qint64 ByteReader::remaining() const
{
    if (!m_ok)
        return 0;
    // Sequential devices have no meaningful size, so what is buffered is all that can be counted;
    // random-access devices are clamped at zero in case pos runs past size.
    if (m_device->isSequential())
        return m_device->bytesAvailable();
    return qMax<qint64>(0, m_device->size() - m_device->pos());
}

bool ByteReader::take(char* dst, qint64 n)
{
    if (!m_ok)
        return false;
    // A zero-byte request succeeds without calling read, so zero-length fields never fail.
    if (n == 0)
        return true;
    // Any negative count, count beyond what is left, or short read clears m_ok for good.
    if (n < 0 || n > remaining() || m_device->read(dst, n) != n) {
        m_ok = false;
        return false;
    }
    return true;
}

quint32 ByteReader::u32()
{
    char b[4];
    if (!take(b, 4))
        return 0;
    return m_order == Order::BigEndian ? qFromBigEndian<quint32>(b) : qFromLittleEndian<quint32>(b);
}

float ByteReader::floatAsDouble()
{
    return float(float64());
}

double ByteReader::float64()
{
    char b[8];
    if (!take(b, 8))
        return 0.0;
    const quint64 bits = m_order == Order::BigEndian ? qFromBigEndian<quint64>(b) : qFromLittleEndian<quint64>(b);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

float ByteReader::float32()
{
    const quint32 bits = u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // Needed because u32() returns 0 only through its own failure path; this keeps a failed read
    // at 0.0f whatever the bits were.
    return m_ok ? f : 0.0f;
}

QString ByteReader::string()
{
    const quint32 bytes = u32();
    // 0xFFFFFFFF is the null marker and does not fail the reader.
    if (!m_ok || bytes == 0xFFFFFFFFu)
        return QString();
    if (bytes == 0)
        return QString(QLatin1String(""));
    // UTF-16 needs an even byte count; the count is also checked against remaining() and
    // kMaxEntryBytes before the buffer is allocated.
    if ((bytes & 1u) || qint64(bytes) > remaining() || qint64(bytes) / 2 > kMaxEntryBytes / 2) {
        m_ok = false;
        return QString();
    }
    QByteArray data(qsizetype(bytes), Qt::Uninitialized);
    if (!take(data.data(), bytes))
        return QString();
    QString s(qsizetype(bytes / 2), Qt::Uninitialized);
    const auto* src = reinterpret_cast<const uchar*>(data.constData());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Example: count 4 with big-endian bytes 00 41 00 42 gives the units 0x0041 and 0x0042, so
        // "AB".
        const ushort unit = m_order == Order::BigEndian ? ushort(src[2 * i] << 8 | src[2 * i + 1])
                                                        : ushort(src[2 * i + 1] << 8 | src[2 * i]);
        s[i] = QChar(unit);
    }
    return s;
}

QByteArray ByteReader::byteArray(qint64 cap)
{
    const quint32 length = u32();
    if (!m_ok || length == 0xFFFFFFFFu)
        return QByteArray();
    if (qint64(length) > cap) {
        m_ok = false;
        return QByteArray();
    }
    // Length 0 gives an empty non-null array, while 0xFFFFFFFF gives a null one.
    return length == 0 ? QByteArray("") : raw(length);
}

QByteArray ByteReader::raw(qint64 n)
{
    // kMaxArchiveBytes bounds every raw read, whatever cap the caller passed.
    if (!m_ok || n < 0 || n > remaining() || n > kMaxArchiveBytes) {
        m_ok = false;
        return QByteArray();
    }
    QByteArray data(qsizetype(n), Qt::Uninitialized);
    if (!take(data.data(), n))
        return QByteArray();
    return data;
}

QByteArray ByteReader::rest(qint64 cap)
{
    const qint64 n = remaining();
    if (n > cap) {
        m_ok = false;
        return QByteArray();
    }
    return raw(n);
}

} // namespace quorvane
