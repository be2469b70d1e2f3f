// The detector: configuration rules, detection over real pictures of the printed markers,
// decoys, the area bounds, one report per code, the automatic threshold, the tuning constants'
// ranges and the stage timings.
#include "MarkerCodes.h"
#include "MarkerDetect.h"
#include "TrackerTestUtil.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>

using namespace trk;
using namespace testutil;

// Each slot builds its own CMarkerDetector. The pictures are drawn with DrawMarker or by hand and
// pasted on plain grey, so every expected code, corner and area is known in advance.
class TestDetector : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void areaLimits_data();
    void areaLimits();
    void threshold_data();
    void threshold();
    void optionsAndFormat();
    void printedMarkerInEveryTurn_data();
    void printedMarkerInEveryTurn();
    void greyInputDetectsToo();
    void decoysAreRejected();
    void areaBoundsAreInclusive();
    void codeReportedOncePerFrame();
    void nothingWithoutCodesOrFormat();
    void randomThresholdSequence();
    void thresholdSettlesOnMarkerBrightness();
    void paramsOutOfRangeAreRefused();
    void stageTimes_data();
    void stageTimes();
};

void TestDetector::construction()
{
    // These are the values a detector holds before any setter is called. The other slots change
    // only what they set explicitly or through setupView.
    CMarkerDetector d;
    QCOMPARE(d.FormatMode(), CMarkerDetector::FormatNone);
    QCOMPARE(d.ImageThreshold(), 130);
    QCOMPARE(d.MinArea(), 0.1f);
    QCOMPARE(d.MaxArea(), 99.0f);
    QCOMPARE(d.FocalLength(), 770.0f);
    QVERIFY(d.IsOptionEnabled(CMarkerDetector::OptSubPixel) && !d.IsOptionEnabled(CMarkerDetector::OptAutoThreshold) &&
            d.IsOptionEnabled(CMarkerDetector::OptPose) && !d.IsOptionEnabled(CMarkerDetector::OptAdaptive));
    QCOMPARE(d.PatchImage(MarkMatrix).rows, 6);
    QCOMPARE(d.PatchImage(MarkImage).rows, 16);
    QCOMPARE(d.BorderOffset(MarkImage), 0);

    // Changing the marker size with a 4-cell code also resizes the matrix patch, from 6 to 8 rows,
    // and sets its border offset to 2.
    d.SetMarkerSize(135.0f, true, 4);
    QCOMPARE(d.PatchImage(MarkMatrix).rows, 8);
    QCOMPARE(d.BorderOffset(MarkMatrix), 2);
    QCOMPARE(d.MarkerSize(), 135.0f);
}

void TestDetector::areaLimits_data()
{
    // A NaN must not pass through. A NaN minimum falls to the floor of 0.0001, and a NaN maximum
    // rises to the ceiling of 99.9999.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::addColumn<float>("minIn");
    QTest::addColumn<float>("maxIn");
    QTest::addColumn<float>("minOut");
    QTest::addColumn<float>("maxOut");
    // Each row pairs the requested limits with the stored ones. Values are clamped into 0.0001 to
    // 99.9999, and a zero minimum is raised to 0.0001. A maximum below the minimum is raised to
    // it: 50 and 10 give 50 and 50, and 150 and 10 both end at 99.9999.
    QTest::newRow("view's own") << 0.5f << 95.0f << 0.5f << 95.0f;
    QTest::newRow("max below min") << 50.0f << 10.0f << 50.0f << 50.0f;
    QTest::newRow("both out of range") << -1.0f << 200.0f << 0.0001f << 99.9999f;
    QTest::newRow("zero min") << 0.0f << 1.0f << 0.0001f << 1.0f;
    QTest::newRow("min over the top") << 150.0f << 10.0f << 99.9999f << 99.9999f;
    QTest::newRow("NaN min") << nan << 20.0f << 0.0001f << 20.0f;
    QTest::newRow("NaN max") << 2.0f << nan << 2.0f << 99.9999f;
}

void TestDetector::areaLimits()
{
    QFETCH(float, minIn);
    QFETCH(float, maxIn);
    QFETCH(float, minOut);
    QFETCH(float, maxOut);
    CMarkerDetector d;
    d.SetAreaLimits(minIn, maxIn);
    QCOMPARE(d.MinArea(), minOut);
    QCOMPARE(d.MaxArea(), maxOut);
}

