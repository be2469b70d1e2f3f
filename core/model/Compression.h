// Compressed fields: the layout of qCompress (4-byte big-endian uncompressed length, then a zlib
// stream with its header). Decompression is bounded: the declared length is checked before anything
// is allocated, and output beyond the cap stops the inflater.
#pragma once

#include "Limits.h"

#include <QByteArray>
#include <QString>

namespace quorvane {

// qCompress at the default level.
QByteArray compressField(const QByteArray& data);

// Inflates a compressed field. Returns false (and an empty `out`) when the field is shorter than its
// length word, declares more than `cap` bytes, is not a complete zlib stream, or inflates to another
// size than it declares.
bool uncompressField(const QByteArray& field, QByteArray* out, qint64 cap = kMaxEntryBytes);

// The length word of a compressed field, or -1 when the field is too short to hold one.
qint64 declaredUncompressedSize(const QByteArray& field);

// Why a model file or an archive that reads well is not unpacked.
enum class UnpackRefusal {
    None,
    ModelTooLarge,   // one model declares more than kMaxModelUnpackedBytes
    ArchiveTooLarge, // the archive's models declare more than kMaxArchiveUnpackedBytes together
    NoDiskSpace,     // it fits the caps, but not the free space of the folder less kFreeSpaceMarginBytes
};

// Whether `bytes` may be unpacked into `folder` under `cap` (one of the caps above, with `overCap` as
// the refusal): the cap first, then the folder's free space.
UnpackRefusal checkUnpack(qint64 bytes, qint64 cap, UnpackRefusal overCap, const QString& folder);

} // namespace quorvane
