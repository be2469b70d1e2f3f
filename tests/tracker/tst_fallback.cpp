// The detector's fallback: what the first pass finds stays exactly as it was; the markers it
// misses in uneven light, far away, steeply tilted or blurred are found, each code once, with
// good corners and corner 0 in place; frames of decoys stay empty; and the schedule of a live
// sequence runs it only where it can pay off.
#include "CellPatch.h"
#include "MarkerCodes.h"
#include "MarkerDetect.h"
#include "MarkerPicture.h"
#include "QuadEdges.h"
#include "SynthScenes.h"
#include "TrackerTestUtil.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

using namespace trk;
using namespace testutil;

namespace {

constexpr int kW = 640, kH = 480;

// How the reported markers of one frame compare with the truth.
struct Tally
{
    int inView = 0, found = 0, falseDetections = 0, twice = 0, wrongCorner0 = 0;
    std::vector<double> fallbackCornerErrors;

    void add(const CMarkerDetector& d, const SynthFrame& f)
    {
        inView += static_cast<int>(f.truth.size());
        std::set<int> codes;
        const std::vector<CMarkerMatrix>& ms = d.GetMarkers();
        for (size_t k = 0; k < ms.size(); ++k) {
            twice += codes.insert(ms[k].code).second ? 0 : 1;
            const SynthTruth* t = nullptr;
            for (const SynthTruth& candidate : f.truth)
                if (candidate.code == ms[k].code)
                    t = &candidate;
            double worst = 1e9;
            if (t) {
                worst = 0.0;
                for (int i = 0; i < 4; ++i)
                    worst = std::max(worst, cv::norm(pictureCorner(ms[k].corners[i], kW, kH) -
                                                     cv::Point2f(t->corners[i].x, t->corners[i].y)));
            }
            // Corners in the marker's own order: a marker turned the wrong way counts as wrong.
            if (worst > 4.0) {
                ++falseDetections;
                continue;
            }
            ++found;
            if (k >= d.FirstPassCount())
                fallbackCornerErrors.push_back(worst);
        }
    }
    double rate() const { return inView ? 100.0 * found / inView : 0.0; }
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

bool sameMarker(const CMarkerMatrix& a, const CMarkerMatrix& b)
{
    // Bit for bit: corners and pose come from the same arithmetic on the same pixels.
    return a.code == b.code && std::memcmp(a.corners, b.corners, sizeof a.corners) == 0 &&
           std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0 &&
           std::memcmp(&a.translation, &b.translation, sizeof a.translation) == 0;
}

// A grey picture of printed cells (8 x 8, true black), each cellPx wide, inside a white margin.
cv::Mat printedCells(const bool black[8][8], int cellPx, int marginPx, int ink = 20, int paper = 235)
{
    const int n = 8 * cellPx + 2 * marginPx;
    cv::Mat img(n, n, CV_8UC1, cv::Scalar(paper));
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (black[r][c])
                img(cv::Rect(marginPx + c * cellPx, marginPx + r * cellPx, cellPx, cellPx)).setTo(ink);
    return img;
}

} // namespace

class TestFallback : public QObject
{
    Q_OBJECT
private slots:
    void offUnlessAskedFor();
    void firstPassUnchanged();
    void conditions_data();
    void conditions();
    void decoyFramesStayEmpty();
    void secondPrintOfACodeIsNotReported();
    void cellPatch_data();
    void cellPatch();
    void sidesMoveOntoEdges();
    void schedule();
    void areaFloorDecidesFarMarkers_data();
    void areaFloorDecidesFarMarkers();
};

void TestFallback::offUnlessAskedFor()
{
    CMarkerDetector bare;
    QCOMPARE(bare.Fallback(), CMarkerDetector::FallbackOff);
    setupView(bare, kW, kH); // the programs' set-up leaves it as it is
    QCOMPARE(bare.Fallback(), CMarkerDetector::FallbackOff);

    // A far marker, well below the programs' minimum area: only the fallback sees it.
    SynthOptions o;
    o.background = SynthOptions::Textured;
    const SynthFrame f = SynthesizeFrame({PoseMarker(4, 3400.0f, 20.0f, 10.0f, 0.0f, 60.0f, 40.0f, o.focal)}, o);
    CMarkerDetector with;
    setupView(with, kW, kH);
    with.SetFallback(CMarkerDetector::FallbackEveryFrame);
    for (int i = 0; i < 3; ++i) {
        bare.ProcessFrame(f.frame.data);
        with.ProcessFrame(f.frame.data);
    }
    QVERIFY(bare.GetMarkers().empty() && !bare.FallbackRan());
    QCOMPARE(with.GetMarkers().size(), size_t(1));
    QCOMPARE(with.GetMarkers()[0].code, kMarkerCodes[4]);
    QCOMPARE(with.FirstPassCount(), size_t(0));
    QVERIFY(with.FallbackRan());
}

void TestFallback::firstPassUnchanged()
{
    // Over clips of every condition: at the same threshold, the markers of the first pass
    // come first and are bit for bit what the detector without the fallback reports; a detector
    // whose fallback was switched off again is the detector without it.
    int compared = 0, withFallbackMarkers = 0;
    for (const SynthCondition& condition : SynthConditions())
        for (int scene = 0; scene < 2; ++scene) {
            const SynthClip clip(condition, scene, kW, kH, 700.0f);
            CMarkerDetector classic, switchedOff, fallback;
            setupView(classic, kW, kH);
            setupView(switchedOff, kW, kH);
            switchedOff.SetFallback(CMarkerDetector::FallbackEveryFrame);
            switchedOff.SetFallback(CMarkerDetector::FallbackOff);
            setupView(fallback, kW, kH);
            fallback.SetFallback(CMarkerDetector::FallbackTracking);
            for (int i = 0; i < 6; ++i) {
                const SynthFrame f = clip.Frame(i);
                classic.SetThreshold(fallback.ImageThreshold());
                switchedOff.SetThreshold(fallback.ImageThreshold());
                classic.ProcessFrame(f.frame.data);
                switchedOff.ProcessFrame(f.frame.data);
                fallback.ProcessFrame(f.frame.data);

                const std::vector<CMarkerMatrix>& a = classic.GetMarkers();
                const std::vector<CMarkerMatrix>& b = fallback.GetMarkers();
                QCOMPARE(switchedOff.GetMarkers().size(), a.size());
                for (size_t k = 0; k < a.size(); ++k)
                    QVERIFY(sameMarker(switchedOff.GetMarkers()[k], a[k]));
                QCOMPARE(fallback.FirstPassCount(), a.size());
                QVERIFY(b.size() >= a.size());
                for (size_t k = 0; k < a.size(); ++k)
                    QVERIFY2(sameMarker(a[k], b[k]), qPrintable(QStringLiteral("%1, scene %2, frame %3, marker %4")
                                                                    .arg(QLatin1String(condition.name))
                                                                    .arg(scene)
                                                                    .arg(i)
                                                                    .arg(k)));
                compared += static_cast<int>(a.size());
                withFallbackMarkers += static_cast<int>(b.size() - a.size());
            }
        }
    // Both kinds of frame were there: some where the fallback added markers, many where it did not.
    QVERIFY2(compared > 100 && withFallbackMarkers > 50,
             qPrintable(QStringLiteral("%1 compared, %2 added").arg(compared).arg(withFallbackMarkers)));
}

void TestFallback::conditions_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<double>("floor"); // % of the markers in view, with the fallback of a live sequence
    for (const SynthCondition& c : SynthConditions()) {
        if (c.decoysOnly)
            continue;
        // Some steep markers are seen almost edge-on (the view's own angle adds to the tilt).
        const double floor = std::strncmp(c.name, "steep", 5) == 0 ? 80.0 : 95.0;
        QTest::newRow(c.name) << QString::fromLatin1(c.name) << floor;
    }
}