void TestDetector::threshold_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    // 0 and 255 are the inclusive ends. Any value outside is ignored and the default 130 stays, as
    // both the image and the patch threshold.
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("255") << 255 << 255;
    QTest::newRow("256 ignored") << 256 << 130;
    QTest::newRow("100000 ignored") << 100000 << 130;
    QTest::newRow("negative ignored") << -1 << 130;
}

void TestDetector::threshold()
{
    QFETCH(int, value);
    QFETCH(int, stored);
    CMarkerDetector d;
    d.SetThreshold(value);
    QCOMPARE(d.ImageThreshold(), stored);
    QCOMPARE(d.PatchThreshold(), stored);
}

void TestDetector::optionsAndFormat()
{
    CMarkerDetector d;
    d.EnableOption(CMarkerDetector::OptAdaptive);
    QVERIFY(d.IsAdaptive() && d.IsOptionEnabled(CMarkerDetector::OptAdaptive));
    d.DisableOption(CMarkerDetector::OptAdaptive);
    QVERIFY(!d.IsAdaptive());
    // Option numbers outside the defined ones, 4 and -1 here, are ignored without changing any
    // option.
    d.EnableOption(4); // not an option: ignored
    d.DisableOption(-1);
    QVERIFY(!d.IsOptionEnabled(4));

    // The format follows the channel count and the binary flag: three channels give colour, and
    // one channel gives binary or grey. Four channels give FormatNone and leave the width of 64
    // stored by the earlier call. A zero width also gives FormatNone.
    d.SetImageFormat(3, 64, 48, false);
    QCOMPARE(d.FormatMode(), CMarkerDetector::FormatColour);
    d.SetImageFormat(1, 64, 48, true);
    QCOMPARE(d.FormatMode(), CMarkerDetector::FormatBinary);
    d.SetImageFormat(1, 64, 48, false);
    QCOMPARE(d.FormatMode(), CMarkerDetector::FormatGrey);
    d.SetImageFormat(4, 320, 240, false);
    QCOMPARE(d.FormatMode(), CMarkerDetector::FormatNone);
    QCOMPARE(d.Width(), 64); // nothing else stored
    d.SetImageFormat(3, 0, 480, false);
    QCOMPARE(d.FormatMode(), CMarkerDetector::FormatNone);
}

void TestDetector::printedMarkerInEveryTurn_data()
{
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("turns");
    // One row for each of the kMarkerCount codes in each of the four quarter turns.
    for (int m = 0; m < kMarkerCount; ++m)
        for (int t = 0; t < 4; ++t)
            QTest::addRow("marker %d, %d quarter turns", m, t) << m << t;
}

void TestDetector::printedMarkerInEveryTurn()
{
    // The picture that gets printed, photographed head-on in any of its four turns, reads back
    // with its code, and corner 0 is always the paper's top-left corner of the black square.
    QFETCH(int, marker);
    QFETCH(int, turns);
    // n is the printed picture's side: 160 + 2 × 40 = 240.
    const int side = 160, margin = 40, n = side + 2 * margin;
    cv::Mat printed = DrawMarker(marker, side, margin);
    // The corner lies on the outer edge of the black square's first pixel, half a pixel before its
    // centre at (40, 40), hence 39.5.
    cv::Point2f topLeft(margin - 0.5f, margin - 0.5f);
    for (int t = 0; t < turns; ++t) {
        cv::rotate(printed, printed, cv::ROTATE_90_CLOCKWISE);
        // A clockwise quarter turn of an n-pixel square moves the point (x, y) to (n - 1 - y, x).
        // One turn takes (39.5, 39.5) to (199.5, 39.5), which is where the paper's top-left corner
        // of the square now lies.
        topLeft = cv::Point2f(n - 1 - topLeft.y, topLeft.x);
    }
    cv::Mat picture(480, 640, CV_8UC1, cv::Scalar(180));
    paste(picture, printed, 250, 90);
    // The printed picture is pasted at x 250, y 90, so its corner moves by the same offset.
    topLeft += cv::Point2f(250, 90);

    const cv::Mat frame = frameFromPicture(picture);
    CMarkerDetector d;
    setupView(d, 640, 480);
    d.ProcessFrame(frame.data);
    // Exactly one marker must be found: the one pasted on the plain 180 grey.
    QCOMPARE(d.GetMarkers().size(), size_t(1));
    const CMarkerMatrix& m = d.GetMarkers()[0];
    QCOMPARE(m.code, kMarkerCodes[static_cast<size_t>(marker)]);
    // pictureCorner brings the detector's corner 0 into the picture's pixels, so it can be
    // compared with topLeft to within one pixel.
    const cv::Point2f c0 = pictureCorner(m.corners[0], 640, 480);
    QVERIFY2(
        cv::norm(c0 - topLeft) < 1.0,
        qPrintable(
            QStringLiteral("corner 0 at %1,%2, expected %3,%4").arg(c0.x).arg(c0.y).arg(topLeft.x).arg(topLeft.y)));
}

