// quorvane track, markers and synth, run as a user runs them.
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// Outcome of one run of the tool. exitCode stays -1 unless the process ends normally. out and err
// hold everything it wrote to standard output and standard error.
struct Run
{
    int exitCode = -1;
    QByteArray out, err;
};

// Runs the tool built at QUORVANE_TOOL, with each entry of args passed as one argument, so names
// with spaces need no quoting. It waits up to 120000 ms, two minutes, for the tool to end. A crash
// gives exitCode -1 rather than whatever code QProcess reports. Both streams are read only after
// the wait.
Run quorvane(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(QUORVANE_TOOL), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Parses the tool's output as one JSON object per line, skipping empty lines such as the one after
// the final newline. A line that is not valid JSON, or not an object, empties the whole result. A
// stray printed line therefore shows up as a wrong count in the callers' size checks instead of
// being passed over.
QList<QJsonObject> jsonLines(const QByteArray& out)
{
    QList<QJsonObject> lines;
    for (const QByteArray& line : out.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError e{};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &e);
        if (e.error != QJsonParseError::NoError || !doc.isObject())
            return {};
        lines.append(doc.object());
    }
    return lines;
}

} // namespace

// Each slot drives the command-line tool as a separate process, so it checks only what reaches
// stdout, stderr and the exit code. m_dir holds every file the slots write and is removed when the
// test object goes.
class TestCliTrack : public QObject
{
    Q_OBJECT
private slots:
    void tracksPicturesAndReportsBadFiles();
    void tracksVideo();
    void printedPicturesReadBack();
    void farAndDimMarkersNeedTheFallback();
    void profileAddsStageTimes();
    void smoothHoldsAndSteadies();
    void badArguments_data();
    void badArguments();

private:
    QTemporaryDir m_dir;
};

void TestCliTrack::tracksPicturesAndReportsBadFiles()
{
    // The space in the name checks that a path with blanks reaches the tool intact and comes back
    // unchanged in the "file" field.
    const QString frame = m_dir.filePath(QStringLiteral("desk frame.png"));
    QCOMPARE(quorvane({QStringLiteral("synth"), QStringLiteral("frame"), frame}).exitCode, 0);
    const QString junk = m_dir.filePath(QStringLiteral("junk.jpg"));
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();

    // The good frame is given twice, around a missing file and a text file with a picture's
    // extension, so the run must carry on past bad files. It should exit with 1, print one error
    // line for each of the two bad files, and print one JSON line for each copy of the frame.
    const Run r =
        quorvane({QStringLiteral("track"), frame, m_dir.filePath(QStringLiteral("missing.png")), junk, frame});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.count('\n'), 2); // one clear line per bad file
    const QList<QJsonObject> lines = jsonLines(r.out);
    QCOMPARE(lines.size(), 2); // both good files tracked
    const QJsonObject first = lines[0];
    QCOMPARE(first[QStringLiteral("file")].toString(), frame);
    // A still picture is reported as frame 0.
    QCOMPARE(first[QStringLiteral("frame")].toInt(), 0);
    QVERIFY(first[QStringLiteral("ms")].toDouble() > 0.0);
    const QJsonArray markers = lines[1][QStringLiteral("markers")].toArray();
    QCOMPARE(markers.size(), 3);
    QSet<int> numbers;
    for (const QJsonValue& v : markers) {
        const QJsonObject m = v.toObject();
        numbers.insert(m[QStringLiteral("marker")].toInt());
        QCOMPARE(m[QStringLiteral("corners")].toArray().size(), 4);
        QCOMPARE(m[QStringLiteral("rotation")].toArray().size(), 4);
        // Each synthesised marker lies well in front of the camera, which the pose gives as a z
        // below -300.
        QVERIFY(m[QStringLiteral("translation")].toArray()[2].toDouble() < -300.0);
        QVERIFY(m[QStringLiteral("code")].toString().startsWith(QStringLiteral("0x")));
    }
    // The synthesised frame holds markers 0, 1 and 2, and each is reported once.
    QCOMPARE(numbers, (QSet<int>{0, 1, 2}));

    // Mirroring changes the pose convention, not where the corners are in the picture.
    const Run mirrored = quorvane({QStringLiteral("track"), QStringLiteral("--mirror"), frame});
    const QList<QJsonObject> ml = jsonLines(mirrored.out);
    QCOMPARE(ml.size(), 1);
    // lines[1] is the second, unmirrored result for the same frame. Markers are compared in the
    // order printed, so both runs must list them alike. Each corner coordinate may differ by under
    // 0.05 pixels.
    const QJsonArray a = lines[1][QStringLiteral("markers")].toArray(), b = ml[0][QStringLiteral("markers")].toArray();
    QCOMPARE(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        const QJsonArray ca = a[i].toObject()[QStringLiteral("corners")].toArray();
        const QJsonArray cb = b[i].toObject()[QStringLiteral("corners")].toArray();
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 2; ++j)
                QVERIFY(std::fabs(ca[k].toArray()[j].toDouble() - cb[k].toArray()[j].toDouble()) < 0.05);
    }
}