void TestFallback::conditions()
{
    QFETCH(QString, condition);
    QFETCH(double, floor);
    const SynthCondition* c = FindSynthCondition(condition.toLatin1().constData());
    QVERIFY(c);
    Tally classicTally, live;
    CMarkerDetector classic, fallback;
    setupView(classic, kW, kH);
    setupView(fallback, kW, kH);
    fallback.SetFallback(CMarkerDetector::FallbackTracking);
    for (int scene = 0; scene < 3; ++scene) {
        const SynthClip clip(*c, scene, kW, kH, 700.0f);
        for (int i = 0; i < 8; ++i) {
            const SynthFrame f = clip.Frame(i);
            classic.ProcessFrame(f.frame.data);
            fallback.ProcessFrame(f.frame.data);
            classicTally.add(classic, f);
            live.add(fallback, f);
        }
    }
    qInfo(
        "%s: %d in view, first pass alone %.1f %%, with the fallback %.1f %%, corner error of its own markers %.2f px "
        "(median of %zu)",
        c->name, live.inView, classicTally.rate(), live.rate(), median(live.fallbackCornerErrors),
        live.fallbackCornerErrors.size());
    QVERIFY2(live.rate() >= floor, qPrintable(QString::number(live.rate())));
    QVERIFY(live.rate() >= classicTally.rate());
    QCOMPARE(live.falseDetections, 0);
    QCOMPARE(live.twice, 0);
    QVERIFY(median(live.fallbackCornerErrors) < 0.5);
}

