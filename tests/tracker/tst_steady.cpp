// Steady markers: the adaptive low-pass, the turn gate and the hold, on synthesised clips whose
// poses are known, tracked by the detector set up as the programs' view.
#include "MarkerTracks.h"
#include "PoseEstimate.h"
#include "SynthSequences.h"
#include "TrackerTestUtil.h"

#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <map>
#include <functional>

using namespace trk;
using namespace testutil;

Q_DECLARE_METATYPE(trk::SynthSequence::Kind)
Q_DECLARE_METATYPE(trk::TrackParams::Filter)

namespace {

constexpr float kFocal = 700.0f;
constexpr int kMarker = 3;

// What was reported of the sequence's marker in one frame.
struct Shown
{
    bool present = false;
    bool held = false;
    int framesMissing = 0;
    CMarkerMatrix marker;
};

// The frames of each kind, made once for the whole test.
const std::vector<SynthFrame>& Frames(SynthSequence::Kind kind, int coverFrames = -1)
{
    static std::map<std::pair<int, int>, std::vector<SynthFrame>> cache;
    std::vector<SynthFrame>& frames = cache[{kind, coverFrames}];
    if (frames.empty()) {
        SynthSequence seq(kind, 640, 480, kFocal);
        if (coverFrames >= 0)
            seq.SetCover(30, coverFrames);
        for (int i = 0; i < seq.FrameCount(); ++i)
            frames.push_back(seq.Frame(i));
    }
    return frames;
}

// Tracks the frames as a view does; `tracks` null reports the detector's own markers.
std::vector<Shown> Track(const std::vector<SynthFrame>& frames, MarkerTracks* tracks)
{
    // The automatic threshold draws from the C library's generator after a frame without markers:
    // every run starts it where a fresh program does.
    std::srand(1);
    CMarkerDetector d;
    setupView(d, 640, 480, kFocal);
    d.SetFallback(CMarkerDetector::FallbackTracking);
    std::vector<Shown> out;
    for (size_t i = 0; i < frames.size(); ++i) {
        d.ProcessFrame(frames[i].frame.data);
        Shown s;
        if (tracks) {
            tracks->Update(d, SynthSequence::Time(static_cast<int>(i)));
            for (const SteadyMarker& m : tracks->Markers())
                if (MarkerNumberOfCode(m.marker.code) == kMarker)
                    s = {true, m.held, m.framesMissing, m.marker};
        } else {
            for (const CMarkerMatrix& m : d.GetMarkers())
                if (MarkerNumberOfCode(m.code) == kMarker)
                    s = {true, false, 0, m};
        }
        out.push_back(s);
    }
    return out;
}

SPoint2f Centre(const CVector3& t)
{
    return ProjectPoint(t, kFocal);
}

// Root mean square of the frame-to-frame motion at rest: of the marker's projected centre in
// pixels, and of its rotation in degrees.
struct Jitter
{
    double centre = 0.0, rotation = 0.0;
};

Jitter RestJitter(const SynthSequence& seq, const std::vector<Shown>& shown)
{
    double c2 = 0.0, r2 = 0.0;
    int n = 0;
    for (int i = 1; i < seq.FrameCount(); ++i) {
        const SynthMarker a = seq.Pose(i - 1), b = seq.Pose(i);
        const bool still = (a.translation - b.translation).Length() < 1e-3f;
        if (!still || !shown[i].present || !shown[i - 1].present)
            continue;
        const SPoint2f p = Centre(shown[i - 1].marker.translation), q = Centre(shown[i].marker.translation);
        c2 += std::pow(q.x - p.x, 2.0) + std::pow(q.y - p.y, 2.0);
        r2 += std::pow(RotationDistanceDeg(shown[i - 1].marker.rotation, shown[i].marker.rotation), 2.0);
        ++n;
    }
    return {std::sqrt(c2 / std::max(1, n)), std::sqrt(r2 / std::max(1, n))};
}

} // namespace

class TestSteady : public QObject
{
    Q_OBJECT
private slots:
    void stillMarkerSteadied_data();
    void stillMarkerSteadied();
    void movingMarkerLagsLittle_data();
    void movingMarkerLagsLittle();
    void coveredMarkerHeld_data();
    void coveredMarkerHeld();
    void mirrorPoseHeldBack_data();
    void mirrorPoseHeldBack();
    void confirmedTurnShown();
    void paramsOutOfRangeRefused();
    void slerpTakesShorterWay();
};

