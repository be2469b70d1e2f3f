/*
 * Shared helpers for the tracker benchmarks: they draw marker patterns for ArUco and two AprilTag
 * families, run the peer detectors and ours, and turn their output into Detection records of an id
 * and four pixel corners. Score matches those records against ground truth frame by frame, and
 * Rate and FalsePerFrame derive figures from its counters. Peers owns the OpenCV and AprilTag
 * detector state, and AprilResults must follow RunApril, since it frees the detections it reads.
 * PlayRoundRobin drives contenders' run and results callbacks over all frames: two untimed passes
 * warm up and size a repeat count, then interleaved timed passes record times and scores.
 */
#include "BenchCommon.h"

#include "MarkerCodes.h"
#include "ViewSetup.h"

#include <opencv2/imgproc.hpp>

#include <apriltag/tag16h5.h>
#include <apriltag/tag36h11.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bench {

// Both families are created here and freed in the destructor; Peers registers them with its
// detectors.
AprilFamilies::AprilFamilies() : tag16(tag16h5_create()), tag36(tag36h11_create())
{}

AprilFamilies::~AprilFamilies()
{
    tag16h5_destroy(tag16);
    tag36h11_destroy(tag36);
}

cv::Mat AprilPattern(apriltag_family_t* fam, int id)
{
    image_u8_t* im = apriltag_to_image(fam, id);
    // The library's picture includes the white ring around the black square; keep the square.
    const int off = (fam->total_width - fam->width_at_border) / 2;
    cv::Mat pattern(fam->width_at_border, fam->width_at_border, CV_8UC1);
    for (int y = 0; y < pattern.rows; ++y)
        for (int x = 0; x < pattern.cols; ++x)
            pattern.at<unsigned char>(y, x) = im->buf[(y + off) * im->stride + x + off];
    // The shared library keeps image_u8_destroy to itself; its images are two calloc'd blocks.
    std::free(im->buf);
    std::free(im);
    return pattern;
}

cv::Mat Pattern(Family f, int id, const cv::Ptr<cv::aruco::Dictionary>& dict, const AprilFamilies& april)
{
    switch (f) {
    case Aruco: {
        cv::Mat m;
        // Drawn with one pixel per module plus a one-module border on each side, so a dictionary
        // with markerSize 4 gives a 6x6 image.
        cv::aruco::drawMarker(dict, id, dict->markerSize + 2, m, 1);
        return m;
    }
    case Tag16h5:
        return AprilPattern(april.tag16, id);
    case Tag36h11:
        return AprilPattern(april.tag36, id);
    // Any other family gives an empty Mat.
    default:
        return {};
    }
}

namespace {

// Largest corner distance under the best correspondence of the corners (each family numbers
// its corners its own way), and under our own numbering.
float CornerError(const Detection& d, const Truth& t, float* ordered)
{
    // Tries all four rotations in both directions. The corner index (s + dir*i) mod 4 is kept
    // non-negative by adding 4, so s 0, dir -1, i 1 gives 3. ordered receives the result for s 0,
    // dir 1, where corner i pairs with corner i.
    float best = 1e9f;
    for (int dir : {1, -1})
        for (int s = 0; s < 4; ++s) {
            float worst = 0.0f;
            for (int i = 0; i < 4; ++i)
                worst = std::max(worst, static_cast<float>(cv::norm(d.c[i] - t.c[((s + dir * i) % 4 + 4) % 4])));
            if (dir == 1 && s == 0 && ordered)
                *ordered = worst;
            best = std::min(best, worst);
        }
    return best;
}

} // namespace