void TestFallback::decoyFramesStayEmpty()
{
    // Squares printed as ours with codes that are not, other families, outlines, black squares and
    // checkers over clutter, with the fallback on every frame: nothing at all.
    const SynthCondition* c = FindSynthCondition("decoys only");
    QVERIFY(c);
    int decoys = 0;
    for (int scene = 0; scene < 12; ++scene) {
        const SynthClip clip(*c, scene, kW, kH, 700.0f);
        decoys += clip.MarkerCount();
        CMarkerDetector d;
        setupView(d, kW, kH);
        d.SetFallback(CMarkerDetector::FallbackEveryFrame);
        for (int i = 0; i < 3; ++i) {
            d.ProcessFrame(clip.Frame(i).frame.data);
            QVERIFY(d.FallbackRan());
            if (!d.GetMarkers().empty())
                QFAIL(qPrintable(QStringLiteral("scene %1 frame %2: code 0x%3")
                                     .arg(scene)
                                     .arg(i)
                                     .arg(d.GetMarkers()[0].code, 4, 16, QLatin1Char('0'))));
        }
    }
    QVERIFY(decoys >= 12 * 3);
}

void TestFallback::secondPrintOfACodeIsNotReported()
{
    // Marker 5 near (the first pass finds it) and again far away, beside a far marker 7.
    SynthOptions o;
    o.background = SynthOptions::Textured;
    const SynthFrame f = SynthesizeFrame({PoseMarker(5, 700.0f, 10.0f, 0.0f, 0.0f, -120.0f, 0.0f, o.focal),
                                          PoseMarker(5, 3000.0f, 30.0f, 0.0f, 0.0f, 170.0f, -120.0f, o.focal),
                                          PoseMarker(7, 3000.0f, 60.0f, 0.0f, 0.0f, 170.0f, 120.0f, o.focal)},
                                         o);
    CMarkerDetector d;
    setupView(d, kW, kH);
    d.SetFallback(CMarkerDetector::FallbackEveryFrame);
    d.ProcessFrame(f.frame.data);
    d.ProcessFrame(f.frame.data);
    QCOMPARE(d.GetMarkers().size(), size_t(2));
    QCOMPARE(d.FirstPassCount(), size_t(1));
    QCOMPARE(d.GetMarkers()[0].code, kMarkerCodes[5]);
    QCOMPARE(d.GetMarkers()[1].code, kMarkerCodes[7]);
}

void TestFallback::cellPatch_data()
{
    // Light cells in the outer and the inner ring of the two-cell border, counted row by row.
    QTest::addColumn<int>("lightOuter");
    QTest::addColumn<int>("lightInner");
    QTest::addColumn<int>("ink");
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("printed marker") << 0 << 0 << 20 << 235 << true;
    QTest::newRow("dim light") << 0 << 0 << 3 << 22 << true;
    QTest::newRow("a quarter of the border light") << 8 << 4 << 20 << 235 << true;
    QTest::newRow("more than a quarter light") << 9 << 4 << 20 << 235 << false;
    QTest::newRow("a fifth of the inner ring light") << 0 << 4 << 20 << 235 << true;
    QTest::newRow("another family's data in the inner ring") << 0 << 5 << 20 << 235 << false;
    QTest::newRow("one dark border cell") << 28 << 19 << 20 << 235 << false;
    QTest::newRow("too little contrast") << 0 << 0 << 110 << 120 << false;
    QTest::newRow("faint print under bright light") << 0 << 0 << 185 << 235 << false;
    QTest::newRow("uniform") << 0 << 0 << 128 << 128 << false;
}

