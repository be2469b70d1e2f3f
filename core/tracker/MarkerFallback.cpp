// The detector's fallback: a second look at frames where the first pass comes up short.
//
// The first pass binarises the whole frame at one threshold and only takes quadrilaterals
// above the configured area. Under light that falls across the frame, the paper around a marker
// in the dark part falls below that threshold and merges with the black border; a marker held at
// arm's length is below the area. The fallback looks again, only when it is likely to pay off:
// first at the contours already found, with a lower area floor (cheap, nothing is re-thresholded),
// then, if still short, with a local threshold on a half-size copy of the frame. Its candidates
// pass a stricter patch test than the first pass, since they are smaller and dimmer.
#include "MarkerDetect.h"

#include "QuadEdges.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace trk {

namespace {

// Length of the shortest side of a quadrilateral.
float ShortestSide(const SPoint2f* c)
{
    float shortest = 1e30f;
    for (int i = 0; i < 4; ++i)
        shortest = std::min(shortest, std::hypot(c[(i + 1) % 4].x - c[i].x, c[(i + 1) % 4].y - c[i].y));
    return shortest;
}

} // namespace

bool CMarkerDetector::IsReported(int code) const
{
    return std::any_of(m_markers.begin(), m_markers.end(), [code](const CMarkerMatrix& m) { return m.code == code; });
}

bool CMarkerDetector::MissesPreviousMarker() const
{
    if (m_markers.size() < m_previousCodes.size())
        return true;
    return !std::all_of(m_previousCodes.begin(), m_previousCodes.end(), [this](int c) { return IsReported(c); });
}

CMarkerDetector::FallbackPlan CMarkerDetector::PlanFallback() const
{
    const size_t found = m_markers.size();
    if (found == m_codes.size())
        return PlanNone; // nothing left to find
    // Every so many frames all passes run, for markers never seen; more often while the fallback
    // keeps finding markers that the first pass misses (a dim room, a far marker): a marker that
    // comes into view there is likely to need it too.
    const int period =
        m_nSinceFallbackFound < m_params.fallbackBusyFrames ? m_params.fallbackBusyPeriod : m_params.fallbackPeriod;
    if (m_fallback == FallbackEveryFrame || m_nFrameIndex % period == 0)
        return PlanAll;
    // A marker came into view: it may have company that only the fallback sees.
    const bool appeared = std::any_of(m_markers.begin(), m_markers.end(), [this](const CMarkerMatrix& m) {
        return std::find(m_previousCodes.begin(), m_previousCodes.end(), m.code) == m_previousCodes.end();
    });
    if (appeared)
        return PlanAll;
    // A marker of the previous frame is missing: the first pass may only have lost it.
    if (MissesPreviousMarker())
        return PlanShort;
    // Nothing in view for a while: look every second frame only.
    if (found == 0 && m_nEmptyFrames % 2 == 0)
        return PlanShort;
    return PlanNone;
}

void CMarkerDetector::AdvanceFallbackSchedule()
{
    m_previousCodes.clear();
    for (const CMarkerMatrix& m : m_markers)
        m_previousCodes.push_back(m.code);
    m_nEmptyFrames = m_markers.empty() ? m_nEmptyFrames + 1 : 0;
    // One frame counter serves both periods: the busy one divides the other (DetectorParams::IsValid).
    m_nFrameIndex = (m_nFrameIndex + 1) % m_params.fallbackPeriod;
    m_nSinceFallbackFound =
        m_markers.size() > m_nFirstPass ? 0 : std::min(m_nSinceFallbackFound + 1, m_params.fallbackBusyFrames);
}

void CMarkerDetector::RunFallback(FallbackPlan plan)
{
    m_bFallbackRan = true;
    CMarkerMatrix work(4, 1);
    RescanContours(work);
    if (Remaining() > 0 && (plan == PlanAll || m_markers.empty() || MissesPreviousMarker()))
        LocalThresholdPass(work);
}

void CMarkerDetector::RescanContours(CMarkerMatrix& work)
{
    const float scale = static_cast<float>(m_nWidth) * static_cast<float>(m_nHeight) * 0.01f;
    // A lower area floor (never above the configured one) and a tolerance floor: small contours are ragged.
    const CandidateLimits limits{std::min(m_fMinArea, m_params.fallbackMinAreaPercent) * scale, m_fMaxArea * scale,
                                 m_params.fallbackPolygonAccuracy, m_params.fallbackMinTolerance};
    Quad quad;
    for (const std::vector<cv::Point>& contour : m_contours) {
        if (Remaining() == 0)
            return;
        if (IsCandidate(contour, limits, quad) && ReadFallbackCandidate(quad, work))
            m_markers.push_back(work);
    }
}