void TestSteady::stillMarkerSteadied_data()
{
    QTest::addColumn<SynthSequence::Kind>("kind");
    QTest::addColumn<TrackParams::Filter>("filter");
    QTest::addColumn<double>("factor"); // steadied jitter at most raw / factor
    QTest::newRow("near, corners") << SynthSequence::StillNear << TrackParams::FilterCorners << 3.0;
    QTest::newRow("far, corners") << SynthSequence::StillFar << TrackParams::FilterCorners << 4.0;
    QTest::newRow("far, pose") << SynthSequence::StillFar << TrackParams::FilterPose << 4.0;
}

void TestSteady::stillMarkerSteadied()
{
    QFETCH(SynthSequence::Kind, kind);
    QFETCH(TrackParams::Filter, filter);
    QFETCH(double, factor);
    const SynthSequence seq(kind, 640, 480, kFocal);
    const std::vector<SynthFrame>& frames = Frames(kind);
    MarkerTracks tracks;
    TrackParams params;
    params.filter = filter;
    QVERIFY(tracks.SetParams(params));
    const std::vector<Shown> raw = Track(frames, nullptr), steady = Track(frames, &tracks);

    const Jitter r = RestJitter(seq, raw), s = RestJitter(seq, steady);
    qInfo("centre %.4f -> %.4f px, rotation %.3f -> %.3f deg", r.centre, s.centre, r.rotation, s.rotation);
    QVERIFY(r.centre > 0.0 && r.rotation > 0.0);
    QVERIFY2(s.centre <= r.centre / factor, qPrintable(QString::number(s.centre)));
    QVERIFY2(s.rotation <= r.rotation / factor, qPrintable(QString::number(s.rotation)));
    // Steadier, not elsewhere: every frame shown, and as close to the truth as the raw poses on average.
    double rawError = 0.0, steadyError = 0.0;
    for (int i = 0; i < seq.FrameCount(); ++i) {
        QVERIFY(steady[i].present && !steady[i].held);
        const SynthMarker truth = seq.Pose(i);
        if (raw[i].present)
            rawError += RotationDistanceDeg(raw[i].marker.rotation, truth.rotation);
        steadyError += RotationDistanceDeg(steady[i].marker.rotation, truth.rotation);
        QVERIFY2(RotationDistanceDeg(steady[i].marker.rotation, truth.rotation) < 4.0f, qPrintable(QString::number(i)));
    }
    QVERIFY(steadyError <= rawError * 1.1);
}

void TestSteady::movingMarkerLagsLittle_data()
{
    QTest::addColumn<SynthSequence::Kind>("kind");
    QTest::newRow("near") << SynthSequence::Moving;
    QTest::newRow("far") << SynthSequence::MovingFar;
}

void TestSteady::movingMarkerLagsLittle()
{
    QFETCH(SynthSequence::Kind, kind);
    const SynthSequence seq(kind, 640, 480, kFocal);
    MarkerTracks tracks;
    const std::vector<Shown> steady = Track(Frames(kind), &tracks);
    // While it moves, how far the shown centre trails the true one along the motion, as time.
    double lagSum = 0.0;
    int moving = 0;
    for (int i = 1; i < seq.FrameCount(); ++i) {
        const SPoint2f a = Centre(seq.Pose(i - 1).translation), b = Centre(seq.Pose(i).translation);
        const double vx = b.x - a.x, vy = b.y - a.y, step = std::hypot(vx, vy);
        if (step < 0.1)
            continue;
        QVERIFY2(steady[i].present && !steady[i].held, qPrintable(QString::number(i)));
        const SPoint2f c = Centre(steady[i].marker.translation);
        const double behind = ((b.x - c.x) * vx + (b.y - c.y) * vy) / step;
        lagSum += behind / (step * SynthSequence::kFps);
        ++moving;
        // Turning 3 degrees a frame, the shown rotation keeps up within a few frames' turn.
        QVERIFY2(RotationDistanceDeg(steady[i].marker.rotation, seq.Pose(i).rotation) < 8.0f,
                 qPrintable(QString::number(i)));
    }
    QCOMPARE(moving, 30);
    const double lagMs = 1000.0 * lagSum / moving;
    qInfo("lag %.1f ms", lagMs);
    QVERIFY2(lagMs <= 50.0, qPrintable(QString::number(lagMs)));
    // Half a second after it stopped, it stands where it truly is.
    const int settled = static_cast<int>(3.5 * SynthSequence::kFps);
    const SPoint2f shown = Centre(steady[settled].marker.translation), truth = Centre(seq.Pose(settled).translation);
    QVERIFY(std::hypot(shown.x - truth.x, shown.y - truth.y) < 1.0);
}

