/*
 * Reads a candidate quadrilateral's cells on a finer warp, takes each cell's mean over its middle,
 * splits the means with Otsu's method, and turns down candidates whose border is not dark enough
 * or whose contrast is weak. OtsuSplit serves only ReadCellPatch. The caller's scratch buffers are
 * resized here, so one set can serve many candidates.
 */
#include "CellPatch.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace trk {

namespace {

constexpr int kMaxCells = 32;

// Otsu's split of a few values: the first value of the light class in ascending order.
float OtsuSplit(std::vector<float>& sorted)
{
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    double total = 0.0;
    for (float v : sorted)
        total += v;
    double below = 0.0, best = -1.0;
    // Needs at least one value; when all are equal this stays the only value, every cell counts as
    // light and ReadCellPatch rejects for having no dark cell.
    float split = sorted.back();
    for (size_t i = 1; i < n; ++i) {
        below += sorted[i - 1];
        // Never splits between equal values, so equal cells always fall in one class.
        if (sorted[i] == sorted[i - 1])
            continue;
        const double w0 = static_cast<double>(i), w1 = static_cast<double>(n - i);
        const double m0 = below / w0, m1 = (total - below) / w1;
        // Between-class variance times n squared; the factor is the same for every i, so the best
        // split is the same.
        const double between = w0 * w1 * (m1 - m0) * (m1 - m0);
        if (between > best) {
            best = between;
            split = sorted[i];
        }
    }
    return split;
}

} // namespace

bool ReadCellPatch(const cv::Mat& grey, const cv::Point2f corners[4], int nCells, int nBorder,
                   CellPatchScratch& scratch, cv::Mat& patch, const DetectorParams& params)
{
    const int sub = params.cellSubPixels;
    const int inset = params.cellInset;
    // These also keep the warp within 32 x 32 = 1024 pixels a side and leave each cell at least
    // one pixel after the inset.
    if (nCells < 3 || nCells > kMaxCells || nBorder < 1 || 2 * nBorder >= nCells || sub < 1 || sub > kMaxCells ||
        inset < 0 || 2 * inset >= sub)
        return false;
    const int side = nCells * sub;
    const float e = static_cast<float>(side) - 0.5f;
    // Corners map to the outer pixel edges, so cell c covers fine pixels c*sub to c*sub+sub-1;
    // with 8 cells and 6 sub-pixels the side is 48 and e is 47.5.
    const cv::Point2f fineCorners[4] = {{-0.5f, -0.5f}, {e, -0.5f}, {e, e}, {-0.5f, e}};
    const cv::Mat map = cv::getPerspectiveTransform(corners, fineCorners);
    cv::warpPerspective(grey, scratch.fine, map, cv::Size(side, side), cv::INTER_LINEAR, cv::BORDER_REPLICATE);

    const size_t count = static_cast<size_t>(nCells) * static_cast<size_t>(nCells);
    scratch.means.resize(count);
    // The defaults, 6 sub-pixels and an inset of 1, give a 4 x 4 middle of 16 pixels per cell.
    const int inner = sub - 2 * inset;
    for (int r = 0; r < nCells; ++r)
        for (int c = 0; c < nCells; ++c) {
            int sum = 0;
            for (int y = r * sub + inset; y < r * sub + inset + inner; ++y) {
                const unsigned char* row = scratch.fine.ptr<unsigned char>(y);
                for (int x = c * sub + inset; x < c * sub + inset + inner; ++x)
                    sum += row[x];
            }
            scratch.means[static_cast<size_t>(r * nCells + c)] = static_cast<float>(sum) / (inner * inner);
        }

    scratch.sorted = scratch.means;
    const float split = OtsuSplit(scratch.sorted);

    float lightSum = 0.0f, darkSum = 0.0f;
    // A printed border is black all round. A few light cells are glare or a finger; many in its
    // innermost ring are the data cells of another family printed eight cells wide.
    int light = 0, borderCells = 0, borderLight = 0, innerCells = 0, innerLight = 0;
    for (int r = 0; r < nCells; ++r)
        for (int c = 0; c < nCells; ++c) {
            const float v = scratch.means[static_cast<size_t>(r * nCells + c)];
            const bool isLight = v >= split;
            light += isLight ? 1 : 0;
            (isLight ? lightSum : darkSum) += v;
            // The cell's distance from the nearest edge, 0 for the outer ring.
            const int ring = std::min({r, c, nCells - 1 - r, nCells - 1 - c});
            if (ring < nBorder) {
                ++borderCells;
                borderLight += isLight ? 1 : 0;
            }
            if (ring == nBorder - 1) {
                ++innerCells;
                innerLight += isLight ? 1 : 0;
            }
        }
    const int dark = static_cast<int>(count) - light;
    // With 8 cells and a 2-cell border there are 48 border cells and 20 in the innermost ring; the
    // default divisors 4 and 5 reject more than 12 and more than 4 light ones.
    if (light == 0 || dark == 0 || params.cellBorderLightDivisor * borderLight > borderCells ||
        params.cellInnerLightDivisor * innerLight > innerCells)
        return false;
    const float lightMean = lightSum / static_cast<float>(light);
    const float contrast = lightMean - darkSum / static_cast<float>(dark);
    // With a light mean of 200, the default fraction 0.3 asks for at least 60 grey levels of
    // contrast.
    if (contrast < params.cellMinContrast || contrast < params.cellMinRelContrast * lightMean)
        return false;

    patch.create(nCells, nCells, CV_8UC1);
    for (int r = 0; r < nCells; ++r) {
        unsigned char* row = patch.ptr<unsigned char>(r);
        for (int c = 0; c < nCells; ++c)
            row[c] = scratch.means[static_cast<size_t>(r * nCells + c)] >= split ? 255 : 0;
    }
    return true;
}

} // namespace trk
