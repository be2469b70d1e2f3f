// Sub-pixel corners of a candidate quadrilateral from the edges of the grey image: each side is
// moved onto the ink-to-paper edge found along its normal, and the corners become the crossings
// of the fitted sides. A contour's polygon cuts the sharp corners of a steeply tilted marker and
// is a pixel off on a small or half-size one; a cell there is only two or three pixels.
#pragma once

#include <opencv2/core.hpp>

namespace trk {

// Moves each side of the quadrilateral (corners in order, either turn) onto the strongest
// dark-inside, light-outside edge within `reach` pixels of it, and replaces the corners by the
// crossings of the moved sides. Sides without a clear edge stay where they are; a corner that
// would move further than 2 x reach keeps its place. Returns false when nothing was moved.
bool RefineQuadEdges(const cv::Mat& grey, cv::Point2f corners[4], float reach);

} // namespace trk