void TestSteady::coveredMarkerHeld_data()
{
    QTest::addColumn<int>("coverFrames");
    QTest::addColumn<int>("holdFrames");
    QTest::newRow("3 covered, hold 5") << 3 << 5;
    QTest::newRow("10 covered, hold 5") << 10 << 5;
    QTest::newRow("3 covered, hold 0") << 3 << 0;
}

void TestSteady::coveredMarkerHeld()
{
    QFETCH(int, coverFrames);
    QFETCH(int, holdFrames);
    const std::vector<SynthFrame>& frames = Frames(SynthSequence::Covered, coverFrames);
    const std::vector<Shown> raw = Track(frames, nullptr);
    MarkerTracks tracks;
    TrackParams params;
    params.holdFrames = holdFrames;
    QVERIFY(tracks.SetParams(params));
    const std::vector<Shown> steady = Track(frames, &tracks);

    const int first = 30, end = 30 + coverFrames;
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        const bool covered = i >= first && i < end;
        QCOMPARE(raw[i].present, !covered); // the hand does hide it from the detector
        if (!covered) {
            QVERIFY2(steady[i].present && !steady[i].held, qPrintable(QString::number(i)));
            continue;
        }
        const int missing = i - first + 1;
        const bool held = missing <= holdFrames;
        QCOMPARE(steady[i].present, held);
        if (!held)
            continue;
        QVERIFY(steady[i].held);
        QCOMPARE(steady[i].framesMissing, missing);
        // Kept exactly where it was last shown.
        const CMarkerMatrix& last = steady[first - 1].marker;
        QCOMPARE(steady[i].marker.code, last.code);
        QCOMPARE(RotationDistanceDeg(steady[i].marker.rotation, last.rotation), 0.0f);
        QCOMPARE((steady[i].marker.translation - last.translation).Length(), 0.0f);
        for (int k = 0; k < 4; ++k)
            QCOMPARE(steady[i].marker.corners[k].x, last.corners[k].x);
    }
    // Back after the hand: where it truly is, at once.
    const SPoint2f back = Centre(steady[end].marker.translation), raws = Centre(raw[end].marker.translation);
    QVERIFY(std::hypot(back.x - raws.x, back.y - raws.y) < 0.5);
}

namespace {

// Centred corners of a marker in pose `m`, as the detector leaves them, with a little noise.
CMarkerMatrix Seen(const SynthMarker& m, cv::RNG& rng, float noise)
{
    CMarkerMatrix out;
    out.code = kMarkerCodes[kMarker];
    const float h = kMarkerSide * 0.5f;
    const float model[4][2] = {{-h, h}, {-h, -h}, {h, -h}, {h, h}};
    for (int i = 0; i < 4; ++i) {
        const SPoint2f p =
            ProjectPoint(m.rotation.Rotate(CVector3(model[i][0], model[i][1], 0.0f)) + m.translation, kFocal);
        out.corners[i] = {p.x + static_cast<float>(rng.gaussian(noise)), p.y + static_cast<float>(rng.gaussian(noise))};
    }
    EstimatePose(out, kMarkerSide, kFocal, 3);
    return out;
}

// A far marker nearly head-on, and its mirror pose: tilted the other way, which a small marker's
// corners hardly tell apart.
SynthMarker FarPose(float tiltSign)
{
    return PoseMarker(kMarker, 2700.0f, 15.0f, 9.0f * tiltSign, 5.0f * tiltSign, 0.0f, 0.0f, kFocal);
}

} // namespace

void TestSteady::mirrorPoseHeldBack_data()
{
    QTest::addColumn<TrackParams::Filter>("filter");
    QTest::newRow("corners") << TrackParams::FilterCorners;
    QTest::newRow("pose") << TrackParams::FilterPose;
}