void TestCliTrack::tracksVideo()
{
    const QString clip = m_dir.filePath(QStringLiteral("clip.avi"));
    // A one-second synthesised clip gives 30 frames, so 30 lines are expected, numbered 0 to 29 in
    // order.
    QCOMPARE(quorvane({QStringLiteral("synth"), QStringLiteral("video"), QStringLiteral("--seconds"),
                       QStringLiteral("1"), clip})
                 .exitCode,
             0);
    const Run r = quorvane({QStringLiteral("track"), clip});
    QCOMPARE(r.exitCode, 0);
    const QList<QJsonObject> lines = jsonLines(r.out);
    QCOMPARE(lines.size(), 30);
    // seen counts markers over all frames. With three markers per frame and only the first frame
    // allowed to miss, at least 3 × 29 = 87 are required.
    int seen = 0;
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i][QStringLiteral("frame")].toInt(), i);
        seen += lines[i][QStringLiteral("markers")].toArray().size();
    }
    // The first frame may go by while the threshold settles; after that all three are followed.
    QVERIFY2(seen >= 3 * 29, qPrintable(QString::number(seen)));
}

void TestCliTrack::printedPicturesReadBack()
{
    const QString dir = m_dir.filePath(QStringLiteral("markers"));
    // markers --png writes one picture per marker into dir, named Marca0.png onward. With --size
    // 96 each picture comes out 120 pixels wide, as checked below, so a 12-pixel margin surrounds
    // the 96-pixel marker on each side.
    const Run r = quorvane(
        {QStringLiteral("markers"), QStringLiteral("--png"), dir, QStringLiteral("--size"), QStringLiteral("96")});
    QCOMPARE(r.exitCode, 0);
    // All twenty pictures laid out on one page, as a sheet would be photographed.
    cv::Mat page(520, 680, CV_8UC3, cv::Scalar(255, 255, 255));
    // The pictures sit in five columns at a 130-pixel pitch and four rows at a 126-pixel pitch.
    // The last one spans x 530 to 650 and y 388 to 508, inside the 680 by 520 page. Neighbours
    // keep 10 and 6 pixels of white between their margins.
    for (int n = 0; n < 20; ++n) {
        const cv::Mat m = cv::imread(QStringLiteral("%1/Marca%2.png").arg(dir).arg(n).toStdString(), cv::IMREAD_COLOR);
        QCOMPARE(m.cols, 96 + 2 * 12);
        m.copyTo(page(cv::Rect(10 + (n % 5) * 130, 10 + (n / 5) * 126, m.cols, m.rows)));
    }
    const QString sheet = m_dir.filePath(QStringLiteral("sheet.bmp"));
    // BMP is stored without lossy compression, so the page reaches the tracker exactly as drawn.
    QVERIFY(cv::imwrite(sheet.toStdString(), page));
    const QList<QJsonObject> lines = jsonLines(quorvane({QStringLiteral("track"), sheet}).out);
    QCOMPARE(lines.size(), 1);
    const QJsonArray found = lines[0][QStringLiteral("markers")].toArray();
    QSet<int> numbers;
    for (const QJsonValue& v : found)
        numbers.insert(v.toObject()[QStringLiteral("marker")].toInt());
    // All twenty distinct numbers must be found in the one picture.
    QCOMPARE(numbers.size(), 20);
}

