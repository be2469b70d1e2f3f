// The tracker on the clean desk of the programs' set-up: one to twenty markers at or above the
// configured minimum area, under blur, noise and uneven light, at 640 x 480 and 1280 x 720; time
// per frame against the peers and against the floor of our own pipeline.
#include "BenchCommon.h"

#include "FrameSynth.h"
#include "PoseEstimate.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace bench {

namespace {

// ---------------------------------------------------------------------------------------------
// Scenes

struct Condition
{
    const char* name;
    float blur, noise, gradient;
};
const Condition kConditions[] = {
    {"clean", 0.0f, 0.0f, 0.0f},
    {"blurred", 1.5f, 0.0f, 0.0f},
    {"noisy", 0.0f, 10.0f, 0.0f},
    {"uneven light", 0.0f, 0.0f, 0.6f},
    {"strong uneven light", 0.0f, 0.0f, 0.85f},
};

// Picture position of a point of a marker's plane.
cv::Point2f Project(const trk::SynthMarker& m, float x, float y, int width, int height)
{
    const trk::SPoint2f s =
        trk::ProjectPoint(m.rotation.ToMatrix() * trk::CVector3(x, y, 0.0f) + m.translation, kFocal);
    return {s.x + static_cast<float>(width) * 0.5f, s.y + static_cast<float>(height) * 0.5f};
}

// n markers (ids 0..n-1) on a grid of cells over the frame, each at its own distance, spin and
// tilt, its whole printed sheet (quiet zone included) inside its cell, so that no marker hides
// another. The black square stays above the tracker's configured minimum area (0.5 % of the
// frame), so every marker is one that the tracker is set up to see.
std::vector<trk::SynthMarker> PlaceMarkers(int n, int width, int height, cv::RNG& rng)
{
    const int cols = n == 1 ? 1 : n <= 6 ? 3 : 5;
    const int rows = (n + cols - 1) / cols;
    const float cw = static_cast<float>(width) / static_cast<float>(cols);
    const float ch = static_cast<float>(height) / static_cast<float>(rows);
    const float h = 135.0f * 0.5f;
    const float q = h * 1.5f; // black square plus a quiet zone of two of its eight cells
    const float minArea = static_cast<float>(width * height) * 0.005f * 1.2f;
    std::vector<trk::SynthMarker> out;
    for (int i = 0; i < n; ++i) {
        const float x0 = static_cast<float>(i % cols) * cw, y0 = static_cast<float>(i / cols) * ch;
        // The smallest sheet whose black square keeps the minimum area under a tilt, and the largest
        // that fits the cell.
        const float smallest = std::sqrt(minArea) * 1.1f * q / h;
        const float largest = std::min(cw, ch) * 0.85f;
        for (int attempt = 0;; ++attempt) {
            // Placements that do not fit make way, step by step, for one at the cell's centre
            // that always does: head-on, unturned, at the smallest size.
            const float freedom = std::max(0.0f, 1.0f - static_cast<float>(attempt) / 200.0f);
            const float footprint = rng.uniform(smallest, smallest + (largest - smallest) * freedom + 1e-3f);
            const float d = kFocal * 2.0f * q / footprint;
            const float u = x0 + (0.5f + rng.uniform(-0.2f, 0.2f) * freedom) * cw - static_cast<float>(width) * 0.5f;
            const float v = y0 + (0.5f + rng.uniform(-0.2f, 0.2f) * freedom) * ch - static_cast<float>(height) * 0.5f;
            const float tilt = 25.0f * freedom;
            const trk::SynthMarker m =
                trk::PoseMarker(i, d, rng.uniform(0.0f, 360.0f) * freedom, rng.uniform(-tilt, tilt),
                                rng.uniform(-tilt, tilt), u, v, kFocal);
            bool inside = true;
            trk::SPoint2f black[4];
            const float sx[4] = {-1, -1, 1, 1}, sy[4] = {1, -1, -1, 1};
            for (int k = 0; k < 4; ++k) {
                const cv::Point2f p = Project(m, sx[k] * q, sy[k] * q, width, height);
                inside = inside && p.x >= x0 + 1 && p.x <= x0 + cw - 2 && p.y >= y0 + 1 && p.y <= y0 + ch - 2;
                const cv::Point2f b = Project(m, sx[k] * h, sy[k] * h, width, height);
                black[k] = {b.x, b.y};
            }
            if (inside && PolygonArea(black) >= minArea) {
                out.push_back(m);
                break;
            }
        }
    }
    return out;
}

// Scene i of a row: where its markers are, and how the desk, blur, noise and light look. Every
// family is drawn from the same two.
std::vector<trk::SynthMarker> ScenePlacement(int width, int height, int n, int i)
{
    cv::RNG rng(static_cast<uint64_t>(1000003u * static_cast<unsigned>(width) + 7919u * static_cast<unsigned>(n) +
                                      static_cast<unsigned>(i)));
    return PlaceMarkers(n, width, height, rng);
}

trk::SynthOptions SceneOptions(int width, int height, int n, const Condition& cond, int i)
{
    trk::SynthOptions o;
    o.width = width;
    o.height = height;
    o.focal = kFocal;
    o.background = trk::SynthOptions::Textured;
    o.blurSigma = cond.blur;
    o.noiseSigma = cond.noise;
    o.gradient = cond.gradient;
    o.seed = static_cast<unsigned>(17 + i + 100 * n + width);
    return o;
}

struct ScenarioResult
{
    int width, height, markers;
    const char* condition;
    double ms[7];
    double rate[7];
    double fpf[7];
    float cornerMedian[7];
    double fallbackRanShare; // of the calls of ours + fallback
    double firstPassRate;
    long wrongCorner0;
    double meanThreshold;
};

ScenarioResult RunScenario(int width, int height, int n, const Condition& cond, const Options& opt,
                           const cv::Ptr<cv::aruco::Dictionary>& dict, const AprilFamilies& april)
{
    const int F = opt.quick ? 3 : 8;
    const int passes = opt.quick ? 2 : 8;

    // The same scenes for every family: placements, background, blur, noise and light.
    std::vector<std::vector<Truth>> truth(static_cast<size_t>(F));
    std::array<std::vector<cv::Mat>, FamilyCount> frames;
    for (int i = 0; i < F; ++i) {
        const std::vector<trk::SynthMarker> placed = ScenePlacement(width, height, n, i);
        const trk::SynthOptions o = SceneOptions(width, height, n, cond, i);
        for (int f = 0; f < FamilyCount; ++f) {
            std::vector<trk::SynthMarker> ms = placed;
            for (trk::SynthMarker& m : ms)
                m.pattern = Pattern(static_cast<Family>(f), m.marker, dict, april);
            trk::SynthFrame s = trk::SynthesizeFrame(ms, o);
            if (f == Ours) {
                frames[f].push_back(s.frame); // the tracker takes the frame as the video source stores it
                for (const trk::SynthTruth& t : s.truth) {
                    Truth tr{t.marker, {}};
                    for (int k = 0; k < 4; ++k)
                        tr.c[k] = {t.corners[k].x, t.corners[k].y};
                    truth[static_cast<size_t>(i)].push_back(tr);
                }
            } else {
                frames[f].push_back(s.Picture()); // the peers read the picture the right way up
            }
        }
    }

    // Our tracker, set up as the non-mirrored view; its threshold carries over from frame to frame.
    trk::CMarkerDetector det;
    SetupOurs(det, width, height);
    // The same without sub-pixel refinement, to show what the refinement costs.
    trk::CMarkerDetector coarse;
    SetupOurs(coarse, width, height);
    coarse.DisableOption(trk::CMarkerDetector::OptSubPixel);
    // The same with the fallback, as the programs run it.
    trk::CMarkerDetector withFallback;
    SetupOurs(withFallback, width, height);
    withFallback.SetFallback(trk::CMarkerDetector::FallbackTracking);
    std::vector<int> usedThreshold(static_cast<size_t>(F), 120);
    double thresholdSum = 0.0;
    long thresholdCount = 0;

    // The floor: the whole-frame stages of our pipeline alone, at the threshold ours used.
    trk::CMarkerDetector floorDetector;
    SetupOurs(floorDetector, width, height);

    Peers peers(dict);
    auto picture = [&](Family f, int i) -> const cv::Mat& { return frames[f][static_cast<size_t>(i)]; };
    auto ours = [&](trk::CMarkerDetector& d) {
        return [&d, width, height](int, std::vector<Detection>& out) { OurDetections(d, width, height, out); };
    };

    std::vector<Contender> cs(7);
    cs[0].name = "ours";
    cs[0].run = [&](int i) { det.ProcessFrame(picture(Ours, i).data); };
    cs[0].results = ours(det);
    cs[1].name = "floor";
    cs[1].run = [&](int i) {
        floorDetector.SetThreshold(usedThreshold[static_cast<size_t>(i)]);
        floorDetector.FindFrameContours(picture(Ours, i).data);
    };
    cs[2].name = "ArUco";
    cs[2].run = [&](int i) { peers.RunAruco(picture(Aruco, i)); };
    cs[2].results = [&](int, std::vector<Detection>& out) { peers.ArucoResults(out); };
    cs[3].name = "tag16h5";
    cs[3].run = [&](int i) { peers.RunApril(Tag16h5, picture(Tag16h5, i)); };
    cs[3].results = [&](int, std::vector<Detection>& out) { peers.AprilResults(out); };
    cs[4].name = "tag36h11";
    cs[4].run = [&](int i) { peers.RunApril(Tag36h11, picture(Tag36h11, i)); };
    cs[4].results = cs[3].results;
    cs[5].name = "ours without sub-pixel";
    cs[5].run = [&](int i) { coarse.ProcessFrame(picture(Ours, i).data); };
    cs[5].results = ours(coarse);
    cs[6].name = "ours + fallback";
    cs[6].run = [&](int i) { withFallback.ProcessFrame(picture(Ours, i).data); };
    cs[6].results = ours(withFallback);
    cs[6].fallbackRan = [&] { return withFallback.FallbackRan(); };

    Score firstPass;
    PlayRoundRobin(cs, truth, passes, opt.quick ? 10.0 : 40.0, &firstPass, [&](size_t k, int i, bool timed) {
        if (k != 0)
            return;
        usedThreshold[static_cast<size_t>(i)] = det.ImageThreshold();
        if (timed) {
            thresholdSum += usedThreshold[static_cast<size_t>(i)];
            ++thresholdCount;
        }
    });

    ScenarioResult res{};
    res.width = width;
    res.height = height;
    res.markers = n;
    res.condition = cond.name;
    for (size_t k = 0; k < cs.size(); ++k) {
        res.ms[k] = Median(cs[k].times);
        res.rate[k] = cs[k].score.Rate();
        res.fpf[k] = cs[k].score.FalsePerFrame();
        res.cornerMedian[k] = MedianF(cs[k].score.cornerErrors);
    }
    res.firstPassRate = firstPass.Rate();
    res.fallbackRanShare =
        cs[6].ranInCall.empty()
            ? 0.0
            : 100.0 * static_cast<double>(std::count(cs[6].ranInCall.begin(), cs[6].ranInCall.end(), 1)) /
                  static_cast<double>(cs[6].ranInCall.size());
    res.wrongCorner0 = cs[0].score.wrongCorner0 + cs[6].score.wrongCorner0;
    res.meanThreshold = thresholdCount > 0 ? thresholdSum / static_cast<double>(thresholdCount) : 0.0;
    return res;
}

} // namespace

