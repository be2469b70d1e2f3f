// What the marker board asks of the view that shows it: the AR view in the program; nothing, or a
// recorder, where the board's rules are checked alone.
#pragma once

#include "Scene.h"

#include <array>

namespace quorvane {

class MarkerDisplay : public SceneTarget
{
public:
    // Shows a content file on marker n; false when it could not be read (the marker then shows what it
    // showed before).
    virtual bool showContent(int n, const QString& contentFile) = 0;
    // Marker n, or every marker, back to its empty state.
    virtual void clearMarker(int n) = 0;
    virtual void clearAll() = 0;
    virtual void showTransform(int n, const MarkerRecord& record) = 0;
    virtual void showLabels(int n, const QList<Label>& labels) = 0;
    // Outlines marker n's content, and only it (-1: none).
    virtual void showSelection(int n) = 0;
    // The uniform scale that fits marker n's content into a marker of side `side`; 0 when it has no size.
    virtual float fittingScale(int n, float side) const = 0;
    // The offset that stands marker n's content on its marker; false when it has no size.
    virtual bool standingOffset(int n, std::array<float, 3>* offset) const = 0;
};

} // namespace quorvane