// Each detection is compared only with the first unused truth of the same id. It counts as found
// only if its best corner error is under kCornerTolerance, otherwise as a false detection. A truth
// is matched at most once, so a second detection of the same marker counts as false. wrongCorner0
// counts matches whose same-index pairing is worse than the best pairing by over 1e-3.
void Score::Add(const std::vector<Truth>& truth, const std::vector<Detection>& dets)
{
    ++frames;
    inView += static_cast<long>(truth.size());
    std::vector<char> used(truth.size(), 0);
    for (const Detection& d : dets) {
        bool ok = false;
        for (size_t k = 0; k < truth.size(); ++k) {
            if (used[k] || truth[k].id != d.id)
                continue;
            float ordered = 0.0f;
            const float e = CornerError(d, truth[k], &ordered);
            if (e < kCornerTolerance) {
                used[k] = 1;
                ok = true;
                cornerErrors.push_back(e);
                if (d.fallback)
                    fallbackCornerErrors.push_back(e);
                if (ordered > e + 1e-3f)
                    ++wrongCorner0;
            }
            break;
        }
        if (ok) {
            ++found;
        } else {
            ++falseDetections;
            fallbackFalse += d.fallback ? 1 : 0;
        }
    }
}

double Score::Rate() const
{
    // Percent of in-view markers found: 45 of 50 gives 90.0; no markers in view gives 0.
    return inView > 0 ? 100.0 * static_cast<double>(found) / static_cast<double>(inView) : 0.0;
}

double Score::FalsePerFrame() const
{
    return frames > 0 ? static_cast<double>(falseDetections) / static_cast<double>(frames) : 0.0;
}

// Shoelace formula over the four corners in order; the absolute value makes either winding
// positive, so a unit square gives 1.
float PolygonArea(const trk::SPoint2f* c)
{
    float a = 0.0f;
    for (int i = 0; i < 4; ++i)
        a += c[i].x * c[(i + 1) % 4].y - c[(i + 1) % 4].x * c[i].y;
    return std::fabs(a) * 0.5f;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    // nth_element places only the middle element. For an even count the upper middle is returned:
    // {1,2,3,4} gives 3.
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

float MedianF(std::vector<float> v)
{
    if (v.empty())
        return 0.0f;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double fraction)
{
    if (v.empty())
        return 0.0;
    // Nearest-rank percentile: fraction 0.9 of 10 values gives rank 9, index 8; fraction 0 gives
    // index 0.
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(v.size())));
    const size_t k = std::min(v.size() - 1, rank > 0 ? rank - 1 : 0);
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

void OurDetections(const trk::CMarkerDetector& det, int width, int height, std::vector<Detection>& out)
{
    const std::vector<trk::CMarkerMatrix>& markers = det.GetMarkers();
    for (size_t k = 0; k < markers.size(); ++k) {
        Detection r;
        r.id = trk::MarkerNumberOfCode(markers[k].code);
        // Markers past FirstPassCount are marked as fallback detections.
        r.fallback = k >= det.FirstPassCount();
        for (int c = 0; c < 4; ++c)
            r.c[c] = {markers[k].corners[c].x + static_cast<float>(width) * 0.5f,
                      markers[k].corners[c].y + static_cast<float>(height) * 0.5f};
        out.push_back(r);
    }
}

void SetupOurs(trk::CMarkerDetector& det, int width, int height)
{
    trk::SetupLikeView(det, width, height, kFocal);
    det.SetFlipFlags(true, true);
}

Peers::Peers(const cv::Ptr<cv::aruco::Dictionary>& dict)
    : m_dict(dict),
      m_params(cv::aruco::DetectorParameters::create()),
      m_td16(apriltag_detector_create()),
      m_td36(apriltag_detector_create())
{
    apriltag_detector_add_family(m_td16, m_april.tag16);
    apriltag_detector_add_family(m_td36, m_april.tag36);
    // Each AprilTag detector uses one thread.
    m_td16->nthreads = 1;
    m_td36->nthreads = 1;
}

Peers::~Peers()
{
    if (m_aprilDets)
        apriltag_detections_destroy(m_aprilDets);
    apriltag_detector_destroy(m_td16);
    apriltag_detector_destroy(m_td36);
}

void Peers::RunAruco(const cv::Mat& picture)
{
    cv::cvtColor(picture, m_grey, cv::COLOR_BGR2GRAY);
    cv::aruco::detectMarkers(m_grey, m_dict, m_arucoCorners, m_arucoIds, m_params, m_arucoRejected);
}