void TestSteady::mirrorPoseHeldBack()
{
    QFETCH(TrackParams::Filter, filter);
    const SynthMarker pose = FarPose(1.0f), mirror = FarPose(-1.0f);
    MarkerTracks tracks;
    TrackParams params;
    params.filter = filter;
    QVERIFY(tracks.SetParams(params));
    cv::RNG rng(5);
    const int flip = 20;
    for (int i = 0; i < 40; ++i) {
        const CMarkerMatrix seen = Seen(i == flip ? mirror : pose, rng, 0.05f);
        if (i == flip)
            QVERIFY(RotationDistanceDeg(seen.rotation, pose.rotation) > 12.0f); // the raw pose does flip
        tracks.Update({seen}, SynthSequence::Time(i), kMarkerSide, kFocal);
        QCOMPARE(tracks.Markers().size(), size_t(1));
        const SteadyMarker& s = tracks.Markers()[0];
        QVERIFY2(RotationDistanceDeg(s.marker.rotation, pose.rotation) < 2.0f, qPrintable(QString::number(i)));
    }
}

void TestSteady::confirmedTurnShown()
{
    // A turn of 20 degrees from one frame to the next that stays: shown from the second frame on.
    const SynthMarker before = PoseMarker(kMarker, 900.0f, 15.0f, 10.0f, 0.0f, 0.0f, 0.0f, kFocal);
    const SynthMarker after = PoseMarker(kMarker, 900.0f, 35.0f, 10.0f, 0.0f, 0.0f, 0.0f, kFocal);
    MarkerTracks tracks;
    TrackParams params;
    params.filter = TrackParams::FilterPose;
    QVERIFY(tracks.SetParams(params));
    cv::RNG rng(9);
    for (int i = 0; i < 12; ++i) {
        tracks.Update({Seen(i < 10 ? before : after, rng, 0.02f)}, SynthSequence::Time(i), kMarkerSide, kFocal);
        const SteadyMarker& s = tracks.Markers()[0];
        if (i == 10) {
            QVERIFY(s.gated);
            QVERIFY(RotationDistanceDeg(s.marker.rotation, before.rotation) < 1.0f);
        } else if (i == 11) {
            QVERIFY(!s.gated);
            QVERIFY(RotationDistanceDeg(s.marker.rotation, after.rotation) < 1.0f);
        }
    }
}

void TestSteady::paramsOutOfRangeRefused()
{
    const std::vector<std::function<void(TrackParams&)>> bad = {
        [](TrackParams& p) { p.minCutoff = 0.0; },
        [](TrackParams& p) { p.minCutoff = std::nan(""); },
        [](TrackParams& p) { p.beta = -1.0; },
        [](TrackParams& p) { p.speedCutoff = 0.0; },
        [](TrackParams& p) { p.gateDegrees = 0.5f; },
        [](TrackParams& p) { p.gateDegrees = 91.0f; },
        [](TrackParams& p) { p.holdFrames = -1; },
        [](TrackParams& p) { p.nominalInterval = 0.0; },
        [](TrackParams& p) { p.filter = static_cast<TrackParams::Filter>(7); },
    };
    MarkerTracks tracks;
    TrackParams kept;
    kept.holdFrames = 9;
    QVERIFY(tracks.SetParams(kept));
    for (const auto& spoil : bad) {
        TrackParams p;
        spoil(p);
        QVERIFY(!p.IsValid());
        QVERIFY(!tracks.SetParams(p));
        QCOMPARE(tracks.Params().holdFrames, 9);
    }
    TrackParams gateOff;
    gateOff.gateDegrees = 0.0f;
    QVERIFY(tracks.SetParams(gateOff));
}

void TestSteady::slerpTakesShorterWay()
{
    const CQuaternion a = AxisAngle({0, 0, 1}, 0.0f), b = AxisAngle({0, 0, 1}, 1.0f);
    const CQuaternion minusB(-b.X(), -b.Y(), -b.Z(), -b.W());
    for (const CQuaternion& target : {b, minusB}) {
        QVERIFY(RotationDistanceDeg(Slerp(a, target, 0.0f), a) < 0.01f);
        QVERIFY(RotationDistanceDeg(Slerp(a, target, 1.0f), b) < 0.01f);
        // Halfway is half the angle, not the long way round.
        QVERIFY(std::fabs(RotationDistanceDeg(Slerp(a, target, 0.5f), a) - 28.6479f) < 0.05f);
    }
}

QTEST_GUILESS_MAIN(TestSteady)
#include "tst_steady.moc"
