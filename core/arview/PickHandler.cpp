/*
 * Turns pointer events in the AR view into picking. While Ctrl is held, moving or dragging puts
 * the widget's pick marker on the nearest hit; otherwise the marker is hidden. A left double-click
 * on a label asks the widget to edit it, and one on a slot's content asks it to add a label there.
 * Only a double-click that found a label or a slot returns true.
 */
#include "PickHandler.h"
#include "SceneNodes.h"

#include "Label3d.h"
#include "ViewerWidget.h"

#include <QMetaObject>

#include <osgUtil/LineSegmentIntersector>
#include <osgViewer/View>

namespace quorvane {

namespace {

// The hits of a segment through the pointer, nearest first, with only the nodes of `mask`.
bool intersect(osgViewer::View* view, const osgGA::GUIEventAdapter& ea, unsigned int mask,
               osgUtil::LineSegmentIntersector::Intersections& hits)
{
    // The emptiness check keeps callers' hits.begin() valid.
    return view->computeIntersections(ea, hits, mask) && !hits.empty();
}

} // namespace

bool PickHandler::handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa)
{
    // Without a View there is nothing to intersect, so the event is passed on.
    auto* view = dynamic_cast<osgViewer::View*>(&aa);
    if (!view)
        return false;

    using GEA = osgGA::GUIEventAdapter;
    if (ea.getEventType() == GEA::MOVE || ea.getEventType() == GEA::DRAG) {
        const unsigned int ctrl = GEA::MODKEY_LEFT_CTRL | GEA::MODKEY_RIGHT_CTRL;
        if (!(ea.getModKeyMask() & ctrl)) {
            m_widget->pickMarker()->setNodeMask(nodes::kHidden);
            return false;
        }
        osgUtil::LineSegmentIntersector::Intersections hits;
        // Masking out the pick marker's own bits keeps it from hitting itself; on a miss it keeps
        // its last position and mask.
        if (intersect(view, ea, ~nodes::kPickCursorMask, hits)) {
            m_widget->pickMarker()->setPosition(hits.begin()->getWorldIntersectPoint());
            m_widget->pickMarker()->setNodeMask(nodes::kPickCursorMask);
        }
        return false;
    }

    if (ea.getEventType() == GEA::DOUBLECLICK && ea.getButton() == GEA::LEFT_MOUSE_BUTTON) {
        // The dialogs open once this frame is drawn: a modal loop must not run inside a paint.
        osgUtil::LineSegmentIntersector::Intersections hits;
        if (intersect(view, ea, nodes::kLabelMask, hits)) {
            // The first node on the nearest hit's path that is named as a label and carries an id
            // wins.
            for (osg::Node* node : hits.begin()->nodePath) {
                unsigned int id = 0;
                if (node->getName() == nodes::kLabel && node->getUserValue(Label3d::idKey(), id)) {
                    QMetaObject::invokeMethod(
                        m_widget, [w = m_widget, id] { w->editLabelById(id); }, Qt::QueuedConnection);
                    return true;
                }
            }
        }
        // Labels are tried first, so a label drawn over content is edited rather than a new one
        // added.
        hits.clear();
        if (intersect(view, ea, nodes::kContentMask, hits)) {
            const osg::Vec3d point = hits.begin()->getWorldIntersectPoint();
            for (osg::Node* node : hits.begin()->nodePath) {
                if (node->getName() != nodes::kDraggerRoot)
                    continue;
                const int slot = m_widget->slotOfDraggerRoot(node);
                // The dragger root belongs to no slot: the search stops and the event falls
                // through.
                if (slot < 0)
                    break;
                QMetaObject::invokeMethod(
                    m_widget, [w = m_widget, slot, point] { w->addLabelAndEdit(slot, point); }, Qt::QueuedConnection);
                return true;
            }
        }
    }
    return false;
}

} // namespace quorvane
