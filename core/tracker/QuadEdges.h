// Sub-pixel corners of a candidate quadrilateral from the edges of the grey image: each side is
// moved onto the ink-to-paper edge found along its normal, and the corners become the crossings
// of the fitted sides. A contour's polygon cuts the sharp corners of a steeply tilted marker and
// is a pixel off on a small or half-size one; a cell there is only two or three pixels.
#pragma once

#include "DetectorParams.h"

#include <opencv2/core.hpp>

namespace trk {

enum class EdgeFit {
    None,     // no side had a clear edge: the corners are as they were
    Moved,    // the corners are where the fitted sides cross
    Doubtful, // some fitted sides cross far from their corner, which stays where it was: the polygon
              // cut a very sharp or very blunt corner there, and that corner cannot be trusted
};

// Moves each side of the quadrilateral (corners in order, either turn) onto the strongest
// dark-inside, light-outside edge within `reach` pixels of it, and replaces the corners by the
// crossings of the moved sides. Sides without a clear edge stay where they are; a corner whose
// sides would cross further than params.edgeCornerSlack x reach from it keeps its place. The
// edge* fields of params set the sampling.
EdgeFit RefineQuadEdges(const cv::Mat& grey, cv::Point2f corners[4], float reach,
                        const DetectorParams& params = DetectorParams());

} // namespace trk
