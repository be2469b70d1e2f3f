#include "ViewSceneTarget.h"

#include "ModelGuard.h"
#include "ViewerWidget.h"

namespace quorvane {

void ViewSceneTarget::prepare(const QStringList& contentFiles)
{
    // Models and videos meet their third-party readers in one guarded process first; pictures only have
    // their size checked.
    QStringList guarded;
    for (const QString& file : contentFiles) {
        if (MarkerContent::contentKindOf(file) != MarkerContent::ContentKind::Picture)
            guarded << file;
    }
    ModelGuard::checkAll(guarded);
}

void ViewSceneTarget::applyMarker(int marker, const QString& contentFile, const MarkerRecord& record)
{
    if (!contentFile.isEmpty())
        m_view.setMarkerContent(marker, contentFile);
    MarkerContent* slot = m_view.slot(marker);
    if (!slot)
        return;
    slot->applyRecord(record);
    if (m_playAnimations && slot->animationCount() > 0)
        slot->playAnimation(0);
}

bool ViewSceneTarget::showsContent(int marker) const
{
    // A slot keeps the name of the content it shows; the amber placeholder of an empty one has none.
    const MarkerContent* slot = m_view.slot(marker);
    return slot && !slot->fileName().isEmpty();
}

} // namespace quorvane
