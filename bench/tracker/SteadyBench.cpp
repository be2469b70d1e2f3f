// Steady markers: jitter at rest, lag in motion and error against the truth of the detector's own
// poses and of MarkerTracks' (corners steadied, the default; the pose steadied; the pose without
// the turn gate), on the synthesised clips of known motion; and what steadying costs per frame,
// timed side by side with the detector.
#include "BenchCommon.h"

#include "MarkerCodes.h"
#include "MarkerTracks.h"
#include "PoseEstimate.h"
#include "SynthSequences.h"
#include "ViewSetup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

// One way of showing the marker. steady picks whether MarkerTracks runs at all, filter picks what
// it smooths, and gate picks whether the turn gate keeps its default angle or is set to 0.
struct Variant
{
    const char* name;
    bool steady;
    trk::TrackParams::Filter filter;
    bool gate;
};

// The first entry must be the raw one: RunSteady keeps the result of the entry that does not
// steady as the baseline for the ratio columns of each clip.
const Variant kVariants[] = {
    {"raw (detector)", false, trk::TrackParams::FilterOff, false},
    {"**corners** (default)", true, trk::TrackParams::FilterCorners, true},
    {"pose", true, trk::TrackParams::FilterPose, true},
    {"pose, no gate", true, trk::TrackParams::FilterPose, false},
    {"corners, no gate", true, trk::TrackParams::FilterCorners, false},
};

// Statistics of one variant over one clip; the timing vectors hold one entry per processed frame
// and grow over repeated passes.
struct Result
{
    int frames = 0, shown = 0, held = 0;
    double centreJitter = 0.0, rotationJitter = 0.0, maxJump = 0.0, depthSd = 0.0;
    int offBy8 = 0; // frames whose rotation is more than 8 degrees from the truth
    double rotationError = 0.0, lagMs = 0.0;
    double settleMs = -1.0; // after the motion stops, until the shown centre stays within 0.5 px of the truth
    std::vector<double> detectMs, steadyMs;
};

// Pixel position of a camera-space translation, projected with the benchmark focal length kFocal.
trk::SPoint2f Centre(const trk::CVector3& t)
{
    return trk::ProjectPoint(t, kFocal);
}