bool WriteCleanDeskScenes(const std::string& dir, int width, int height, int n, int count)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    for (int i = 0; i < count; ++i) {
        const trk::SynthFrame s = trk::SynthesizeFrame(ScenePlacement(width, height, n, i),
                                                       SceneOptions(width, height, n, kConditions[0], i));
        const std::string file = dir + "/desk-" + std::to_string(width) + "x" + std::to_string(height) + "-" +
                                 std::to_string(n) + "-markers-" + std::to_string(i) + ".png";
        if (!cv::imwrite(file, s.Picture()))
            return false;
        std::printf("%s\n", file.c_str());
    }
    return true;
}

void RunSpeed(const Options& opt, const cv::Ptr<cv::aruco::Dictionary>& dict)
{
    AprilFamilies april;
    std::vector<ScenarioResult> results;
    const int sizes[][2] = {{640, 480}, {1280, 720}};
    const int counts[] = {1, 5, 20};
    for (const auto& sz : sizes)
        for (int n : counts)
            for (const Condition& cond : kConditions) {
                results.push_back(RunScenario(sz[0], sz[1], n, cond, opt, dict, april));
                const ScenarioResult& r = results.back();
                std::fprintf(stderr,
                             "%dx%d %2d %-12s ours %.3f ms (%.0f%%)  floor %.3f  ArUco %.3f (%.0f%%)  16h5 %.3f "
                             "(%.0f%%)  36h11 %.3f (%.0f%%)\n",
                             r.width, r.height, r.markers, r.condition, r.ms[0], r.rate[0], r.ms[1], r.ms[2], r.rate[2],
                             r.ms[3], r.rate[3], r.ms[4], r.rate[4]);
            }

    std::printf("\n## Time per frame (median, ms) and ratios, side by side in this run\n\n");
    std::printf("| frame | markers | condition | ours | floor | ours / floor | ArUco | ArUco / ours | tag16h5 | "
                "tag16h5 / ours | "
                "tag36h11 | tag36h11 / ours |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const ScenarioResult& r : results)
        std::printf("| %dx%d | %d | %s | %.3f | %.3f | %.2f | %.3f | %.1f | %.3f | %.1f | %.3f | %.1f |\n", r.width,
                    r.height, r.markers, r.condition, r.ms[0], r.ms[1], r.ms[0] / r.ms[1], r.ms[2], r.ms[2] / r.ms[0],
                    r.ms[3], r.ms[3] / r.ms[0], r.ms[4], r.ms[4] / r.ms[0]);

    std::printf("\n## Detection rate (%% of markers in view found with the right id and corners within %.0f px)\n\n",
                static_cast<double>(kCornerTolerance));
    std::printf("In brackets: false detections per frame (a wrong id, an id found twice, or corners off). "
                "Ours 1st pass: a fresh detector's first pass over the scenes (threshold 120 to start). "
                "Corner error: median of the largest corner error per found marker, px.\n\n");
    std::printf(
        "| frame | markers | condition | ours 1st pass | ours | ArUco | tag16h5 | tag36h11 | our mean threshold | "
        "corner err ours / ArUco / 36h11 |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (const ScenarioResult& r : results)
        std::printf("| %dx%d | %d | %s | %.0f | %.1f (%.2f) | %.1f (%.2f) | %.1f (%.2f) | %.1f (%.2f) | %.0f | %.2f / "
                    "%.2f / %.2f |\n",
                    r.width, r.height, r.markers, r.condition, r.firstPassRate, r.rate[0], r.fpf[0], r.rate[2],
                    r.fpf[2], r.rate[3], r.fpf[3], r.rate[4], r.fpf[4], r.meanThreshold,
                    static_cast<double>(r.cornerMedian[0]), static_cast<double>(r.cornerMedian[2]),
                    static_cast<double>(r.cornerMedian[4]));
    std::printf("\n## Where our time goes (median ms, same run)\n\n");
    std::printf("Ours + fallback: the detector as the programs run it, its fallback on for a live sequence "
                "(the scenes play as one); fallback ran = share of its calls in which the fallback ran.\n\n");
    std::printf("| frame | markers | condition | floor | ours without sub-pixel | ours | found without sub-pixel | "
                "corner err without | ours + fallback | + fallback / ours | fallback ran | found with fallback |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const ScenarioResult& r : results)
        std::printf("| %dx%d | %d | %s | %.3f | %.3f | %.3f | %.1f | %.2f | %.3f | %.2f | %.0f%% | %.1f (%.2f) |\n",
                    r.width, r.height, r.markers, r.condition, r.ms[1], r.ms[5], r.ms[0], r.rate[5],
                    static_cast<double>(r.cornerMedian[5]), r.ms[6], r.ms[6] / r.ms[0], r.fallbackRanShare, r.rate[6],
                    r.fpf[6]);
    long wrong = 0;
    for (const ScenarioResult& r : results)
        wrong += r.wrongCorner0;
    std::printf("\nOur markers found with a corner 0 other than the printed corner 0: %ld.\n", wrong);
}

} // namespace bench
