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

} // namespace

SceneKind sceneKind(QByteArrayView data, const QString& fileName)
{
    // The whole archive must read: a file that only starts like one is not stored for others to download.
    const QByteArray bytes = data.toByteArray();
    if (data.size() > quorvane::kViewerArchiveMagicSize &&
        std::memcmp(data.data(), quorvane::kViewerArchiveMagic, quorvane::kViewerArchiveMagicSize) == 0) {
        quorvane::ViewerArchiveContents contents;
        const bool whole = quorvane::parseViewerArchive(bytes, true, &contents) == quorvane::ArchiveParseStatus::Ok &&
                           contents.versionOk && contents.complete;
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
        return quorvane::parseMobileArchive(bytes, &contents) ? SceneKind::Mobile : SceneKind::NotAScene;
    }
    return SceneKind::NotAScene;
}
