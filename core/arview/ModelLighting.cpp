#include "ModelLighting.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LightModel>
#include <osg/NodeVisitor>
#include <osgUtil/SmoothingVisitor>

namespace quorvane {

namespace {

bool isSurface(GLenum mode)
{
    return mode != GL_POINTS && mode != GL_LINES && mode != GL_LINE_STRIP && mode != GL_LINE_LOOP;
}

bool hasSurface(const osg::Geometry& g)
{
    for (unsigned int i = 0; i < g.getNumPrimitiveSets(); ++i)
        if (isSurface(g.getPrimitiveSet(i)->getMode()))
            return true;
    return false;
}

// Normals that the light can use: one per vertex (or one for all), hardly any of zero length (readers
// fill them with zeros where the file has none).
bool hasUsableNormals(const osg::Geometry& g)
{
    const auto* normals = dynamic_cast<const osg::Vec3Array*>(g.getNormalArray());
    const osg::Array* vertices = g.getVertexArray();
    if (!normals || normals->empty() || !vertices)
        return false;
    const osg::Array::Binding binding = normals->getBinding();
    if (binding == osg::Array::BIND_PER_VERTEX && normals->size() < vertices->getNumElements())
        return false;
    size_t zero = 0;
    for (const osg::Vec3& n : *normals)
        zero += n.length2() <= 1e-12f;
    return zero * 10 < normals->size();
}

class LightingPreparer : public osg::NodeVisitor
{
public:
    LightingPreparer() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}

    void apply(osg::Geometry& g) override
    {
        if (!g.getVertexArray() || g.getVertexArray()->getNumElements() == 0)
            return;
        if (!hasSurface(g)) {
            g.getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
            return;
        }
        if (!hasUsableNormals(g)) {
            g.setNormalArray(nullptr);
            osgUtil::SmoothingVisitor::smooth(g);
            // Normals made from the triangles' winding point inwards where a file winds them the other way
            // (DXF faces often do): both sides are lit, so such a surface is not left dark.
            osg::ref_ptr<osg::LightModel> bothSides = new osg::LightModel;
            bothSides->setTwoSided(true);
            g.getOrCreateStateSet()->setAttributeAndModes(bothSides, osg::StateAttribute::ON);
        }
    }
};

} // namespace

void prepareForLighting(osg::Node& model)
{
    LightingPreparer preparer;
    model.accept(preparer);
}

} // namespace quorvane
