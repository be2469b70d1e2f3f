// Models as the light shows them: every surface has normals, so the view's light and the thumbnail's
// shade it; lines and points, which have no surface, are drawn in their own colours.
#pragma once

#include <osg/Node>

namespace quorvane {

// Gives surfaces without usable normals (none, too few, or mostly zero, as many STL and DXF files have)
// smooth normals, lit on both sides, and turns the light off for geometry made only of lines and points.
// Geometry that has its normals is left as it is.
void prepareForLighting(osg::Node& model);

} // namespace quorvane
