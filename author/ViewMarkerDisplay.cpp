/*
 * Carries marker board changes to the viewer. Each change goes to the marker's slot in the view
 * and then asks for a repaint. A missing slot skips the change but still repaints, and the queries
 * return 0 or false for it.
 */
#include "ViewMarkerDisplay.h"

#include "ViewerWidget.h"

namespace quorvane {

bool ViewMarkerDisplay::showContent(int n, const QString& contentFile)
{
    const bool shown = m_view.setMarkerContent(n, contentFile);
    m_view.update();
    return shown;
}

void ViewMarkerDisplay::clearMarker(int n)
{
    m_view.resetMarker(n);
    m_view.update();
}

void ViewMarkerDisplay::clearAll()
{
    m_view.resetAllMarkers();
    m_view.update();
}

void ViewMarkerDisplay::showTransform(int n, const MarkerRecord& record)
{
    if (MarkerContent* slot = m_view.slot(n))
        slot->applyTransform(record);
    m_view.update();
}

void ViewMarkerDisplay::showLabels(int n, const QList<Label>& labels)
{
    if (MarkerContent* slot = m_view.slot(n))
        slot->applyLabels(labels);
    m_view.update();
}

void ViewMarkerDisplay::showSelection(int n)
{
    // Only slot n is marked as selected. An n outside the slots, such as -1, leaves every slot
    // unselected.
    for (int i = 0; i < m_view.slotCount(); ++i)
        m_view.slot(i)->setSelected(i == n);
    m_view.update();
}

float ViewMarkerDisplay::fittingScale(int n, float side) const
{
    const MarkerContent* slot = m_view.slot(n);
    return slot ? slot->fittingScale(side) : 0.0f;
}

bool ViewMarkerDisplay::standingOffset(int n, std::array<float, 3>* offset) const
{
    const MarkerContent* slot = m_view.slot(n);
    return slot && slot->standingOffset(offset);
}

} // namespace quorvane