// Runs a fresh detector, and fresh tracks, over every frame and records what is shown of marker
// number 3. It then scores the shown poses against the sequence's true poses.
Result Run(const trk::SynthSequence& seq, const std::vector<trk::SynthFrame>& frames, const Variant& v)
{
    std::srand(1); // the automatic threshold's draws as in a fresh program
    trk::CMarkerDetector det;
    SetupOurs(det, seq.Options().width, seq.Options().height);
    det.SetFallback(trk::CMarkerDetector::FallbackTracking);
    trk::MarkerTracks tracks;
    trk::TrackParams params;
    params.filter = v.filter;
    // Variants named without the gate set gateDegrees to 0; the others keep the TrackParams
    // default.
    params.gateDegrees = v.gate ? params.gateDegrees : 0.0f;
    tracks.SetParams(params);

    struct Shown
    {
        bool present = false;
        trk::CQuaternion q;
        trk::CVector3 t;
    };
    std::vector<Shown> shown;
    Result r;
    // t0 to t1 times the detector and t1 to t2 the steadying; for the raw variant the second
    // interval is empty but is still recorded.
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto t0 = Clock::now();
        det.ProcessFrame(frames[i].frame.data);
        const auto t1 = Clock::now();
        if (v.steady)
            tracks.Update(det, trk::SynthSequence::Time(static_cast<int>(i)));
        const auto t2 = Clock::now();
        r.detectMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        r.steadyMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        Shown s;
        if (v.steady) {
            // Only the marker whose code numbers as 3 is scored; if several match, the last one in
            // the list is kept.
            for (const trk::SteadyMarker& m : tracks.Markers())
                if (trk::MarkerNumberOfCode(m.marker.code) == 3) {
                    s = {true, m.marker.rotation, m.marker.translation};
                    r.held += m.held ? 1 : 0;
                }
        } else {
            for (const trk::CMarkerMatrix& m : det.GetMarkers())
                if (trk::MarkerNumberOfCode(m.code) == 3)
                    s = {true, m.rotation, m.translation};
        }
        shown.push_back(s);
    }

    // Sums for the root mean squares and the depth variance; still and moving count the frames
    // behind each average.
    double c2 = 0.0, r2 = 0.0, lag = 0.0, depth = 0.0, depth2 = 0.0;
    int still = 0, moving = 0, depthN = 0;
    // lastMoving starts far below zero, so a clip that never moves counts every frame as at rest
    // from the start.
    int lastMoving = -1000, settledFrom = -1;
    const int calm = static_cast<int>(trk::SynthSequence::kFps); // frames after a motion that are not "at rest"
    r.frames = seq.FrameCount();
    for (int i = 0; i < seq.FrameCount(); ++i) {
        // Frames without the marker add to nothing, and they neither reset nor advance the settle
        // tracking.
        if (!shown[i].present)
            continue;
        ++r.shown;
        const trk::SynthMarker truth = seq.Pose(i);
        const float off = trk::RotationDistanceDeg(shown[i].q, truth.rotation);
        r.rotationError += off;
        r.offBy8 += off > 8.0f ? 1 : 0;
        // Frame 0 has no previous true pose, so it only adds to the rotation error.
        if (i == 0)
            continue;
        const trk::SynthMarker before = seq.Pose(i - 1);
        const trk::SPoint2f a = Centre(before.translation), b = Centre(truth.translation);
        const double vx = b.x - a.x, vy = b.y - a.y, step = std::hypot(vx, vy);
        const trk::SPoint2f c = Centre(shown[i].t);
        // The true centre moving more than 0.1 px in a frame counts as motion.
        if (step > 0.1) {
            // The shown centre's offset behind the truth along the motion direction, in px,
            // divided by the step per frame gives frames, and dividing by kFps gives seconds. For
            // example, trailing 8 px at 4 px a frame is 2 frames, about 66.7 ms at 30 fps.
            lag += ((b.x - c.x) * vx + (b.y - c.y) * vy) / step / (step * trk::SynthSequence::kFps);
            ++moving;
            lastMoving = i;
            settledFrom = -1;
            continue;
        }
        // settledFrom marks the first frame of the latest stretch within 0.5 px, and any farther
        // frame clears it. So if the last still frame is off the truth, it stays -1 and the table
        // prints never.
        if (lastMoving >= 0 && std::hypot(c.x - b.x, c.y - b.y) > 0.5)
            settledFrom = -1;
        else if (settledFrom < 0)
            settledFrom = i;
        // At rest means more than calm frames after the last motion, with the marker also shown in
        // the previous frame, since jitter is a frame-to-frame difference.
        if (i - lastMoving > calm && shown[i - 1].present) {
            const trk::SPoint2f p = Centre(shown[i - 1].t);
            c2 += std::pow(c.x - p.x, 2.0) + std::pow(c.y - p.y, 2.0);
            const double jump = trk::RotationDistanceDeg(shown[i - 1].q, shown[i].q);
            r2 += jump * jump;
            r.maxJump = std::max(r.maxJump, jump);
            depth += shown[i].t[2];
            depth2 += static_cast<double>(shown[i].t[2]) * shown[i].t[2];
            ++depthN;
            ++still;
        }
    }
    r.centreJitter = std::sqrt(c2 / std::max(1, still));
    r.rotationJitter = std::sqrt(r2 / std::max(1, still));
    const double mean = depth / std::max(1, depthN);
    // Population variance, computed as the mean of squares minus the square of the mean and
    // clamped at zero against rounding.
    r.depthSd = std::sqrt(std::max(0.0, depth2 / std::max(1, depthN) - mean * mean));
    r.rotationError /= std::max(1, r.shown);
    // Mean lag in seconds over the moving frames, converted to ms.
    r.lagMs = moving ? 1000.0 * lag / moving : 0.0;
    if (moving && settledFrom >= 0)
        r.settleMs = 1000.0 * (settledFrom - lastMoving) / trk::SynthSequence::kFps;
    return r;
}

} // namespace