void TestFallback::cellPatch()
{
    QFETCH(int, lightOuter);
    QFETCH(int, lightInner);
    QFETCH(int, ink);
    QFETCH(int, paper);
    QFETCH(bool, accepted);
    bool black[8][8];
    int outer = 0, inner = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            black[r][c] = MarkerCellIsBlack(kMarkerCodes[9], c, r);
            const int ring = std::min({r, c, 7 - r, 7 - c});
            if ((ring == 0 && outer++ < lightOuter) || (ring == 1 && inner++ < lightInner))
                black[r][c] = false;
        }
    const int cell = 6, margin = 12;
    const cv::Mat grey = printedCells(black, cell, margin, ink, paper);
    const float e = margin + 8 * cell - 0.5f, s = margin - 0.5f;
    const cv::Point2f corners[4] = {{s, s}, {e, s}, {e, e}, {s, e}};
    CellPatchScratch scratch;
    cv::Mat patch;
    QCOMPARE(ReadCellPatch(grey, corners, 8, 2, scratch, patch), accepted);
    if (!accepted)
        return;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            QCOMPARE(patch.at<unsigned char>(r, c), static_cast<unsigned char>(black[r][c] ? 0 : 255));
}

void TestFallback::sidesMoveOntoEdges()
{
    // A tilted black square drawn eight times finer and shrunk, so its edges are anti-aliased
    // as a camera's are; the polygon handed in is up to two pixels off.
    const int k = 8;
    cv::Mat fine(160 * k, 160 * k, CV_8UC1, cv::Scalar(230));
    const cv::Point2f truth[4] = {{40.3f, 50.2f}, {118.6f, 38.9f}, {126.1f, 112.7f}, {47.8f, 121.4f}};
    cv::Point poly[4];
    for (int i = 0; i < 4; ++i)
        poly[i] = cv::Point(cvRound((truth[i].x + 0.5f) * k - 0.5f), cvRound((truth[i].y + 0.5f) * k - 0.5f));
    cv::fillConvexPoly(fine, poly, 4, cv::Scalar(25));
    cv::Mat grey;
    cv::resize(fine, grey, cv::Size(160, 160), 0, 0, cv::INTER_AREA);

    cv::Point2f corners[4] = {truth[0] + cv::Point2f(-1.5f, 1.0f), truth[1] + cv::Point2f(2.0f, -0.5f),
                              truth[2] + cv::Point2f(1.0f, 1.8f), truth[3] + cv::Point2f(-2.0f, -1.0f)};
    QCOMPARE(RefineQuadEdges(grey, corners, 3.0f), EdgeFit::Moved);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(cv::norm(corners[i] - truth[i]) < 0.3,
                 qPrintable(QStringLiteral("corner %1 at %2,%3").arg(i).arg(corners[i].x).arg(corners[i].y)));

    // Blank paper has no edges to move onto: the corners stay.
    const cv::Mat blank(160, 160, CV_8UC1, cv::Scalar(230));
    cv::Point2f kept[4] = {truth[0], truth[1], truth[2], truth[3]};
    QCOMPARE(RefineQuadEdges(blank, kept, 3.0f), EdgeFit::None);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(kept[i], truth[i]);

    // A steep marker's blunt corner: the polygon put its vertex eight pixels along the nearly
    // straight outline. The sides are found, but they cross too far from that vertex to vouch for it.
    const cv::Point2f blunt[4] = {{20.0f, 60.0f}, {80.0f, 70.0f}, {140.0f, 60.0f}, {80.0f, 35.0f}};
    cv::Mat thinFine(100 * k, 160 * k, CV_8UC1, cv::Scalar(230));
    for (int i = 0; i < 4; ++i)
        poly[i] = cv::Point(cvRound((blunt[i].x + 0.5f) * k - 0.5f), cvRound((blunt[i].y + 0.5f) * k - 0.5f));
    cv::fillConvexPoly(thinFine, poly, 4, cv::Scalar(25));
    cv::Mat thin;
    cv::resize(thinFine, thin, cv::Size(160, 100), 0, 0, cv::INTER_AREA);
    cv::Point2f cut[4] = {blunt[0], blunt[1], blunt[2], blunt[3]};
    cut[1] += (blunt[0] - blunt[1]) * static_cast<float>(8.0 / cv::norm(blunt[0] - blunt[1]));
    const cv::Point2f vertex = cut[1];
    QCOMPARE(RefineQuadEdges(thin, cut, 3.0f), EdgeFit::Doubtful);
    QCOMPARE(cut[1], vertex);
}

