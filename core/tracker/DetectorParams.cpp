/*
 * Checks every tuning field of DetectorParams against its range in grouped conditions, so a value
 * out of range can be refused before it reaches OpenCV or the detector's arithmetic.
 */
#include "DetectorParams.h"

#include <cmath>

namespace trk {

namespace {

bool Odd(int n)
{
    return n % 2 == 1;
}

// Written so that NaN fails every range.
template <typename T>
bool In(T v, T low, T high)
{
    return v >= low && v <= high;
}

template <typename T>
bool Above(T v, T low)
{
    // Strict, so both NaN and the bound itself fail.
    return v > low;
}

} // namespace

bool DetectorParams::IsValid() const
{
    // OpenCV asserts on an even or tiny block, so these are checked before they can reach it.
    const bool binarise = adaptiveBlockSize >= 3 && Odd(adaptiveBlockSize) && std::isfinite(adaptiveConstant);
    const bool candidates = Above(polygonAccuracy, 0.0) && polygonAccuracy < 1.0;
    const bool refine = In(subPixWindow, 1, 64) && In(subPixIterations, 1, 1000);
    const bool threshold =
        randomThresholdMin >= 0 && randomThresholdSpan >= 0 && randomThresholdMin + randomThresholdSpan <= 255;
    const bool pose = In(poseIterations, 0, 100);
    // Both periods are tested for at least 1 before the modulo, and && stops at the first false,
    // so the modulo never divides by zero.
    const bool schedule = fallbackPeriod >= 1 && fallbackBusyPeriod >= 1 && fallbackPeriod % fallbackBusyPeriod == 0 &&
                          fallbackBusyFrames >= 0;
    const bool fallbackCandidates =
        Above(fallbackMinAreaPercent, 0.0f) && fallbackMinAreaPercent < 100.0f && Above(fallbackPolygonAccuracy, 0.0) &&
        fallbackPolygonAccuracy < 1.0 && fallbackMinTolerance >= 0.0 && std::isfinite(fallbackMinTolerance) &&
        fallbackLocalBlock >= 3 && Odd(fallbackLocalBlock) && std::isfinite(fallbackLocalConstant);
    // Passing edgeReachMin as the low bound of edgeReachMax enforces minimum <= maximum.
    const bool edges = Above(edgeReachDivisor, 0.0f) && std::isfinite(edgeReachDivisor) && Above(edgeReachMin, 0.0f) &&
                       In(edgeReachMax, edgeReachMin, 30.0f) && In(edgeSamplesPerSide, 3, 64) &&
                       edgeSideMargin >= 0.0f && edgeSideMargin < 0.5f && Above(edgeStep, 0.0f) && edgeStep <= 1.0f &&
                       edgeMinRise >= 0.0f && std::isfinite(edgeMinRise) && Above(edgeOutlier, 0.0f) &&
                       std::isfinite(edgeOutlier) && Above(edgeCornerSlack, 0.0) && std::isfinite(edgeCornerSlack);
    // The same limits ReadCellPatch checks for itself; its ceiling of 32 sub-pixels matches.
    const bool cells = In(cellSubPixels, 1, 32) && cellInset >= 0 && 2 * cellInset < cellSubPixels &&
                       cellBorderLightDivisor >= 1 && cellInnerLightDivisor >= 1 && cellMinContrast >= 0.0f &&
                       std::isfinite(cellMinContrast) && In(cellMinRelContrast, 0.0f, 1.0f);
    // Passing the minimum as the low bound of the maximum enforces minimum <= maximum.
    const bool corners = In(fallbackSubPixMinHalf, 1, 32) && In(fallbackSubPixMaxHalf, fallbackSubPixMinHalf, 32) &&
                         fallbackMaxCornerMove >= 0.0f && std::isfinite(fallbackMaxCornerMove);
    return binarise && candidates && refine && threshold && pose && schedule && fallbackCandidates && edges && cells &&
           corners;
}

} // namespace trk
