// Caps for everything read from files that come from other people. They lie far above any real
// scene (a model is a few MiB, a video model tens of MiB) and far below what a desktop can allocate,
// so a hostile declared length fails cleanly instead of exhausting memory.
#pragma once

#include <QtGlobal>

namespace quorvane {

// Largest single entry, stored or decompressed (content, thumbnail, side file, archive model).
inline constexpr qint64 kMaxEntryBytes = qint64(512) * 1024 * 1024;
// Largest archive or model pack handled as a whole in memory.
inline constexpr qint64 kMaxArchiveBytes = qint64(1024) * 1024 * 1024;
// Longest entry or record name, in characters.
inline constexpr int kMaxNameLength = 4096;

// What one model file may unpack in total: thumbnail, content and side files together, by the lengths
// the file declares (checked before anything is inflated). Each field stays below kMaxEntryBytes, but a
// model of many such fields would still fill a disk from a file of a few MiB (zeros deflate about
// 1000:1). The largest honest models (a long video, a textured scan) unpack to a few hundred MiB.
inline constexpr qint64 kMaxModelUnpackedBytes = qint64(1024) * 1024 * 1024;
// What one archive may unpack in total: the model files it carries plus what they unpack to. Twenty
// honest models of a shared scene (50 MB compressed at most) stay far below.
inline constexpr qint64 kMaxArchiveUnpackedBytes = qint64(2048) * 1024 * 1024;
// Room left on the disk after an unpacking: a scene never takes the last of the user's disk space,
// whatever the caps above allow.
inline constexpr qint64 kFreeSpaceMarginBytes = qint64(512) * 1024 * 1024;

// 3D text labels. Every label is a text object in the view: tens of thousands take gigabytes and minutes
// to build. A marker with a few labels is a busy marker; 64 is more than fit around one content.
inline constexpr int kMaxLabelsPerMarker = 64;
// The whole scene: as many as every marker may hold, so that only forged files reach it.
inline constexpr int kMaxLabelsPerScene = 20 * kMaxLabelsPerMarker;

// Largest scene shared: what Quorvane Author sends and the share server takes by default (50 MB of
// 1,048,576 bytes).
inline constexpr qint64 kBytesPerMegabyte = 1048576;
inline constexpr qint64 kMaxShareBytes = 50 * kBytesPerMegabyte;

} // namespace quorvane
