#include "SceneKind.h"

#include "Archive.h"

#include <cstring>

namespace {

qint32 littleEndianInt(QByteArrayView data, qsizetype at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(data.at(at + i));
    return qint32(v);
}

// What follows an archive's last record is its logo: a PNG written whole, chunk by chunk up to its
// end chunk, or nothing. Anything else there is not part of a scene.
bool isLogo(const QByteArray& tail)
{
    if (tail.isEmpty())
        return true;
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (tail.size() < 8 || std::memcmp(tail.constData(), kSignature, 8) != 0)
        return false;
    qsizetype at = 8;
    while (tail.size() - at >= 12) {
        const auto* p = reinterpret_cast<const unsigned char*>(tail.constData() + at);
        const quint32 length = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
        if (length > quint32(tail.size() - at - 12))
            return false;
        const bool end = std::memcmp(p + 4, "IEND", 4) == 0;
        at += 12 + qsizetype(length);
        if (end)
            return at == tail.size();
    }
    return false;
}

} // namespace

SceneKind sceneKind(QByteArray data, const QString& fileName)
{
    // The whole archive must read: a file that only starts like one is not stored for others to download.
    if (data.size() > quorvane::kViewerArchiveMagicSize &&
        std::memcmp(data.constData(), quorvane::kViewerArchiveMagic, quorvane::kViewerArchiveMagicSize) == 0) {
        quorvane::ViewerArchiveContents contents;
        const bool whole =
            quorvane::parseViewerArchive(std::move(data), true, &contents) == quorvane::ArchiveParseStatus::Ok &&
            contents.versionOk && contents.complete && isLogo(contents.logoPng);
        if (!whole)
            return SceneKind::NotAScene;
        // A zip bomb reads well: the viewer would refuse it, so nobody gets to download it.
        return quorvane::checkArchiveUnpack(contents, QString()).refusal == quorvane::UnpackRefusal::None
                   ? SceneKind::Viewer
                   : SceneKind::UnpacksTooMuch;
    }
    if (fileName.endsWith(QLatin1String(".qvm2"), Qt::CaseInsensitive) && data.size() >= 8 &&
        littleEndianInt(data, 0) == 1 && littleEndianInt(data, 4) >= 0 && littleEndianInt(data, 4) <= 20) {
        quorvane::MobileArchiveContents contents;
        return quorvane::parseMobileArchive(data, &contents) && isLogo(contents.logoPng) ? SceneKind::Mobile
                                                                                         : SceneKind::NotAScene;
    }
    return SceneKind::NotAScene;
}