void CMarkerDetector::LocalThresholdPass(CMarkerMatrix& work)
{
    const int halfWidth = m_nWidth / 2, halfHeight = m_nHeight / 2;
    if (halfWidth < 8 || halfHeight < 8)
        return;
    // Halving averages the sensor noise away and makes the local threshold four times cheaper.
    cv::resize(m_grey(cv::Rect(0, 0, 2 * halfWidth, 2 * halfHeight)), m_half, cv::Size(halfWidth, halfHeight), 0, 0,
               cv::INTER_AREA);
    cv::adaptiveThreshold(m_half, m_halfBinary, 255.0, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY,
                          m_params.fallbackLocalBlock, m_params.fallbackLocalConstant);
    cv::findContours(m_halfBinary, m_halfContours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);

    const float scale = static_cast<float>(halfWidth) * static_cast<float>(halfHeight) * 0.01f;
    const CandidateLimits limits{std::min(m_fMinArea, m_params.fallbackMinAreaPercent) * scale, m_fMaxArea * scale,
                                 m_params.fallbackPolygonAccuracy, m_params.fallbackMinTolerance * 0.5};
    Quad quad;
    for (const std::vector<cv::Point>& contour : m_halfContours) {
        if (Remaining() == 0)
            return;
        if (!IsCandidate(contour, limits, quad))
            continue;
        // Half-size pixel centres back to full size.
        for (cv::Point2f& c : quad.corners)
            c = c * 2.0f + cv::Point2f(0.5f, 0.5f);
        if (ReadFallbackCandidate(quad, work))
            m_markers.push_back(work);
    }
}

bool CMarkerDetector::IsOnReportedMarker(const Quad& quad) const
{
    cv::Point2f centre(0.0f, 0.0f);
    for (const cv::Point2f& c : quad.corners)
        centre += c * 0.25f;
    for (const CMarkerMatrix& m : m_markers) {
        const cv::Point2f poly[4] = {{m.corners[0].x, m.corners[0].y},
                                     {m.corners[1].x, m.corners[1].y},
                                     {m.corners[2].x, m.corners[2].y},
                                     {m.corners[3].x, m.corners[3].y}};
        if (cv::pointPolygonTest(cv::_InputArray(poly, 4), centre, false) >= 0.0)
            return true;
    }
    return false;
}

bool CMarkerDetector::ReadFallbackCandidate(const Quad& quad, CMarkerMatrix& work)
{
    // The inside of a marker already reported (its code area, a cell) is no second marker.
    if (IsOnReportedMarker(quad))
        return false;
    // The polygon is a pixel or two off on the thin sides of a small or steep marker; a cell
    // there is two or three pixels. Its sides move onto the edges first, within a fifth of the
    // shortest side (less than the border's width).
    Quad refined = quad;
    SPoint2f corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = {quad.corners[i].x, quad.corners[i].y};
    // A corner that the sides do not confirm (a steep marker's sharpest or bluntest corner) would
    // put the content several pixels off: such a view is not read.
    const float reach =
        std::clamp(ShortestSide(corners) / m_params.edgeReachDivisor, m_params.edgeReachMin, m_params.edgeReachMax);
    if (RefineQuadEdges(m_grey, refined.corners, reach, m_params) == EdgeFit::Doubtful)
        return false;
    const int cells = m_patch[MarkMatrix].rows;
    if (!ReadCellPatch(m_grey, refined.corners, cells, m_nBorderType[MarkMatrix], m_cellScratch, m_cellPatch, m_params))
        return false;
    return IdentifyPatch(m_cellPatch, refined, work);
}

void CMarkerDetector::RefineFallbackCorners(int nIterations, double dEpsilon)
{
    // A window of about one cell, along the marker's shortest side: a wider one reaches across the
    // thin border of a small or steep marker into the code cells and the paper's edge, and pulls
    // the corner off. The corners already lie where the fitted sides cross; one that moves further
    // than fallbackMaxCornerMove has slid along a thin side (a steep marker's sharp corner) and stays.
    const float maxMove = m_params.fallbackMaxCornerMove;
    const float cells = static_cast<float>(m_patch[MarkMatrix].rows);
    for (size_t i = m_nFirstPass; i < m_markers.size(); ++i) {
        CMarkerMatrix& m = m_markers[i];
        const float cell = ShortestSide(m.corners) / cells;
        const int half = std::clamp(static_cast<int>(std::lround(cell)), m_params.fallbackSubPixMinHalf,
                                    m_params.fallbackSubPixMaxHalf);
        m_refine.clear();
        for (const SPoint2f& c : m.corners)
            m_refine.emplace_back(c.x, c.y);
        cv::cornerSubPix(m_grey, m_refine, cv::Size(half, half), cv::Size(-1, -1),
                         cv::TermCriteria(cv::TermCriteria::COUNT, nIterations, dEpsilon));
        for (size_t k = 0; k < 4; ++k) {
            const cv::Point2f moved = m_refine[k] - cv::Point2f(m.corners[k].x, m.corners[k].y);
            if (moved.dot(moved) <= maxMove * maxMove)
                m.corners[k] = {m_refine[k].x, m_refine[k].y};
        }
    }
}

} // namespace trk