void TestCliTrack::farAndDimMarkersNeedTheFallback()
{
    // Markers about 30-45 px across in light falling across the desk under a shadow: the
    // programs' fallback keeps them, --classic tracks as the classic pass alone does.
    const QString picture = m_dir.filePath(QStringLiteral("far.png"));
    const QString clip = m_dir.filePath(QStringLiteral("far dim.avi"));
    QCOMPARE(quorvane({QStringLiteral("synth"), QStringLiteral("frame"), QStringLiteral("--far"), picture}).exitCode,
             0);
    QCOMPARE(quorvane({QStringLiteral("synth"), QStringLiteral("video"), QStringLiteral("--far"),
                       QStringLiteral("--fall-off"), QStringLiteral("0.7"), QStringLiteral("--shadow"),
                       QStringLiteral("0.5"), QStringLiteral("--seconds"), QStringLiteral("1"), clip})
                 .exitCode,
             0);
    // Counts markers over all lines of one run. A picture gives its own count, and a clip gives
    // the sum over its frames.
    auto found = [](const QByteArray& out) {
        int n = 0;
        for (const QJsonObject& line : jsonLines(out))
            n += static_cast<int>(line[QStringLiteral("markers")].toArray().size());
        return n;
    };
    const Run far = quorvane({QStringLiteral("track"), picture});
    QCOMPARE(far.exitCode, 0);
    // With the fallback all three far markers are found; with --classic alone none are.
    QCOMPARE(found(far.out), 3);
    QCOMPARE(found(quorvane({QStringLiteral("track"), QStringLiteral("--classic"), picture}).out), 0);

    // In a video the fallback follows the markers from frame to frame as in the programs.
    const int followed = found(quorvane({QStringLiteral("track"), clip}).out);
    const int classic = found(quorvane({QStringLiteral("track"), QStringLiteral("--classic"), clip}).out);
    // A one-second clip has 30 frames of three markers. followed may miss at most 6 of the 90,
    // while the classic pass alone must find fewer than 30, under a third.
    QVERIFY2(followed >= 3 * 28, qPrintable(QString::number(followed)));
    QVERIFY2(classic < 3 * 10, qPrintable(QString::number(classic)));
}

void TestCliTrack::profileAddsStageTimes()
{
    const QString frame = m_dir.filePath(QStringLiteral("profiled.png"));
    QCOMPARE(quorvane({QStringLiteral("synth"), QStringLiteral("frame"), frame}).exitCode, 0);
    // The same frame is given twice, so each run prints two lines to compare pair by pair.
    const Run plain = quorvane({QStringLiteral("track"), frame, frame});
    const Run profiled = quorvane({QStringLiteral("track"), QStringLiteral("--profile"), frame, frame});
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(profiled.exitCode, 0);
    const QList<QJsonObject> a = jsonLines(plain.out), b = jsonLines(profiled.out);
    QCOMPARE(a.size(), 2);
    QCOMPARE(b.size(), 2);
    // The eight stage names expected in the "stages" object of a profiled line.
    const QStringList stageNames{"binarise", "contours",   "candidates", "reading",
                                 "fallback", "refinement", "threshold",  "pose"};
    for (int i = 0; i < 2; ++i) {
        // Without --profile the line is as it always was.
        QCOMPARE(a[i].keys(), (QStringList{"file", "frame", "markers", "ms"}));
        const QJsonObject stages = b[i][QStringLiteral("stages")].toObject();
        // Exactly the eight stages must be present, each a non-negative number. The binarise stage
        // must take measurable time on every frame.
        QCOMPARE(stages.keys().size(), stageNames.size());
        for (const QString& name : stageNames) {
            QVERIFY2(stages[name].isDouble() && stages[name].toDouble() >= 0.0, qPrintable(name));
        }
        QVERIFY(stages[QStringLiteral("binarise")].toDouble() > 0.0);
        // Measuring changes no result: the lines agree but for the times.
        QJsonObject stripped = b[i], reference = a[i];
        stripped.remove(QStringLiteral("stages"));
        stripped.remove(QStringLiteral("ms"));
        reference.remove(QStringLiteral("ms"));
        QCOMPARE(stripped, reference);
        // Both the plain and the profiled line carry the three markers of the synthesised frame.
        QCOMPARE(reference[QStringLiteral("markers")].toArray().size(), 3);
    }
}

