// The AR view's marker slots as the place a scene goes, in both programs: the scene's models and videos
// meet the guarded check together, then each marker gets its content, labels and transform.
#pragma once

#include "Scene.h"

namespace quorvane {

class ViewerWidget;

class ViewSceneTarget : public SceneTarget
{
public:
    // `playAnimations`: each content's first animation starts once it is placed (the viewer shows a
    // scene; the authoring program leaves that to its play button).
    explicit ViewSceneTarget(ViewerWidget& view, bool playAnimations = false)
        : m_view(view), m_playAnimations(playAnimations)
    {}

    void prepare(const QStringList& contentFiles) override;
    void applyMarker(int marker, const QString& contentFile, const MarkerRecord& record) override;
    bool showsContent(int marker) const override;

private:
    ViewerWidget& m_view;
    bool m_playAnimations;
};

} // namespace quorvane
