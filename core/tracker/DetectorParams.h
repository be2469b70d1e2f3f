// The tracker's tuning constants in one place: how the frame is binarised, which polygons become
// candidates, how corners are refined and poses fitted, and how the fallback schedules and
// reads its second look. A default-constructed DetectorParams is what the programs run.
//
// Not here: the configuration the programs set through CMarkerDetector's own operations (frame
// format, marker type and size, focal length, threshold, area limits, flip flags, options, codes),
// which changes at run time and keeps its setters.
#pragma once

namespace trk {

struct DetectorParams
{
    // ---- Frame binarisation with the adaptive option (CMarkerDetector::OptAdaptive) ----

    // Side of the neighbourhood whose mean is the local threshold, pixels. Default 161.
    // Odd, at least 3. Wide enough to span a whole marker, so that its cells do not set their own
    // threshold.
    int adaptiveBlockSize = 161;
    // How much darker than its neighbourhood's mean a pixel must be to count as ink, grey levels.
    // Default 15. Any finite value; larger ignores more shading and faint print.
    double adaptiveConstant = 15.0;

    // ---- Candidates of the first pass ----

    // Polygon approximation tolerance as a fraction of the contour's perimeter. Default 0.02.
    // Range (0, 1). Larger accepts rounder corners as quadrilaterals, and more clutter with them.
    double polygonAccuracy = 0.02;

    // ---- Sub-pixel corners of the first pass (CMarkerDetector::OptSubPixel) ----

    // Search window of the corner refinement, pixels; an even value is raised to the next odd
    // one, and anything below 3 becomes 3. Default 5. Range 1..64.
    int subPixWindow = 5;
    // Refinement steps per corner; there is no convergence test. Default 50. Range 1..1000.
    // Fewer is faster, and the corners end farther from the edges' crossing.
    int subPixIterations = 50;

    // ---- Automatic threshold (CMarkerDetector::OptAutoThreshold) ----

    // After a frame without markers the next threshold is a random draw from
    // randomThresholdMin .. randomThresholdMin + randomThresholdSpan. Defaults 10 and 240.
    // Both at least 0, their sum at most 255.
    int randomThresholdMin = 10;
    int randomThresholdSpan = 240;

    // ---- Pose (CMarkerDetector::OptPose) ----

    // Levenberg-Marquardt steps after the closed-form pose, per marker and frame. Default 3.
    // Range 0..100; 0 keeps the closed form.
    int poseIterations = 3;

    // ---- Fallback: when it runs (CMarkerDetector::SetFallback) ----

    // Every fallbackPeriod frames all of its passes run, for markers never seen; every
    // fallbackBusyPeriod frames while it found a marker the first pass missed within the last
    // fallbackBusyFrames frames. Defaults 15, 3 and 30. Periods at least 1, the busy one a divisor
    // of the other (one frame counter serves both); busy frames at least 0.
    int fallbackPeriod = 15;
    int fallbackBusyPeriod = 3;
    int fallbackBusyFrames = 30;

    // ---- Fallback: its candidates ----

    // Area floor of its candidates, percent of the frame; the configured minimum applies when
    // that is lower. Default 0.1. Range (0, 100). Lower finds farther markers among more clutter.
    float fallbackMinAreaPercent = 0.1f;
    // Polygon tolerance as a fraction of the perimeter, and its floor in pixels (halved on the
    // half-size frame): small contours are ragged. Defaults 0.02 and 3. Fraction in (0, 1),
    // floor at least 0.
    double fallbackPolygonAccuracy = 0.02;
    double fallbackMinTolerance = 3.0;
    // Local threshold over the half-size frame: block side (odd, at least 3) and how much darker
    // than its surroundings ink must be (finite). Defaults 81 and 15.
    int fallbackLocalBlock = 81;
    double fallbackLocalConstant = 15.0;

    // ---- Fallback: sides onto the edges, before its cells are read ----

    // How far each side may move onto an edge: the shortest side divided by edgeReachDivisor,
    // clamped to edgeReachMin..edgeReachMax pixels. Defaults 5, 1.5 and 3. Divisor above 0,
    // 0 < minimum <= maximum <= 30.
    float edgeReachDivisor = 5.0f;
    float edgeReachMin = 1.5f;
    float edgeReachMax = 3.0f;
    // Edge points sampled along each side, spread over all of it but edgeSideMargin at each end.
    // Defaults 9 and 0.15. Samples 3..64, margin in [0, 0.5).
    int edgeSamplesPerSide = 9;
    float edgeSideMargin = 0.15f;
    // Step of the profile across a side, pixels (default 0.5, range (0, 1]), and the weakest rise
    // over one pixel taken for an edge, grey levels (default 4, at least 0).
    float edgeStep = 0.5f;
    float edgeMinRise = 4.0f;
    // An edge point farther than this from the first fitted line is dropped, pixels. Default 1.
    // Above 0.
    float edgeOutlier = 1.0f;
    // Fitted sides that cross farther than edgeCornerSlack x the reach from their corner make the
    // fit doubtful and the candidate is not read. Default 2. Above 0.
    double edgeCornerSlack = 2.0;

    // ---- Fallback: reading its cells ----

    // Warp pixels per cell side, and pixels left out at each side of a cell (its edges blur into
    // the neighbours). Defaults 6 and 1. Sub-pixels 1..32, inset at least 0 and 2 x inset below
    // the sub-pixels.
    int cellSubPixels = 6;
    int cellInset = 1;
    // Rejects a candidate when more than 1 in cellBorderLightDivisor of its border cells is light,
    // or more than 1 in cellInnerLightDivisor of the border's innermost ring. Defaults 4 and 5.
    // Both at least 1; larger is stricter.
    int cellBorderLightDivisor = 4;
    int cellInnerLightDivisor = 5;
    // Least contrast between the light and dark cells' means: in grey levels (default 12, at
    // least 0) and as a fraction of the light cells' mean (default 0.3, range [0, 1]).
    float cellMinContrast = 12.0f;
    float cellMinRelContrast = 0.3f;

    // ---- Fallback: its corners ----

    // Sub-pixel window of the fallback's markers: about one cell, clamped to
    // fallbackSubPixMinHalf..fallbackSubPixMaxHalf (half-width, pixels). Defaults 2 and 5.
    // 1 <= minimum <= maximum <= 32.
    int fallbackSubPixMinHalf = 2;
    int fallbackSubPixMaxHalf = 5;
    // A refined corner that moved farther than this stays where the fitted sides put it, pixels.
    // Default 1. At least 0.
    float fallbackMaxCornerMove = 1.0f;

    // True when every field lies in its range.
    bool IsValid() const;
};

} // namespace trk