void TestDetector::greyInputDetectsToo()
{
    cv::Mat picture(240, 320, CV_8UC1, cv::Scalar(200));
    paste(picture, DrawMarker(7, 96, 16), 100, 60);
    cv::Mat frame;
    // The rows are flipped upside down, the order the detector works in, as the flipped copy in
    // areaBoundsAreInclusive also assumes. The buffer is then declared one-channel grey after
    // setupView, and the marker must still read as code 7.
    cv::flip(picture, frame, 0);
    CMarkerDetector d;
    setupView(d, 320, 240);
    d.SetImageFormat(1, 320, 240, false);
    d.ProcessFrame(frame.data);
    QCOMPARE(d.GetMarkers().size(), size_t(1));
    QCOMPARE(d.GetMarkers()[0].code, kMarkerCodes[7]);
}

void TestDetector::decoysAreRejected()
{
    cv::Mat picture(480, 640, CV_8UC1, cv::Scalar(200));
    // A 4 x 4 pattern that is not one of ours.
    paste(picture, DrawMarkerCode(0x1234, 120, 20), 10, 10);
    // Another family: one-cell border around a 4 x 4 grid (six cells across).
    cv::Mat family(160, 160, CV_8UC1, cv::Scalar(255));
    // The 120-pixel black square placed at 20 leaves a 20-pixel white margin. With 20-pixel cells
    // it is six cells across: an outer black ring and a 4 × 4 grid starting at 40.
    family(cv::Rect(20, 20, 120, 120)).setTo(0);
    const int bits[4][4] = {{1, 0, 1, 1}, {0, 0, 1, 0}, {1, 1, 0, 1}, {0, 1, 0, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (bits[r][c])
                family(cv::Rect(40 + 20 * c, 40 + 20 * r, 20, 20)).setTo(255);
    paste(picture, family, 180, 10);
    // A thin square outline: the contour is a fine quadrilateral but its border cells are light.
    cv::Mat outline(160, 160, CV_8UC1, cv::Scalar(255));
    // A 3-pixel black line with white inside, so the ring that should hold black border cells is
    // mostly light.
    cv::rectangle(outline, cv::Rect(20, 20, 120, 120), cv::Scalar(0), 3);
    paste(picture, outline, 360, 10);
    // A real marker keeps the frame honest.
    paste(picture, DrawMarker(4, 120, 20), 250, 300);

    const cv::Mat frame = frameFromPicture(picture);
    CMarkerDetector d;
    setupView(d, 640, 480);
    d.ProcessFrame(frame.data);
    // Only the real marker 4 is reported; the three decoys yield nothing.
    QCOMPARE(d.GetMarkers().size(), size_t(1));
    QCOMPARE(d.GetMarkers()[0].code, kMarkerCodes[4]);
}

void TestDetector::areaBoundsAreInclusive()
{
    const int W = 400, H = 300;
    cv::Mat picture(H, W, CV_8UC1, cv::Scalar(200));
    // The marker is 80 pixels with a 20-pixel margin. Its black square covers roughly 6400 of the
    // frame's 120000 pixels, about 5.3 percent.
    paste(picture, DrawMarker(2, 80, 20), 150, 100);
    const cv::Mat frame = frameFromPicture(picture);

    // The quadrilateral's area as the contour search sees it.
    cv::Mat grey, binary;
    cv::flip(picture, grey, 0);
    // A threshold of 120 separates the 200 grey paper from the black square. approxPolyDP, with 2
    // percent of the perimeter as tolerance, reduces the square's contour to 4 points.
    cv::threshold(grey, binary, 120, 255, cv::THRESH_BINARY);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(binary, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    double area = -1;
    for (const auto& c : contours) {
        std::vector<cv::Point> poly;
        cv::approxPolyDP(c, poly, 0.02 * cv::arcLength(c, true), true);
        const double a = std::fabs(cv::contourArea(poly));
        if (poly.size() == 4 && a > area && a < 0.5 * W * H)
            area = a; // the black square; the frame's own outline is larger
    }
    QVERIFY(area > 0);

    // A percentage whose bound (computed as the detector does, in single precision) is exactly that area.
    auto bound = [&](float percent) { return float(W) * percent * float(H) * 0.01f; };
    // The search starts from the double quotient. nextafter then steps the float percentage toward
    // the side that closes the gap, for at most 64 steps, until its bound equals the area.
    float exact = static_cast<float>(area / (W * H * 0.01));
    for (int i = 0; i < 64 && bound(exact) != float(area); ++i)
        exact = std::nextafter(exact, bound(exact) < float(area) ? 100.0f : 0.0f);
    QCOMPARE(bound(exact), float(area));
    // above is the smallest percentage past exact whose bound exceeds the area. below is the
    // largest under exact whose bound falls short of it.
    float above = exact;
    while (bound(above) <= float(area))
        above = std::nextafter(above, 100.0f);
    float below = exact;
    while (bound(below) >= float(area))
        below = std::nextafter(below, 0.0f);

    struct Case
    {
        float min, max;
        bool found;
    };
    // The area at exactly the minimum or the maximum is still accepted, while the next value past
    // either edge rejects it. This shows both bounds are inclusive.
    const Case cases[] = {{exact, 95.0f, true}, {above, 95.0f, false}, {0.5f, exact, true}, {0.5f, below, false}};
    for (const Case& c : cases) {
        CMarkerDetector d;
        setupView(d, W, H);
        d.SetAreaLimits(c.min, c.max);
        d.ProcessFrame(frame.data);
        QCOMPARE(d.GetMarkers().size(), size_t(c.found ? 1 : 0));
    }
}

void TestDetector::codeReportedOncePerFrame()
{
    cv::Mat picture(480, 640, CV_8UC1, cv::Scalar(200));
    // Marker 5 appears twice and marker 12 once.
    paste(picture, DrawMarker(5, 120, 20), 20, 20);
    paste(picture, DrawMarker(5, 120, 20), 400, 40);
    paste(picture, DrawMarker(12, 120, 20), 200, 280);
    const cv::Mat frame = frameFromPicture(picture);

    CMarkerDetector d;
    setupView(d, 640, 480);
    d.ProcessFrame(frame.data);
    // The second copy of code 5 is dropped, leaving two reports with different codes.
    QCOMPARE(d.GetMarkers().size(), size_t(2));
    QVERIFY(d.GetMarkers()[0].code != d.GetMarkers()[1].code);

    // One code to look for: the scan ends at its first marker.
    d.SetMarkerCodes({kMarkerCodes[5]});
    d.ProcessFrame(frame.data);
    QCOMPARE(d.GetMarkers().size(), size_t(1));
    QCOMPARE(d.GetMarkers()[0].code, kMarkerCodes[5]);

    // The same code listed twice can be found twice.
    d.SetMarkerCodes({kMarkerCodes[5], kMarkerCodes[5]});
    d.ProcessFrame(frame.data);
    QCOMPARE(d.GetMarkers().size(), size_t(2));
}

void TestDetector::nothingWithoutCodesOrFormat()
{
    cv::Mat picture(240, 320, CV_8UC1, cv::Scalar(200));
    paste(picture, DrawMarker(0, 96, 16), 100, 60);
    const cv::Mat frame = frameFromPicture(picture);
    CMarkerDetector d;
    setupView(d, 320, 240);
    // With an empty code list there is nothing to match, so even a clear marker gives no result.
    d.SetMarkerCodes({});
    d.ProcessFrame(frame.data);
    QVERIFY(d.GetMarkers().empty());

    setupView(d, 320, 240);
    // A two-channel format must also yield no markers.
    d.SetImageFormat(2, 320, 240, false);
    d.ProcessFrame(frame.data);
    QVERIFY(d.GetMarkers().empty());
}

void TestDetector::randomThresholdSequence()
{
    // The generator is never seeded, so the draws follow the C library's default sequence
    // (seed 1): every empty frame takes the next one, scaled from 0..32767.
    std::srand(1);
    // The five thresholds the detector should draw, one per empty frame.
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i) {
        // Each draw is first scaled to 0 to 32767 whatever RAND_MAX is, then mapped to int(r /
        // 32767 × 240) + 10. So r = 0 gives 10, r = 32767 gives 250, and r = 16384 gives
        // int(120.0037) + 10 = 130.
        const long long r = static_cast<long long>(std::rand()) * 32768 / (static_cast<long long>(RAND_MAX) + 1);
        expected.push_back(static_cast<int>(static_cast<double>(r) / 32767.0 * 240.0) + 10);
    }
    // Reseeding to 1 replays the same draws for the detector.
    std::srand(1);

    // A uniform 90 grey holds no marker, so every frame is empty and takes a new draw.
    const cv::Mat frame = frameFromPicture(cv::Mat(120, 160, CV_8UC1, cv::Scalar(90)));
    CMarkerDetector d;
    setupView(d, 160, 120);
    for (int want : expected) {
        d.ProcessFrame(frame.data);
        QVERIFY(d.GetMarkers().empty());
        QCOMPARE(d.ImageThreshold(), want);
        QVERIFY(want >= 10 && want <= 250);
    }
}

// Markers 9 and 3, large and small, on light paper (top row first).
static cv::Mat twoMarkersOnPaper()
{
    cv::Mat picture(480, 640, CV_8UC1, cv::Scalar(230));
    paste(picture, DrawMarker(9, 160, 30), 60, 80);
    paste(picture, DrawMarker(3, 100, 20), 400, 250);
    return picture;
}

void TestDetector::thresholdSettlesOnMarkerBrightness()
{
    const cv::Mat picture = twoMarkersOnPaper();
    const cv::Mat frame = frameFromPicture(picture);

    CMarkerDetector d;
    setupView(d, 640, 480);
    d.DisableOption(CMarkerDetector::OptPose); // keep the corners in pixels to recompute the boxes here
    d.ProcessFrame(frame.data);
    QCOMPARE(d.GetMarkers().size(), size_t(2));

    cv::Mat grey;
    cv::flip(picture, grey, 0);
    double sumOfMeans = 0;
    for (const CMarkerMatrix& m : d.GetMarkers()) {
        // Each marker's box is the bounding rectangle of its rounded corners, inclusive at both
        // ends.
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        for (const SPoint2f& c : m.corners) {
            x0 = std::min(x0, int(c.x + 0.5f));
            x1 = std::max(x1, int(c.x + 0.5f));
            y0 = std::min(y0, int(c.y + 0.5f));
            y1 = std::max(y1, int(c.y + 0.5f));
        }
        // The mean grey inside the box is taken from the flipped copy, so the boxes line up with
        // the detector's corners.
        sumOfMeans += cv::mean(grey(cv::Range(y0, y1 + 1), cv::Range(x0, x1 + 1)))[0];
    }
    // The new threshold is the average of the two boxes' means, truncated to int.
    QCOMPARE(d.ImageThreshold(), int(sumOfMeans / 2));
}

void TestDetector::paramsOutOfRangeAreRefused()
{
    // One field out of its range each; OpenCV would assert on an even block, and a period that the
    // busy period does not divide would break the fallback's frame counter.
    struct Case
    {
        const char* name;
        void (*change)(DetectorParams&);
        bool valid;
    };
    // Each case changes one field from the defaults. The first three stay valid, including zero
    // pose iterations and a zero random span.
    const Case cases[] = {
        {"defaults", [](DetectorParams&) {}, true},
        {"no pose iterations (closed form)", [](DetectorParams& p) { p.poseIterations = 0; }, true},
        {"a fixed random threshold", [](DetectorParams& p) { p.randomThresholdSpan = 0; }, true},
        {"even adaptive block", [](DetectorParams& p) { p.adaptiveBlockSize = 160; }, false},
        {"adaptive block 1", [](DetectorParams& p) { p.adaptiveBlockSize = 1; }, false},
        {"NaN adaptive constant", [](DetectorParams& p) { p.adaptiveConstant = std::nan(""); }, false},
        {"polygon accuracy 0", [](DetectorParams& p) { p.polygonAccuracy = 0.0; }, false},
        {"no refinement steps", [](DetectorParams& p) { p.subPixIterations = 0; }, false},
        {"random threshold past 255", [](DetectorParams& p) { p.randomThresholdSpan = 246; }, false},
        {"busy period not dividing the period", [](DetectorParams& p) { p.fallbackBusyPeriod = 4; }, false},
        {"fallback area floor 0", [](DetectorParams& p) { p.fallbackMinAreaPercent = 0.0f; }, false},
        {"even local block", [](DetectorParams& p) { p.fallbackLocalBlock = 80; }, false},
        {"edge reach max below min", [](DetectorParams& p) { p.edgeReachMax = 1.0f; }, false},
        {"two edge samples", [](DetectorParams& p) { p.edgeSamplesPerSide = 2; }, false},
        {"cell inset eating the cell", [](DetectorParams& p) { p.cellInset = 3; }, false},
        {"relative contrast above 1", [](DetectorParams& p) { p.cellMinRelContrast = 1.5f; }, false},
        {"fallback window min above max", [](DetectorParams& p) { p.fallbackSubPixMinHalf = 6; }, false},
    };
    for (const Case& c : cases) {
        DetectorParams p;
        c.change(p);
        QVERIFY2(p.IsValid() == c.valid, c.name);
        CMarkerDetector d;
        DetectorParams kept;
        kept.poseIterations = 7; // marks the set in use
        QVERIFY(d.SetParams(kept));
        // A valid set replaces kept, so poseIterations leaves 7. This relies on neither the
        // defaults nor any case holding 7.
        QVERIFY2(d.SetParams(p) == c.valid, c.name);
        // A refused set leaves the one in use.
        QVERIFY2((d.Params().poseIterations == 7) == !c.valid, c.name);
    }
}

void TestDetector::stageTimes_data()
{
    QTest::addColumn<bool>("codes");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("options"); // sub-pixel corners, automatic threshold and poses
    // The rows cover: detection as setupView leaves it, the fallback forced on, the three options
    // off, and no codes with everything else on.
    QTest::newRow("as the view, fallback off") << true << false << true;
    QTest::newRow("fallback on every frame") << true << true << true;
    QTest::newRow("options off") << true << false << false;
    QTest::newRow("no codes: nothing runs") << false << true << true;
}

void TestDetector::stageTimes()
{
    QFETCH(bool, codes);
    QFETCH(bool, fallback);
    QFETCH(bool, options);
    const cv::Mat picture = twoMarkersOnPaper();
    const cv::Mat frame = frameFromPicture(picture);

    CMarkerDetector d;
    setupView(d, 640, 480);
    if (!codes)
        d.SetMarkerCodes({});
    if (fallback)
        d.SetFallback(CMarkerDetector::FallbackEveryFrame);
    // Disables all three options, but only for the row that asks.
    for (int option : {CMarkerDetector::OptSubPixel, CMarkerDetector::OptAutoThreshold, CMarkerDetector::OptPose})
        if (!options)
            d.DisableOption(option);
    // Times of a previous frame never carry over: the second frame's must stand on their own.
    d.SetFallback(CMarkerDetector::FallbackEveryFrame);
    // The first frame runs with the fallback on. The second frame's timings must then show zero
    // for any stage it skips.
    d.ProcessFrame(frame.data);
    d.SetFallback(fallback ? CMarkerDetector::FallbackEveryFrame : CMarkerDetector::FallbackOff);
    d.ProcessFrame(frame.data);
    QCOMPARE(d.GetMarkers().size(), size_t(codes ? 2 : 0));
    QCOMPARE(d.FallbackRan(), codes && fallback); // 2 of 20 codes found: the fallback looks again

    const StageTimes& t = d.Timings();
    // The eight per-stage times, in milliseconds.
    const double stages[] = {t.binarise, t.contours,   t.candidates, t.reading,
                             t.fallback, t.refinement, t.threshold,  t.pose};
    double sum = 0.0;
    for (double ms : stages) {
        QVERIFY(ms >= 0.0);
        sum += ms;
    }
    // total covers every stage. The 1e-9 slack absorbs rounding in the double sum.
    QVERIFY(t.total >= sum - 1e-9);
    // A stage that ran took some time; one that did not is 0. Without codes nothing is detected,
    // but the threshold still takes its random draw.
    QCOMPARE(t.binarise > 0.0 && t.contours > 0.0 && t.candidates > 0.0 && t.reading > 0.0, codes);
    QCOMPARE(t.binarise == 0.0 && t.contours == 0.0 && t.candidates == 0.0 && t.reading == 0.0, !codes);
    // The fallback shows time only on the frame where it ran.
    QCOMPARE(t.fallback > 0.0, codes && fallback);
    // With the options on, the threshold stage always takes time, even without codes, where it
    // makes its random draw. Refinement and pose need codes to look for. With the options off, all
    // three stay 0.
    if (options)
        QVERIFY(t.threshold > 0.0 && (!codes || (t.refinement > 0.0 && t.pose > 0.0)));
    else
        QVERIFY(t.refinement == 0.0 && t.threshold == 0.0 && t.pose == 0.0);
}

// QTEST_APPLESS_MAIN runs the slots without constructing any application object.
QTEST_APPLESS_MAIN(TestDetector)
#include "tst_detector.moc"
