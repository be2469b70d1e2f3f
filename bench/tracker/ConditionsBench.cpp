// Camera-like conditions beyond the clean desk: short hand-held clips of one to three markers in
// light falling across the desk with a shadow, far away, steeply tilted, blurred, noisy and
// compressed, and clips of decoys only. Ours alone and with the fallback, side by side
// with the peers, each reading the same scenes printed in its own family.
#include "BenchCommon.h"

#include "SynthScenes.h"

#include <apriltag/tag25h9.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

namespace bench {

namespace {

// Indices into the contender list and into the per-condition score and time arrays; ContenderCount
// sizes both. The first three all read frames[Ours]; ArucoC, Tag16C and Tag36C read their own
// family's pictures.
enum { Classic, WithFallback, EveryFrame, ArucoC, Tag16C, Tag36C, ContenderCount };
constexpr int kWidth = 640, kHeight = 480;
// Each clip gives this many consecutive frames, so a condition plays 16 × 12 = 192 frames, or 4 ×
// 12 = 48 in quick mode.
constexpr int kFramesPerClip = 12;

// One row of the three tables printed per condition.
struct ConditionResult
{
    const char* name = "";
    bool decoysOnly = false;
    // Taken from the Classic contender's score: the markers-in-view column and the frame count of
    // the row.
    long inView = 0, frames = 0;
    std::array<Score, ContenderCount> scores;
    std::array<double, ContenderCount> medianMs{};
    // Timed calls of ours + fallback in which its fallback did or did not run.
    long ranCalls = 0, idleCalls = 0;
    double ranMs = 0, ranP95 = 0, ranClassicMs = 0; // where the fallback ran: with it, and the first pass alone
    double idleMs = 0, idleP95 = 0, idleClassicMs = 0;
};

// Printed squares of families that no contender reads, for the decoy clips.
std::vector<cv::Mat> Strangers(const AprilFamilies&)
{
    std::vector<cv::Mat> out;
    // Two ArUco dictionaries × four ids, plus four tag25h9 patterns below, make twelve decoy
    // squares.
    for (auto name : {cv::aruco::DICT_5X5_100, cv::aruco::DICT_6X6_100}) {
        const cv::Ptr<cv::aruco::Dictionary> d = cv::aruco::getPredefinedDictionary(name);
        for (int id : {3, 17, 42, 77}) {
            cv::Mat m;
            // A side of markerSize + 2 pixels gives one pixel per cell, border included, the same
            // scale Pattern uses for the families the contenders read.
            cv::aruco::drawMarker(d, id, d->markerSize + 2, m, 1);
            out.push_back(m);
        }
    }
    // The family is created only for these four patterns and freed once they are drawn.
    apriltag_family_t* tag25 = tag25h9_create();
    for (int id : {1, 9, 22, 31})
        out.push_back(AprilPattern(tag25, id));
    tag25h9_destroy(tag25);
    return out;
}

ConditionResult RunCondition(const trk::SynthCondition& cond, const Options& opt,
                             const cv::Ptr<cv::aruco::Dictionary>& dict, Peers& peers,
                             const std::vector<cv::Mat>& strangers)
{
    // Quick mode plays 4 clips and 2 timed passes; the full run plays 16 clips and 6 passes.
    const int scenes = opt.quick ? 4 : 16;
    const int passes = opt.quick ? 2 : 6;

    // Patterns for ids 0 to 19 of each peer family; prints[Ours] stays empty because our frames
    // come from clip.Frame(i) without a pattern list.
    std::array<std::vector<cv::Mat>, FamilyCount> prints;
    for (int f = Aruco; f < FamilyCount; ++f)
        for (int id = 0; id < 20; ++id)
            prints[static_cast<size_t>(f)].push_back(Pattern(static_cast<Family>(f), id, dict, peers.Families()));

    // Indexed by Family; within each list, and in truth, frame index = clip × kFramesPerClip +
    // frame in clip, so clip 2, frame 5 is index 29.
    std::array<std::vector<cv::Mat>, FamilyCount> frames;
    std::vector<std::vector<Truth>> truth;
    for (int s = 0; s < scenes; ++s) {
        // One clip yields our frame and every peer's picture of frame i, so all families see the
        // same motion, light and clutter.
        const trk::SynthClip clip(cond, s, kWidth, kHeight, kFocal, strangers);
        for (int i = 0; i < kFramesPerClip; ++i) {
            const trk::SynthFrame ours = clip.Frame(i);
            frames[Ours].push_back(ours.frame); // as the video sources store it
            std::vector<Truth> t;
            for (const trk::SynthTruth& st : ours.truth) {
                // Truth comes only from our rendering; the peers' pictures of the same index are
                // scored against these corners.
                Truth tr{st.marker, {}};
                for (int k = 0; k < 4; ++k)
                    tr.c[k] = {st.corners[k].x, st.corners[k].y};
                t.push_back(tr);
            }
            truth.push_back(t);
            // The peers get Picture(), top row first in blue-green-red, as Peers::RunAruco and
            // RunApril expect.
            for (int f = Aruco; f < FamilyCount; ++f)
                frames[static_cast<size_t>(f)].push_back(clip.Frame(i, &prints[static_cast<size_t>(f)]).Picture());
        }
    }

    // Both of ours set up as the non-mirrored view, playing the clips one after the other as a
    // camera would show them: the threshold and the fallback's schedule carry over.
    trk::CMarkerDetector classic, fallback, everyFrame;
    // Three detectors, each keeping its own threshold and fallback schedule across all the clips,
    // since each contender plays every frame in order.
    SetupOurs(classic, kWidth, kHeight);
    SetupOurs(fallback, kWidth, kHeight);
    fallback.SetFallback(trk::CMarkerDetector::FallbackTracking);
    SetupOurs(everyFrame, kWidth, kHeight);
    everyFrame.SetFallback(trk::CMarkerDetector::FallbackEveryFrame);
    // Returns a reference, so no frame is copied inside the timed call.
    auto picture = [&](Family f, int i) -> const cv::Mat& { return frames[f][static_cast<size_t>(i)]; };

    // Sized by ContenderCount so that the enum values index it directly.
    std::vector<Contender> cs(ContenderCount);
    cs[Classic].name = "ours";
    cs[Classic].run = [&](int i) { classic.ProcessFrame(picture(Ours, i).data); };
    cs[Classic].results = [&](int, std::vector<Detection>& out) { OurDetections(classic, kWidth, kHeight, out); };
    cs[WithFallback].name = "ours + fallback";
    cs[WithFallback].run = [&](int i) { fallback.ProcessFrame(picture(Ours, i).data); };
    cs[WithFallback].results = [&](int, std::vector<Detection>& out) { OurDetections(fallback, kWidth, kHeight, out); };
    // Read after each timed call, and recorded in ranInCall, to split the times below.
    cs[WithFallback].fallbackRan = [&] { return fallback.FallbackRan(); };
    cs[EveryFrame].name = "ours + fallback on every frame";
    cs[EveryFrame].run = [&](int i) { everyFrame.ProcessFrame(picture(Ours, i).data); };
    cs[EveryFrame].results = [&](int, std::vector<Detection>& out) { OurDetections(everyFrame, kWidth, kHeight, out); };
    cs[ArucoC].name = "ArUco";
    cs[ArucoC].run = [&](int i) { peers.RunAruco(picture(Aruco, i)); };
    cs[ArucoC].results = [&](int, std::vector<Detection>& out) { peers.ArucoResults(out); };
    cs[Tag16C].name = "tag16h5";
    cs[Tag16C].run = [&](int i) { peers.RunApril(Tag16h5, picture(Tag16h5, i)); };
    cs[Tag16C].results = [&](int, std::vector<Detection>& out) { peers.AprilResults(out); };
    cs[Tag36C].name = "tag36h11";
    cs[Tag36C].run = [&](int i) { peers.RunApril(Tag36h11, picture(Tag36h11, i)); };
    // Both AprilTag contenders go through the one Peers object, whose AprilResults reads the
    // detections of its last RunApril, so one reader serves both.
    cs[Tag36C].results = cs[Tag16C].results;
    // Each round gives every contender at least about 40 ms of calls, 10 in quick mode; no
    // first-pass score is kept here.
    PlayRoundRobin(cs, truth, passes, opt.quick ? 10.0 : 40.0, nullptr);

    ConditionResult r;
    r.name = cond.name;
    r.decoysOnly = cond.decoysOnly;
    for (size_t k = 0; k < cs.size(); ++k) {
        r.scores[k] = cs[k].score;
        r.medianMs[k] = Median(cs[k].times);
    }
    r.inView = cs[Classic].score.inView;
    r.frames = cs[Classic].score.frames;

    // The first pass's own time per frame, to set beside the fallback's calls on the same frames.
    std::map<int, std::vector<double>> classicTimes;
    for (size_t c = 0; c < cs[Classic].times.size(); ++c)
        classicTimes[cs[Classic].frameOfCall[c]].push_back(cs[Classic].times[c]);
    std::map<int, double> classicMedian;
    for (const auto& [frame, times] : classicTimes)
        classicMedian[frame] = Median(times);
    std::vector<double> ran, ranClassic, idle, idleClassic;
    const Contender& fb = cs[WithFallback];
    for (size_t c = 0; c < fb.times.size(); ++c) {
        // The first pass alone on the very frame of this call, so ran and idle calls are compared
        // on the same frames.
        const double alone = classicMedian[fb.frameOfCall[c]];
        if (fb.ranInCall[c]) {
            ran.push_back(fb.times[c]);
            ranClassic.push_back(alone);
        } else {
            idle.push_back(fb.times[c]);
            idleClassic.push_back(alone);
        }
    }
    // For example, 30 calls with the fallback and 90 without give ranCalls 30 and idleCalls 90, a
    // 25 % share in the third table.
    r.ranCalls = static_cast<long>(ran.size());
    r.idleCalls = static_cast<long>(idle.size());
    r.ranMs = Median(ran);
    r.ranP95 = Percentile(ran, 0.95);
    r.ranClassicMs = Median(ranClassic);
    r.idleMs = Median(idle);
    r.idleP95 = Percentile(idle, 0.95);
    r.idleClassicMs = Median(idleClassic);
    return r;
}

// Decoy clips have no markers to find, so their rate prints as a dash and only the false
// detections per frame count.
void PrintRate(const Score& s, bool decoysOnly)
{
    if (decoysOnly)
        std::printf(" - (%.2f) |", s.FalsePerFrame());
    else
        std::printf(" %.1f (%.2f) |", s.Rate(), s.FalsePerFrame());
}

} // namespace

void RunConditions(const Options& opt, const cv::Ptr<cv::aruco::Dictionary>& dict)
{
    // One Peers object and one set of decoy squares serve every condition.
    Peers peers(dict);
    const std::vector<cv::Mat> strangers = Strangers(peers.Families());
    std::vector<ConditionResult> results;
    for (const trk::SynthCondition& cond : trk::SynthConditions()) {
        results.push_back(RunCondition(cond, opt, dict, peers, strangers));
        const ConditionResult& r = results.back();
        // Progress goes to stderr so that stdout carries only the tables.
        std::fprintf(stderr, "%-28s ours %.1f%%  + fallback %.1f%% (false %ld)  ArUco %.1f%%  36h11 %.1f%%\n", r.name,
                     r.scores[Classic].Rate(), r.scores[WithFallback].Rate(), r.scores[WithFallback].falseDetections,
                     r.scores[ArucoC].Rate(), r.scores[Tag36C].Rate());
    }

    std::printf("\n## Camera-like conditions, with the fallback on and off\n\n");
    std::printf("640 x 480, f = %.0f; per condition %d hand-held clips of %d frames, one to three markers each "
                "over a cluttered desk (decoys only: three to six squares that are nobody's markers), played one "
                "after the other. Detection rate in %%, false detections per frame in brackets.\n\n",
                kFocal, opt.quick ? 4 : 16, kFramesPerClip);
    std::printf("| condition | markers in view | ours | ours + fallback | ... on every frame | ArUco | tag16h5 | "
                "tag36h11 |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    // Only the four counts that Rate and FalsePerFrame use are summed over conditions; corner
    // errors are not merged.
    std::array<Score, ContenderCount> all;
    for (const ConditionResult& r : results) {
        std::printf("| %s | %ld |", r.name, r.inView);
        for (size_t k = 0; k < ContenderCount; ++k) {
            PrintRate(r.scores[k], r.decoysOnly);
            all[k].inView += r.scores[k].inView;
            all[k].found += r.scores[k].found;
            all[k].falseDetections += r.scores[k].falseDetections;
            all[k].frames += r.scores[k].frames;
        }
        std::printf("\n");
    }
    std::printf("| **all** | %ld |", all[Classic].inView);
    for (size_t k = 0; k < ContenderCount; ++k)
        std::printf(" **%.1f** (%.2f) |", all[k].Rate(), all[k].FalsePerFrame());
    std::printf("\n");

    std::printf("\nCorner error: median of the largest corner error per found marker, px; for ours + fallback also "
                "over the markers the fallback found (how many in brackets). False detections: all of ours + "
                "fallback over the run, and of those the ones its fallback found.\n\n");
    std::printf("| condition | ours | ours + fallback | its fallback's markers | ArUco | tag16h5 | tag36h11 | false "
                "detections of ours + fallback / by its fallback |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    long wrong = 0;
    for (const ConditionResult& r : results) {
        // MedianF gives a float; printf's %.2f takes a double.
        const auto med = [](const std::vector<float>& v) { return static_cast<double>(MedianF(v)); };
        std::printf("| %s | %.2f | %.2f | %.2f (%zu) | %.2f | %.2f | %.2f | %ld / %ld |\n", r.name,
                    med(r.scores[Classic].cornerErrors), med(r.scores[WithFallback].cornerErrors),
                    med(r.scores[WithFallback].fallbackCornerErrors),
                    r.scores[WithFallback].fallbackCornerErrors.size(), med(r.scores[ArucoC].cornerErrors),
                    med(r.scores[Tag16C].cornerErrors), med(r.scores[Tag36C].cornerErrors),
                    r.scores[WithFallback].falseDetections, r.scores[WithFallback].fallbackFalse);
        // Summed over our three detectors and all conditions; the peers' counts are not included.
        wrong +=
            r.scores[Classic].wrongCorner0 + r.scores[WithFallback].wrongCorner0 + r.scores[EveryFrame].wrongCorner0;
    }
    std::printf("\nOur markers found with a corner 0 other than the printed corner 0: %ld.\n", wrong);

    std::printf("\nTime per frame, ms. Ours + fallback split by whether the fallback ran in the call, with the "
                "classic pass alone on the same frames beside it (its median over those frames).\n\n");
    std::printf("| condition | fallback ran | ran: + fallback median / 95%% | ran: ours alone | not run: + fallback "
                "median / 95%% | not run: ours alone | on every frame | ArUco | tag16h5 | tag36h11 |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (const ConditionResult& r : results) {
        // Percentage of timed calls of ours + fallback in which the fallback ran; 0 when there
        // were no calls, which avoids dividing by zero.
        const double share =
            r.ranCalls + r.idleCalls > 0 ? 100.0 * static_cast<double>(r.ranCalls) / (r.ranCalls + r.idleCalls) : 0.0;
        std::printf("| %s | %.0f%% | %.3f / %.3f | %.3f | %.3f / %.3f | %.3f | %.3f | %.3f | %.3f | %.3f |\n", r.name,
                    share, r.ranMs, r.ranP95, r.ranClassicMs, r.idleMs, r.idleP95, r.idleClassicMs,
                    r.medianMs[EveryFrame], r.medianMs[ArucoC], r.medianMs[Tag16C], r.medianMs[Tag36C]);
    }
}

} // namespace bench
