// A stricter reading of a candidate's cells than the one-pixel-per-cell patch, for candidates
// found in poor conditions (dim or uneven light, small markers, blur): each cell is the mean of
// its middle over a finer warp, and the cells are split into dark and light by their own values.
#pragma once

#include "DetectorParams.h"

#include <opencv2/core.hpp>

#include <vector>

namespace trk {

struct CellPatchScratch
{
    cv::Mat fine;             // the finer warp of the candidate
    std::vector<float> means; // cell means, row by row
    std::vector<float> sorted;
};

// Reads the nCells x nCells cells of the quadrilateral with the given corners (grey-image pixels,
// in the patch's corner order) from the grey image, splits them with Otsu's method over the cell
// means and writes the binarised patch (nCells x nCells, 0 dark and 255 light). Returns false,
// with the patch undefined, when the candidate does not look like a printed marker with a border
// nBorder cells wide: too many of its border cells light, or of the border's innermost ring, or
// too little contrast between its light and dark cells (in grey levels, or relative to the light
// cells' brightness); the cell* fields of params set these limits and the warp's resolution.
bool ReadCellPatch(const cv::Mat& grey, const cv::Point2f corners[4], int nCells, int nBorder,
                   CellPatchScratch& scratch, cv::Mat& patch, const DetectorParams& params = DetectorParams());

} // namespace trk