void TestCliTrack::smoothHoldsAndSteadies()
{
    // A hand over the marker in frames 30 to 32: the truth says so, and the steady markers keep it, held.
    const QString frames = m_dir.filePath(QStringLiteral("covered"));
    const QString truthFile = m_dir.filePath(QStringLiteral("covered truth.jsonl"));
    // synth frames writes numbered pictures into frames and one JSON line per frame into
    // truthFile. jsonLines reads that file like the tool's own output.
    QCOMPARE(quorvane({QStringLiteral("synth"), QStringLiteral("frames"), QStringLiteral("--scene"),
                       QStringLiteral("covered"), QStringLiteral("--truth"), truthFile, frames})
                 .exitCode,
             0);
    QFile f(truthFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QJsonObject> truth = jsonLines(f.readAll());
    QCOMPARE(truth.size(), 60);
    QStringList pictures;
    // Names are zero-padded to four digits, frame0000.png to frame0059.png.
    for (int i = 0; i < 60; ++i)
        pictures << QDir(frames).filePath(QStringLiteral("frame%1.png").arg(i, 4, 10, QLatin1Char('0')));
    // The frames are passed as still pictures in order. The check on "frame" below shows they
    // still get consecutive numbers from 0 under --smooth.
    const Run r = quorvane(QStringList{QStringLiteral("track"), QStringLiteral("--smooth")} + pictures);
    QCOMPARE(r.exitCode, 0);
    const QList<QJsonObject> lines = jsonLines(r.out);
    QCOMPARE(lines.size(), 60);
    for (int i = 0; i < 60; ++i) {
        // Frames 30, 31 and 32 are the covered ones. The truth has no marker in them and lists
        // marker 3 as covered.
        const bool covered = i >= 30 && i <= 32;
        QCOMPARE(lines[i][QStringLiteral("frame")].toInt(), i);
        // The truth's time for frame i is i / 30 seconds, for example 1.5 for frame 45.
        QVERIFY(std::fabs(truth[i][QStringLiteral("time")].toDouble() - i / 30.0) < 1e-5);
        QCOMPARE(truth[i][QStringLiteral("markers")].toArray().size(), covered ? 0 : 1);
        QCOMPARE(truth[i][QStringLiteral("covered")].toArray(), covered ? QJsonArray{3} : QJsonArray{});
        const QJsonArray markers = lines[i][QStringLiteral("markers")].toArray();
        // Tracking reports marker 3 on all 60 frames and flags it held exactly on the covered
        // ones. The three hidden frames are filled in rather than dropped.
        QCOMPARE(markers.size(), 1);
        QCOMPARE(markers[0].toObject()[QStringLiteral("marker")].toInt(), 3);
        QCOMPARE(markers[0].toObject()[QStringLiteral("held")].toBool(), covered);
        if (covered)
            continue;
        // The printed corners are those of the truth, in the same picture pixels.
        const QJsonArray shown = markers[0].toObject()[QStringLiteral("corners")].toArray();
        const QJsonArray real =
            truth[i][QStringLiteral("markers")].toArray()[0].toObject()[QStringLiteral("corners")].toArray();
        // Away from the cover, each smoothed corner must stay within one pixel of the truth in
        // both coordinates.
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 2; ++j)
                QVERIFY(std::fabs(shown[k].toArray()[j].toDouble() - real[k].toArray()[j].toDouble()) < 1.0);
    }

    // A far marker held still in a video: the steady corners move far less from frame to frame.
    const QString clip = m_dir.filePath(QStringLiteral("still far.avi"));
    QCOMPARE(quorvane({QStringLiteral("synth"), QStringLiteral("video"), QStringLiteral("--scene"),
                       QStringLiteral("still-far"), clip})
                 .exitCode,
             0);
    // Sums, over consecutive frame pairs, the distance each of the four corners moved. It reads
    // only the first marker of each line, so it depends on the one-marker check made before it is
    // called.
    auto motion = [](const QList<QJsonObject>& ls) {
        double sum = 0.0;
        for (int i = 1; i < ls.size(); ++i) {
            const QJsonArray a =
                ls[i - 1][QStringLiteral("markers")].toArray()[0].toObject()[QStringLiteral("corners")].toArray();
            const QJsonArray b =
                ls[i][QStringLiteral("markers")].toArray()[0].toObject()[QStringLiteral("corners")].toArray();
            for (int k = 0; k < 4; ++k)
                sum += std::hypot(a[k].toArray()[0].toDouble() - b[k].toArray()[0].toDouble(),
                                  a[k].toArray()[1].toDouble() - b[k].toArray()[1].toDouble());
        }
        return sum;
    };
    const QList<QJsonObject> raw = jsonLines(quorvane({QStringLiteral("track"), clip}).out);
    const QList<QJsonObject> steady =
        jsonLines(quorvane({QStringLiteral("track"), QStringLiteral("--smooth"), clip}).out);
    QCOMPARE(raw.size(), 60);
    QCOMPARE(steady.size(), 60);
    for (const QList<QJsonObject>* ls : {&raw, &steady})
        for (const QJsonObject& line : *ls)
            QCOMPARE(line[QStringLiteral("markers")].toArray().size(), 1);
    // The smoothed corners must move less than a quarter as much as the raw ones. On failure the
    // message prints both sums.
    QVERIFY2(motion(steady) * 4.0 < motion(raw),
             qPrintable(QStringLiteral("%1 %2").arg(motion(steady)).arg(motion(raw))));
}