void RunSteady(const Options& opt)
{
    std::printf("\n## Steady markers\n\n");
    std::printf(
        "One marker in the synthesised clips of known motion (`SynthSequence`, 640 x 480, f = %.0f, 30 fps, "
        "textured desk, fresh sensor noise per frame), tracked as the programs track a camera (fallback "
        "on), then shown raw or through `MarkerTracks`. Jitter = root mean square of the frame-to-frame "
        "motion while the marker is truly still (not counting the second after a motion): of its projected centre (px) "
        "and of its rotation "
        "(degrees); max jump = the largest frame-to-frame rotation at rest; depth sd = standard "
        "deviation of its distance at rest; > 8° = frames whose rotation is more than 8 degrees from the "
        "truth; lag = how far the shown centre trails the true one along the motion, as time, averaged "
        "over the second of motion (300 mm/s across, 90°/s turning); settles = from the stop until the shown centre "
        "stays within 0.5 px of the true one.\n\n",
        kFocal);
    std::printf("| clip | shown | centre jitter px | ratio | rotation jitter ° | ratio | max jump ° | depth sd mm | "
                "> 8° | mean rotation error ° | lag ms | settles ms |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    // Extra passes only re-time the steady variants; their statistics come from the first pass
    // alone.
    const int passes = opt.quick ? 1 : 5;
    std::vector<double> detectAll, steadyAll;
    for (const trk::SynthSequence::Kind kind : {trk::SynthSequence::StillNear, trk::SynthSequence::StillFar,
                                                trk::SynthSequence::Moving, trk::SynthSequence::MovingFar}) {
        const trk::SynthSequence seq(kind, 640, 480, kFocal);
        std::vector<trk::SynthFrame> frames;
        for (int i = 0; i < seq.FrameCount(); ++i)
            frames.push_back(seq.Frame(i));
        // The first variant of each clip fills raw, which feeds the ratio columns; a raw jitter of
        // zero prints a ratio of 0.
        Result raw;
        for (const Variant& v : kVariants) {
            Result r = Run(seq, frames, v);
            // The cost, side by side with the detector in the same loop, over a few passes.
            for (int p = 1; p < passes && v.steady; ++p) {
                const Result again = Run(seq, frames, v);
                r.detectMs.insert(r.detectMs.end(), again.detectMs.begin(), again.detectMs.end());
                r.steadyMs.insert(r.steadyMs.end(), again.steadyMs.begin(), again.steadyMs.end());
            }
            if (!v.steady)
                raw = r;
            // Only the default variant's timings, pooled over all four clips, feed the cost line.
            if (v.steady && v.filter == trk::TrackParams::FilterCorners && v.gate) {
                detectAll.insert(detectAll.end(), r.detectMs.begin(), r.detectMs.end());
                steadyAll.insert(steadyAll.end(), r.steadyMs.begin(), r.steadyMs.end());
            }
            const bool moves = kind == trk::SynthSequence::Moving || kind == trk::SynthSequence::MovingFar;
            char lag[32] = "", settle[32] = "";
            // Lag and settle are left blank for the still clips.
            if (moves) {
                std::snprintf(lag, sizeof lag, "%.1f", r.lagMs);
                if (r.settleMs >= 0.0)
                    std::snprintf(settle, sizeof settle, "%.0f", r.settleMs);
                else
                    std::snprintf(settle, sizeof settle, "never");
            }
            std::printf("| %s, %s | %d/%d | %.4f | %.2f | %.3f | %.2f | %.2f | %.2f | %d | %.2f | %s | %s |\n",
                        trk::SynthSequence::Name(kind), v.name, r.shown, r.frames, r.centreJitter,
                        raw.centreJitter > 0 ? r.centreJitter / raw.centreJitter : 0.0, r.rotationJitter,
                        raw.rotationJitter > 0 ? r.rotationJitter / raw.rotationJitter : 0.0, r.maxJump, r.depthSd,
                        r.offBy8, r.rotationError, lag, settle);
            std::fflush(stdout);
        }
    }
    // detectAll and steadyAll were appended together, so index i pairs both timings of one frame;
    // frames whose detector time reads 0 are skipped.
    std::vector<double> ratio;
    for (size_t i = 0; i < detectAll.size(); ++i)
        if (detectAll[i] > 0.0)
            ratio.push_back(steadyAll[i] / detectAll[i]);
    // Timings are in ms, so the steadying median and percentile are scaled by 1000 to µs.
    std::printf("\nCost of steadying one marker (corners, the default), timed in the same loop as the detector over "
                "%zu frames: median %.2f µs a frame against the detector's %.3f ms, a median ratio of %.4f "
                "(90th percentile %.2f µs).\n",
                steadyAll.size(), 1000.0 * Median(steadyAll), Median(detectAll), Median(ratio),
                1000.0 * Percentile(steadyAll, 0.9));
}

} // namespace bench
