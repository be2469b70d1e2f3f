// The AR view as the marker board's display: scenes go through the view's scene target (shared with
// Quorvane Viewer), single changes straight to the marker's slot.
#pragma once

#include "MarcaPushButton.h"
#include "MarkerDisplay.h"
#include "ViewSceneTarget.h"

#include <array>

namespace quorvane {

class ViewerWidget;

using MarkerButtons = std::array<MarcaPushButton*, kMarkerCount>;

class ViewMarkerDisplay : public MarkerDisplay
{
public:
    explicit ViewMarkerDisplay(ViewerWidget& view) : m_view(view), m_scene(view) {}

    void prepare(const QStringList& contentFiles) override { m_scene.prepare(contentFiles); }
    void applyMarker(int n, const QString& contentFile, const MarkerRecord& record) override
    {
        m_scene.applyMarker(n, contentFile, record);
    }
    bool showsContent(int n) const override { return m_scene.showsContent(n); }

    bool showContent(int n, const QString& contentFile) override;
    void clearMarker(int n) override;
    void clearAll() override;
    void showTransform(int n, const MarkerRecord& record) override;
    void showLabels(int n, const QList<Label>& labels) override;
    void showSelection(int n) override;
    float fittingScale(int n, float side) const override;
    bool standingOffset(int n, std::array<float, 3>* offset) const override;

private:
    ViewerWidget& m_view;
    ViewSceneTarget m_scene;
};

} // namespace quorvane
