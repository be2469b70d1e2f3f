// Fuzz target: Quorvane Viewer's whole opening path without rendering: the archive read under both viewer
// names, its models unpacked into the viewer's temporary folder, and the scene handed marker by marker to a
// target that checks what it is given.
#include "FuzzSupport.h"

#include "ArchiveOpening.h"
#include "Model.h"

#include <QFileInfo>

#include <array>

namespace {

using fuzzsupport::check;

class CheckingTarget : public quorvane::SceneTarget
{
public:
    explicit CheckingTarget(const QString& folder) : m_folder(folder + QLatin1Char('/')) {}

    void applyMarker(int marker, const QString& contentFile, const quorvane::MarkerRecord& record) override
    {
        // Markers once each, in index order.
        check(marker == m_marker + 1 && marker < quorvane::kMarkerCount);
        m_marker = marker;
        ++transforms;
        // The view builds a text object per label: never more than the caps.
        check(record.labels.size() <= quorvane::kMaxLabelsPerMarker);
        labels += int(record.labels.size());
        check(labels <= quorvane::kMaxLabelsPerScene);
        if (contentFile.isEmpty())
            return;
        // Only unpacked content is named, and it lies inside the viewer's folder.
        const QFileInfo content(contentFile);
        check(content.isFile());
        check(content.canonicalFilePath().startsWith(m_folder));
        m_shown[size_t(marker)] = true;
    }
    bool showsContent(int marker) const override
    {
        check(marker >= 0 && marker < quorvane::kMarkerCount);
        return m_shown[size_t(marker)];
    }

    int transforms = 0;
    int labels = 0;

private:
    QString m_folder;
    std::array<bool, quorvane::kMarkerCount> m_shown{};
    int m_marker = -1;
};

void openAs(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = fuzzsupport::writeInput(name, data, size);
    const QString folder = quorvane::viewerTempDirectory().canonicalPath();
    CheckingTarget target(folder);
    const quorvane::ViewerSceneOpening opening = quorvane::openViewerScene(path, target);
    check(opening.status != quorvane::ViewerOpenStatus::Ignored);
    if (opening.status == quorvane::ViewerOpenStatus::Opened) {
        // Every marker gets its transform, even when the archive breaks off.
        check(target.transforms == quorvane::kMarkerCount);
        int previous = -1;
        for (int m : opening.usedMarkers) {
            check(m > previous && m < quorvane::kMarkerCount);
            previous = m;
        }
        for (int m : opening.emptyMarkers)
            check(opening.usedMarkers.contains(m));
        const bool whole =
            opening.versionOk && opening.complete && opening.emptyMarkers.isEmpty() && opening.labelsLeftOut == 0;
        check(quorvane::openingProblems(path, opening).isEmpty() == whole);
    } else {
        check(target.transforms == 0);
        // Refused for what it would unpack: not even its model files were written.
        if (opening.status == quorvane::ViewerOpenStatus::TooLarge)
            check(QDir(folder).isEmpty() && opening.unpackBytes > 0);
        check(!quorvane::openingProblems(path, opening).isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QTemporaryDir& root = fuzzsupport::scratch();
    openAs(QStringLiteral("fuzz.qvx2"), data, size);
    openAs(QStringLiteral("fuzz.qvx"), data, size);
    // Nothing lands beside the viewer's folder: not in the authoring program's folder either.
    const QStringList top = QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    for (const QString& entry : top)
        check(entry == QLatin1String("fuzz.qvx2") || entry == QLatin1String("fuzz.qvx") ||
              entry == QLatin1String("quorvaneviewerziptemp"));
    quorvane::emptyDirectory(quorvane::viewerTempDirectory());
    return 0;
}
