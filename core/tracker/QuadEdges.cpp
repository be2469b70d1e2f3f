#include "QuadEdges.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace trk {

namespace {

constexpr int kMaxProfile = 128; // profile samples across a side

struct Line
{
    cv::Point2f p; // a point on it
    cv::Point2f d; // unit direction
};

// Bilinear grey value, clamped to the image.
float Sample(const cv::Mat& g, float x, float y)
{
    x = std::clamp(x, 0.0f, static_cast<float>(g.cols - 1));
    y = std::clamp(y, 0.0f, static_cast<float>(g.rows - 1));
    const int x0 = std::max(0, std::min(static_cast<int>(x), g.cols - 2));
    const int y0 = std::max(0, std::min(static_cast<int>(y), g.rows - 2));
    const int x1 = std::min(x0 + 1, g.cols - 1), y1 = std::min(y0 + 1, g.rows - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const unsigned char* r0 = g.ptr<unsigned char>(y0);
    const unsigned char* r1 = g.ptr<unsigned char>(y1);
    const float top = static_cast<float>(r0[x0]) + (static_cast<float>(r0[x1]) - static_cast<float>(r0[x0])) * fx;
    const float bottom = static_cast<float>(r1[x0]) + (static_cast<float>(r1[x1]) - static_cast<float>(r1[x0])) * fx;
    return top + (bottom - top) * fy;
}

// Least-squares line through the points.
Line FitLine(const std::vector<cv::Point2f>& pts)
{
    cv::Point2f mean(0.0f, 0.0f);
    for (const cv::Point2f& p : pts)
        mean += p;
    mean *= 1.0f / static_cast<float>(pts.size());
    float sxx = 0.0f, sxy = 0.0f, syy = 0.0f;
    for (const cv::Point2f& p : pts) {
        const cv::Point2f q = p - mean;
        sxx += q.x * q.x;
        sxy += q.x * q.y;
        syy += q.y * q.y;
    }
    const float angle = 0.5f * std::atan2(2.0f * sxy, sxx - syy);
    return {mean, {std::cos(angle), std::sin(angle)}};
}

bool Intersect(const Line& a, const Line& b, cv::Point2f& out)
{
    const float den = a.d.x * b.d.y - a.d.y * b.d.x;
    if (std::fabs(den) < 1e-4f)
        return false;
    const cv::Point2f w = b.p - a.p;
    const float t = (w.x * b.d.y - w.y * b.d.x) / den;
    out = a.p + a.d * t;
    return true;
}

// Where the grey value rises fastest going outwards across the side at p (normal n, unit), as
// an offset along n within +-reach, sampled every `step` pixels; false when no rise reaches
// minRise over one pixel.
bool EdgeOffset(const cv::Mat& grey, cv::Point2f p, cv::Point2f n, float reach, float step, float minRise,
                float& offset)
{
    const int steps = static_cast<int>(2.0f * reach / step) + 1;
    const int span = static_cast<int>(1.0f / step); // one pixel in steps
    float profile[kMaxProfile];
    if (steps + 2 * span > kMaxProfile)
        return false;
    for (int j = 0; j < steps + 2 * span; ++j) {
        const cv::Point2f q = p + n * (-reach + static_cast<float>(j - span) * step);
        profile[j] = Sample(grey, q.x, q.y);
    }
    int best = -1;
    float bestRise = minRise;
    for (int j = 0; j < steps; ++j) {
        const float rise = profile[j + 2 * span] - profile[j]; // over one pixel, centred on step j
        if (rise > bestRise) {
            bestRise = rise;
            best = j;
        }
    }
    if (best < 0)
        return false;
    // The edge is the centre of the rise around the steepest step (a blurred edge rises over
    // more than a pixel, and the steepest one-pixel rise is then any step of a plateau).
    float weight = 0.0f, sum = 0.0f;
    for (int j = std::max(0, best - 2 * span); j <= std::min(steps - 1, best + 2 * span); ++j) {
        const float slope = std::max(0.0f, profile[j + span + 1] - profile[j + span - 1]);
        weight += slope;
        sum += slope * static_cast<float>(j);
    }
    offset = -reach + (weight > 0.0f ? sum / weight : static_cast<float>(best)) * step;
    return true;
}

} // namespace

EdgeFit RefineQuadEdges(const cv::Mat& grey, cv::Point2f corners[4], float reach, const DetectorParams& params)
{
    // Edge points along a side, all of it but a margin at each end; a point that noise moved off
    // the side is dropped by the line fit.
    const int samples = params.edgeSamplesPerSide;
    const float margin = params.edgeSideMargin;
    if (grey.empty() || grey.type() != CV_8UC1 || reach <= 0.0f || samples < 2 || !(params.edgeStep > 0.0f))
        return EdgeFit::None;
    cv::Point2f centre(0.0f, 0.0f);
    for (int i = 0; i < 4; ++i)
        centre += corners[i] * 0.25f;

    Line sides[4];
    bool moved = false;
    std::vector<cv::Point2f> pts;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2f a = corners[i], b = corners[(i + 1) % 4];
        const float length = static_cast<float>(cv::norm(b - a));
        if (length < 1.0f)
            return EdgeFit::None;
        const cv::Point2f d = (b - a) * (1.0f / length);
        cv::Point2f n(-d.y, d.x);
        if (n.dot((a + b) * 0.5f - centre) < 0.0f)
            n = -n; // outwards: ink inside, paper outside
        pts.clear();
        for (int k = 0; k < samples; ++k) {
            const float t = margin + (1.0f - 2.0f * margin) * static_cast<float>(k) / static_cast<float>(samples - 1);
            const cv::Point2f p = a + (b - a) * t;
            float offset = 0.0f;
            if (EdgeOffset(grey, p, n, reach, params.edgeStep, params.edgeMinRise, offset))
                pts.push_back(p + n * offset);
        }
        sides[i] = {a, d};
        if (pts.size() < 3)
            continue;
        Line fit = FitLine(pts);
        // Once more without the points off the line (a code cell or clutter touching the side).
        std::vector<cv::Point2f> kept;
        for (const cv::Point2f& p : pts) {
            const cv::Point2f q = p - fit.p;
            if (std::fabs(q.x * fit.d.y - q.y * fit.d.x) <= params.edgeOutlier)
                kept.push_back(p);
        }
        if (kept.size() < 3)
            continue;
        if (kept.size() < pts.size())
            fit = FitLine(kept);
        sides[i] = fit;
        moved = true;
    }
    if (!moved)
        return EdgeFit::None;

    cv::Point2f refined[4];
    EdgeFit fit = EdgeFit::Moved;
    for (int i = 0; i < 4; ++i) {
        // Corner i is where the side ending at it meets the side starting at it.
        if (!Intersect(sides[(i + 3) % 4], sides[i], refined[i]) ||
            cv::norm(refined[i] - corners[i]) > params.edgeCornerSlack * static_cast<double>(reach)) {
            refined[i] = corners[i];
            fit = EdgeFit::Doubtful;
        }
    }
    std::copy(refined, refined + 4, corners);
    return fit;
}

} // namespace trk