void Peers::ArucoResults(std::vector<Detection>& out) const
{
    for (size_t k = 0; k < m_arucoIds.size(); ++k) {
        Detection r;
        r.id = m_arucoIds[k];
        for (int c = 0; c < 4; ++c)
            r.c[c] = m_arucoCorners[k][static_cast<size_t>(c)];
        out.push_back(r);
    }
}

void Peers::RunApril(Family family, const cv::Mat& picture)
{
    // Frees the previous frame's detections when AprilResults was not called in between.
    if (m_aprilDets)
        apriltag_detections_destroy(m_aprilDets);
    cv::cvtColor(picture, m_grey, cv::COLOR_BGR2GRAY);
    // Wraps the grey buffer without copying; m_grey is a member, so the buffer outlives the detect
    // call.
    image_u8_t im{m_grey.cols, m_grey.rows, static_cast<int32_t>(m_grey.step[0]), m_grey.data};
    m_aprilDets = apriltag_detector_detect(family == Tag16h5 ? m_td16 : m_td36, &im);
}

void Peers::AprilResults(std::vector<Detection>& out)
{
    for (int k = 0; k < zarray_size(m_aprilDets); ++k) {
        apriltag_detection_t* d = nullptr;
        zarray_get(m_aprilDets, k, &d);
        Detection r;
        r.id = d->id;
        for (int c = 0; c < 4; ++c)
            r.c[c] = {static_cast<float>(d->p[c][0]), static_cast<float>(d->p[c][1])};
        out.push_back(r);
    }
    // Freed after reading, so each RunApril's results can be read only once.
    apriltag_detections_destroy(m_aprilDets);
    m_aprilDets = nullptr;
}

// Runs every contender over all frames in turn. The first untimed pass warms up and scores only
// contender 0 into firstPass. The second measures each pass to pick repeats, so a timed pass lasts
// about minPassMs, clamped to 1 to 40: 5 ms with minPassMs 50 gives 10. Then, for each of the
// passes rounds, the contenders take turns, each repeated that many times. For every call they
// record time, frame, whether fallback ran, and score. before is called before each frame with the
// contender index, frame and timed flag.
void PlayRoundRobin(std::vector<Contender>& cs, const std::vector<std::vector<Truth>>& truth, int passes,
                    double minPassMs, Score* firstPass, const std::function<void(size_t, int, bool)>& before)
{
    const int frames = static_cast<int>(truth.size());
    std::vector<Detection> dets;
    auto onePass = [&](size_t k, bool timed, Score* first) {
        Contender& c = cs[k];
        double total = 0.0;
        for (int i = 0; i < frames; ++i) {
            if (before)
                before(k, i, timed);
            const Clock::time_point t0 = Clock::now();
            c.run(i);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            // Only the run call is timed; collecting results and scoring fall outside it.
            total += ms;
            dets.clear();
            if (c.results)
                c.results(i, dets);
            if (timed) {
                c.times.push_back(ms);
                c.frameOfCall.push_back(i);
                // fallbackRan is optional; a missing callback records 0.
                c.ranInCall.push_back(c.fallbackRan && c.fallbackRan() ? 1 : 0);
                if (c.results)
                    c.score.Add(truth[static_cast<size_t>(i)], dets);
            } else if (first && c.results) {
                first->Add(truth[static_cast<size_t>(i)], dets);
            }
        }
        return total;
    };

    std::vector<int> reps(cs.size(), 1);
    for (size_t k = 0; k < cs.size(); ++k)
        onePass(k, false, k == 0 ? firstPass : nullptr);
    for (size_t k = 0; k < cs.size(); ++k) {
        const double t = onePass(k, false, nullptr);
        // The floor of 1e-3 ms keeps a pass too short to measure from dividing by zero.
        reps[k] = std::clamp(static_cast<int>(std::ceil(minPassMs / std::max(t, 1e-3))), 1, 40);
    }
    for (int p = 0; p < passes; ++p)
        for (size_t k = 0; k < cs.size(); ++k)
            for (int r = 0; r < reps[k]; ++r)
                onePass(k, true, nullptr);
}

} // namespace bench