void TestFallback::schedule()
{
    // Two large markers, then one of them, then none: a live sequence runs the fallback when a
    // marker comes or goes, every second frame while nothing is found, and every 15th frame.
    cv::Mat both(kH, kW, CV_8UC1, cv::Scalar(210)), one, none(kH, kW, CV_8UC1, cv::Scalar(210));
    paste(both, DrawMarker(0, 120, 24), 60, 100);
    one = both.clone();
    paste(both, DrawMarker(1, 120, 24), 380, 160);
    const cv::Mat frames[3] = {frameFromPicture(both), frameFromPicture(one), frameFromPicture(none)};
    enum { Both, One, None };
    struct Step
    {
        int frame;
        bool runs;
        const char* why;
    };
    std::vector<Step> steps = {{Both, true, "first frame: every pass"}};
    for (int i = 1; i < 15; ++i)
        steps.push_back({Both, false, "nothing changed"});
    steps.push_back({Both, true, "15th frame"});
    steps.push_back({One, true, "a marker went"});
    steps.push_back({One, false, "nothing changed"});
    steps.push_back({Both, true, "a marker came"});
    steps.push_back({None, true, "both went"});
    steps.push_back({None, false, "second empty frame"});
    steps.push_back({None, true, "third empty frame"});
    steps.push_back({None, false, "fourth empty frame"});

    CMarkerDetector d;
    setupView(d, kW, kH);
    d.SetFallback(CMarkerDetector::FallbackTracking);
    for (size_t i = 0; i < steps.size(); ++i) {
        d.ProcessFrame(frames[steps[i].frame].data);
        QVERIFY2(d.FallbackRan() == steps[i].runs,
                 qPrintable(QStringLiteral("frame %1 (%2)").arg(i).arg(QLatin1String(steps[i].why))));
        QCOMPARE(d.GetMarkers().size(), size_t(steps[i].frame == Both ? 2 : steps[i].frame == One ? 1 : 0));
    }

    // A new format starts the schedule afresh; on unrelated pictures it runs every time.
    setupView(d, kW, kH);
    d.ProcessFrame(frames[Both].data);
    QVERIFY(d.FallbackRan());
    d.SetFallback(CMarkerDetector::FallbackEveryFrame);
    for (int i = 0; i < 3; ++i) {
        d.ProcessFrame(frames[Both].data);
        QVERIFY(d.FallbackRan());
    }
}

void TestFallback::areaFloorDecidesFarMarkers_data()
{
    QTest::addColumn<float>("floorPercent");
    QTest::addColumn<double>("minRate");
    QTest::addColumn<double>("maxRate");
    // Far markers' black squares cover about 0.15-0.5 % of the frame: the fallback's default floor
    // (0.1 %) takes them all, one at the view's own minimum (0.5 %) as good as none.
    QTest::newRow("default floor") << DetectorParams().fallbackMinAreaPercent << 95.0 << 100.0;
    QTest::newRow("floor at the view's minimum") << 0.5f << 0.0 << 20.0;
}

void TestFallback::areaFloorDecidesFarMarkers()
{
    QFETCH(float, floorPercent);
    QFETCH(double, minRate);
    QFETCH(double, maxRate);
    const SynthCondition* c = FindSynthCondition("far (22-40 px)");
    QVERIFY(c);
    CMarkerDetector d;
    setupView(d, kW, kH);
    d.SetFallback(CMarkerDetector::FallbackEveryFrame);
    DetectorParams p;
    p.fallbackMinAreaPercent = floorPercent;
    QVERIFY(d.SetParams(p));
    Tally tally;
    for (int scene = 0; scene < 3; ++scene) {
        const SynthClip clip(*c, scene, kW, kH, 700.0f);
        for (int i = 0; i < 4; ++i) {
            const SynthFrame f = clip.Frame(i);
            d.ProcessFrame(f.frame.data);
            tally.add(d, f);
        }
    }
    QVERIFY2(tally.rate() >= minRate && tally.rate() <= maxRate, qPrintable(QString::number(tally.rate())));
    QCOMPARE(tally.falseDetections, 0);
}

QTEST_APPLESS_MAIN(TestFallback)
#include "tst_fallback.moc"