// Each row is a command line the tool must refuse.
void TestCliTrack::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{QStringLiteral("fly")};
    QTest::newRow("track without files") << QStringList{QStringLiteral("track")};
    QTest::newRow("bad focal") << QStringList{QStringLiteral("track"), QStringLiteral("--focal"), QStringLiteral("-3"),
                                              QStringLiteral("x.png")};
    // --classic is only a flag and consumes no value, so no file is left to track.
    QTest::newRow("track, classic without files") << QStringList{QStringLiteral("track"), QStringLiteral("--classic")};
    // --hold is refused without --smooth.
    QTest::newRow("track, hold without smooth")
        << QStringList{QStringLiteral("track"), QStringLiteral("--hold"), QStringLiteral("3"), QStringLiteral("x.avi")};
    // With --smooth present, a hold of 301 is refused as out of range.
    QTest::newRow("track, hold out of range")
        << QStringList{QStringLiteral("track"), QStringLiteral("--smooth"), QStringLiteral("--hold"),
                       QStringLiteral("301"), QStringLiteral("x.avi")};
    QTest::newRow("synth, unknown scene")
        << QStringList{QStringLiteral("synth"), QStringLiteral("video"), QStringLiteral("--scene"),
                       QStringLiteral("walking"), QStringLiteral("x.avi")};
    // The moving scene is refused together with --seconds.
    QTest::newRow("synth, scene of its own length") << QStringList{
        QStringLiteral("synth"),     QStringLiteral("video"), QStringLiteral("--scene"), QStringLiteral("moving"),
        QStringLiteral("--seconds"), QStringLiteral("3"),     QStringLiteral("x.avi")};
    // A fall-off of 1.5 is refused.
    QTest::newRow("synth, light falling too far")
        << QStringList{QStringLiteral("synth"), QStringLiteral("frame"), QStringLiteral("--fall-off"),
                       QStringLiteral("1.5"), QStringLiteral("x.png")};
    QTest::newRow("synth, JPEG quality not a number")
        << QStringList{QStringLiteral("synth"), QStringLiteral("video"), QStringLiteral("--jpeg"),
                       QStringLiteral("best"), QStringLiteral("x.avi")};
    QTest::newRow("markers without folder") << QStringList{QStringLiteral("markers")};
    // A size of 4 is refused.
    QTest::newRow("markers bad size") << QStringList{QStringLiteral("markers"), QStringLiteral("--png"),
                                                     QStringLiteral("/tmp"), QStringLiteral("--size"),
                                                     QStringLiteral("4")};
    // A 16000-pixel marker with a 9000-pixel margin is refused as too large.
    QTest::newRow("markers too large") << QStringList{
        QStringLiteral("markers"), QStringLiteral("--png"),    QStringLiteral("/tmp"), QStringLiteral("--size"),
        QStringLiteral("16000"),   QStringLiteral("--margin"), QStringLiteral("9000")};
}

// A refused command must exit nonzero, say why on stderr, and print nothing on stdout. No partial
// JSON line may come before the refusal.
void TestCliTrack::badArguments()
{
    QFETCH(QStringList, args);
    const Run r = quorvane(args);
    QVERIFY(r.exitCode != 0);
    QVERIFY(!r.err.trimmed().isEmpty());
    QVERIFY(r.out.isEmpty());
}

// QTEST_GUILESS_MAIN creates a QCoreApplication without a GUI before running the slots.
QTEST_GUILESS_MAIN(TestCliTrack)
#include "tst_cli_track.moc"
