// Quorvane Author's rules without a window: the marker board (associations, scenes, transforms, labels,
// selection) over a recording display, the export choices, and the import batch through the real guard.
#include "PictureModels.h"
#include "RecordingDisplay.h"

#include "Archive.h"
#include "ImportRules.h"
#include "LibraryImport.h"
#include "MarkerBoard.h"
#include "Model.h"
#include "SceneExport.h"
#include "SceneSharing.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <set>

using namespace quorvane;

namespace {

using Vec3 = std::array<float, 3>;

// Counts of the board's four signals, by marker.
struct Signals
{
    explicit Signals(MarkerBoard& b)
        : association(&b, &MarkerBoard::associationChanged),
          transform(&b, &MarkerBoard::transformChanged),
          labels(&b, &MarkerBoard::labelsChanged),
          selection(&b, &MarkerBoard::selectionChanged)
    {}
    QSignalSpy association, transform, labels, selection;
    int total() const { return int(association.size() + transform.size() + labels.size() + selection.size()); }
};

Label label(const QString& text)
{
    Label l;
    l.text = text;
    l.anchor = {1.0f, 2.0f, 3.0f};
    return l;
}

// What the import batch's display was told and answers.
class RecordingBatchDisplay : public ImportBatchDisplay
{
public:
    int stopBefore = -1;          // beforeFile(index) answers false from this index on
    QList<ReplaceAnswer> answers; // to "replace?", in turn (No once they run out)
    QStringList askedSources;     // the files the question named
    QStringList askedTargets;
    int finishedCalls = 0;

    bool beforeFile(int index, int, const QString&) override { return stopBefore < 0 || index < stopBefore; }
    ReplaceAnswer replaceExisting(const QString& source, const QString& target) override
    {
        askedSources << source;
        askedTargets << target;
        return answers.isEmpty() ? ReplaceAnswer::No : answers.takeFirst();
    }
    void finished(const ImportBatchOutcome&) override { ++finishedCalls; }
};

QString writePicture(const QString& path, const QColor& colour)
{
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(colour);
    return img.save(path) ? path : QString();
}

} // namespace

class TestAuthorCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void associationRules_data();
    void associationRules();
    void clearingEmptiesMarkers();
    void sceneKeepsWhatCannotBeShown();
    void transformRules_data();
    void transformRules();
    void labelsAndSelection();

    void shareFileChoice();
    void sharedNames_data();
    void sharedNames();
    void exportChoices_data();
    void exportChoices();

    void importBatch_data();
    void importBatch();
    void mobileTakesOnlyObj();
    void servicePageOnlyFromAWebAddress_data();
    void servicePageOnlyFromAWebAddress();

private:
    QTemporaryDir m_dir;
    QString m_red, m_blue; // picture model files
};

void TestAuthorCore::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_red = testutil::pictureModel(m_dir.filePath("lib"), "rojo", Qt::red);
    m_blue = testutil::pictureModel(m_dir.filePath("lib"), "azul", Qt::blue);
    QVERIFY2(!m_red.isEmpty() && !m_blue.isEmpty(), "the guard imports pictures");
}

void TestAuthorCore::associationRules_data()
{
    QTest::addColumn<QString>("model"); // "red", "missing", "garbage"
    QTest::addColumn<int>("marker");
    QTest::addColumn<bool>("displayAccepts");
    QTest::addColumn<bool>("taken");

    QTest::newRow("picture model") << "red" << 4 << true << true;
    QTest::newRow("no display") << "red" << 19 << false << true; // refused only by a display that exists
    QTest::newRow("display refuses") << "red" << 4 << false << false;
    QTest::newRow("missing file") << "missing" << 4 << true << false;
    QTest::newRow("garbage file") << "garbage" << 4 << true << false;
    QTest::newRow("folder") << "folder" << 4 << true << false;
    QTest::newRow("marker 20") << "red" << 20 << true << false;
    QTest::newRow("marker -1") << "red" << -1 << true << false;
}

void TestAuthorCore::associationRules()
{
    QFETCH(QString, model);
    QFETCH(int, marker);
    QFETCH(bool, displayAccepts);
    QFETCH(bool, taken);
    const bool withDisplay = QByteArray(QTest::currentDataTag()) != "no display";

    const QString garbage = m_dir.filePath("garbage.qmd");
    QFile g(garbage);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write(QByteArray(300, 'x'));
    g.close();
    const std::map<QString, QString> files{
        {"red", m_red}, {"missing", m_dir.filePath("nada.qmd")}, {"garbage", garbage}, {"folder", m_dir.path()}};

    MarkerBoard board;
    RecordingDisplay display;
    display.fitScale = 2.5f;
    if (withDisplay)
        board.setDisplay(&display);
    // Every marker starts with the blue model, a rotation and a label: what a refusal must keep.
    const int held = MarkerBoard::isMarker(marker) ? marker : 0;
    QVERIFY(board.associate(held, m_blue));
    board.setRotation(held, {10.0f, 20.0f, 30.0f});
    board.setLabels(held, {label("antes")});
    const QString blueContent = board.contentFile(held);
    display.acceptContent = displayAccepts;

    Signals spy(board);
    QCOMPARE(board.associate(marker, files.at(model)), taken);
    if (!taken) {
        QCOMPARE(spy.total(), 0);
        QCOMPARE(board.modelFile(held), m_blue);
        QCOMPARE(board.contentFile(held), blueContent);
        QCOMPARE(board.record(held).labels.size(), 1);
        QVERIFY(board.isLoaded(held));
        return;
    }
    // The content is unpacked into the temporary folder of the local data.
    const QString temp = QDir(qEnvironmentVariable("localappdata") + "/QuorvaneTemp").canonicalPath();
    QVERIFY(!temp.isEmpty());
    QCOMPARE(board.modelFile(marker), m_red);
    QVERIFY2(board.contentFile(marker).startsWith(temp + '/'), qPrintable(board.contentFile(marker)));
    QVERIFY(QFileInfo(board.contentFile(marker)).isFile());
    QVERIFY(QFileInfo(board.thumbnailFile(marker)).isFile());
    QCOMPARE(QFileInfo(board.contentFile(marker)).suffix(), QStringLiteral("png"));
    // The old labels go with the old content; the rotation stays.
    QVERIFY(board.record(marker).labels.isEmpty());
    QCOMPARE(board.record(marker).rotation, (std::array<float, 3>{10.0f, 20.0f, 30.0f}));
    QCOMPARE(board.selected(), marker);
    QCOMPARE(spy.association.size(), 1);
    QCOMPARE(spy.association.first().first().toInt(), marker);
    QCOMPARE(spy.labels.size(), 1);
    QCOMPARE(spy.selection.size(), 1);
    if (withDisplay) {
        // Fitted to the marker by the display's answer, and shown.
        QCOMPARE(board.record(marker).scale, 2.5f);
        QCOMPARE(display.shown.at(marker), board.contentFile(marker));
        QCOMPARE(display.transforms.at(marker).scale, 2.5f);
        QCOMPARE(display.selection, marker);
        QCOMPARE(spy.transform.size(), 1);
    } else {
        QCOMPARE(board.record(marker).scale, 1.0f);
    }
}

void TestAuthorCore::clearingEmptiesMarkers()
{
    MarkerBoard board;
    RecordingDisplay display;
    board.setDisplay(&display);
    QVERIFY(board.associate(2, m_red));
    QVERIFY(board.associate(7, m_blue));
    board.translate(7, 1.0f, 0.0f, 0.0f);

    Signals spy(board);
    board.clear(2);
    QVERIFY(!board.isLoaded(2));
    QVERIFY(board.modelFile(2).isEmpty());
    QCOMPARE(display.shown.count(2), size_t(0));
    QVERIFY(board.isLoaded(7));
    QVERIFY(board.hasContent());
    QCOMPARE(spy.association.size(), 1);

    board.clear(20); // outside the markers: nothing
    QCOMPARE(spy.association.size(), 1);

    board.clearAll();
    QVERIFY(!board.hasContent());
    QCOMPARE(board.scene(), Scene());
    QVERIFY(display.shown.empty());
    QCOMPARE(spy.association.size(), 1 + kMarkerCount);
    QCOMPARE(spy.transform.size(), 1 + kMarkerCount);
}

void TestAuthorCore::sceneKeepsWhatCannotBeShown()
{
    const QString missing = m_dir.filePath("otra-maquina/lejos.qmd");
    Scene scene;
    auto put = [&](int n, const QString& model, float x) {
        MarkerRecord& r = scene.markers[size_t(n)];
        r.modelFile = model;
        r.translation = {x, 0.0f, 0.0f};
        r.scale = 3.0f;
        r.labels = {label(QStringLiteral("m%1").arg(n))};
    };
    put(1, m_red, 1.0f);
    put(5, missing, 5.0f);
    put(9, missing, 9.0f); // the same missing file twice: named once
    put(12, m_blue, 12.0f);

    for (const bool refusing : {false, true}) {
        MarkerBoard board;
        RecordingDisplay display;
        board.setDisplay(&display);
        QVERIFY(board.associate(0, m_blue)); // replaced by the scene
        display.acceptContent = !refusing;   // a view that cannot read the content

        Signals spy(board);
        const QStringList absent = board.setScene(scene);
        const QStringList expected = refusing ? QStringList{m_red, missing, m_blue} : QStringList{missing};
        QCOMPARE(absent, expected);
        // The scene is kept whole, references, transforms and labels of what is not shown included.
        QCOMPARE(board.scene(), scene);
        QVERIFY(!board.isLoaded(0));
        QVERIFY(!board.isLoaded(5) && !board.isLoaded(9));
        QCOMPARE(board.isLoaded(1), !refusing);
        QCOMPARE(board.isLoaded(12), !refusing);
        QCOMPARE(display.transforms.at(9).translation[0], 9.0f);
        QCOMPARE(display.labels.at(5).first().text, QStringLiteral("m5"));
        QCOMPARE(spy.association.size(), kMarkerCount);
    }
}

void TestAuthorCore::transformRules_data()
{
    using Op = std::function<void(MarkerBoard&, int)>;
    QTest::addColumn<Op>("op");
    QTest::addColumn<int>("marker");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<Vec3>("rotation");
    QTest::addColumn<Vec3>("translation");
    QTest::addColumn<float>("scale");

    // Every marker starts at rotation (5, 5, 5), translation (1, 2, 3), scale 2.
    const Vec3 r0{5, 5, 5}, t0{1, 2, 3};
    QTest::newRow("rotation") << Op([](MarkerBoard& b, int n) {
        b.setRotation(n, {90, 0, -45});
    }) << 3 << true << Vec3{90, 0, -45}
                              << t0 << 2.0f;
    QTest::newRow("scale") << Op([](MarkerBoard& b, int n) { b.setScale(n, 0.5f); }) << 3 << true << r0 << t0 << 0.5f;
    QTest::newRow("translate accumulates") << Op([](MarkerBoard& b, int n) {
        b.translate(n, 1, 0, 0);
        b.translate(n, 1, -2, 0.5f);
    }) << 3 << true << r0 << Vec3{3, 0, 3.5f}
                                           << 2.0f;
    QTest::newRow("reset position") << Op([](MarkerBoard& b, int n) { b.resetPosition(n); }) << 3 << true << r0
                                    << Vec3{0, 0, 0} << 2.0f;
    QTest::newRow("reset rotation") << Op([](MarkerBoard& b, int n) { b.resetRotation(n); }) << 3 << true
                                    << Vec3{0, 0, 0} << t0 << 2.0f;
    QTest::newRow("reset scale") << Op([](MarkerBoard& b, int n) { b.resetScale(n); }) << 3 << true << r0 << t0 << 1.0f;
    QTest::newRow("fit to marker") << Op([](MarkerBoard& b, int n) {
        static_cast<RecordingDisplay*>(b.display())->fitScale = 7.0f;
        b.fitToMarker(n);
    }) << 3 << true << r0 << t0 << 7.0f;
    QTest::newRow("fit without size") << Op([](MarkerBoard& b, int n) { b.fitToMarker(n); }) << 3 << false << r0 << t0
                                      << 2.0f;
    QTest::newRow("stand on marker") << Op([](MarkerBoard& b, int n) {
        auto* d = static_cast<RecordingDisplay*>(b.display());
        d->hasStandingOffset = true;
        d->offset = {0, 0, 40};
        b.standOnMarker(n);
    }) << 3 << true << r0 << Vec3{0, 0, 40}
                                     << 2.0f;
    QTest::newRow("stand without size") << Op([](MarkerBoard& b, int n) { b.standOnMarker(n); }) << 3 << false << r0
                                        << t0 << 2.0f;
    const Op all = [](MarkerBoard& b, int n) {
        auto* d = static_cast<RecordingDisplay*>(b.display());
        d->fitScale = 7.0f;
        d->hasStandingOffset = true;
        b.setRotation(n, {1, 1, 1});
        b.setScale(n, 9.0f);
        b.translate(n, 1, 1, 1);
        b.resetPosition(n);
        b.resetRotation(n);
        b.resetScale(n);
        b.fitToMarker(n);
        b.standOnMarker(n);
    };
    QTest::newRow("marker 20") << all << 20 << false << r0 << t0 << 2.0f;
    QTest::newRow("marker -1") << all << -1 << false << r0 << t0 << 2.0f;
}

void TestAuthorCore::transformRules()
{
    using Op = std::function<void(MarkerBoard&, int)>;
    QFETCH(Op, op);
    QFETCH(int, marker);
    QFETCH(bool, changes);
    QFETCH(Vec3, rotation);
    QFETCH(Vec3, translation);
    QFETCH(float, scale);

    MarkerBoard board;
    RecordingDisplay display;
    board.setDisplay(&display);
    for (int n = 0; n < kMarkerCount; ++n) {
        board.setRotation(n, {5, 5, 5});
        board.translate(n, 1, 2, 3);
        board.setScale(n, 2.0f);
    }
    const Scene before = board.scene();
    display.transforms.clear();

    Signals spy(board);
    op(board, marker);
    const int shownAt = MarkerBoard::isMarker(marker) ? marker : 0;
    const MarkerRecord& r = board.record(shownAt);
    QCOMPARE(r.rotation, rotation);
    QCOMPARE(r.translation, translation);
    QCOMPARE(r.scale, scale);
    if (!changes) {
        QCOMPARE(board.scene(), before);
        QCOMPARE(spy.total(), 0);
        QVERIFY(display.transforms.empty());
        return;
    }
    // The display shows the record as the board holds it; no other marker moved.
    QCOMPARE(display.transforms.at(marker), r);
    QVERIFY(spy.transform.size() >= 1);
    QCOMPARE(spy.transform.last().first().toInt(), marker);
    for (int n = 0; n < kMarkerCount; ++n) {
        if (n != marker)
            QCOMPARE(board.record(n), before.markers[size_t(n)]);
    }
}

void TestAuthorCore::labelsAndSelection()
{
    MarkerBoard board;
    RecordingDisplay display;
    board.setDisplay(&display);
    Signals spy(board);
    const QList<Label> two{label("uno"), label("dos")};

    board.setLabels(6, two); // shown by the board
    QCOMPARE(board.record(6).labels, two);
    QCOMPARE(display.labels.at(6), two);
    QCOMPARE(display.labelCalls, 1);

    const QList<Label> edited{label("editada")};
    board.takeLabels(6, edited); // the view shows them already: not shown again
    QCOMPARE(board.record(6).labels, edited);
    QCOMPARE(display.labelCalls, 1);
    QCOMPARE(spy.labels.size(), 2);

    board.setLabels(20, two);
    board.takeLabels(-1, two);
    QCOMPARE(spy.labels.size(), 2);

    const int cases[][2] = {{7, 7}, {-1, -1}, {20, -1}, {0, 0}, {-5, -1}};
    for (const auto& c : cases) {
        board.select(c[0]);
        QCOMPARE(board.selected(), c[1]);
        QCOMPARE(display.selection, c[1]);
        QCOMPARE(spy.selection.last().first().toInt(), c[1]);
    }
}

void TestAuthorCore::shareFileChoice()
{
    const ExportKind& viewer = exportKind(ExportTarget::Viewer);
    const ExportKind& mobile = exportKind(ExportTarget::Mobile);
    QCOMPARE(shareFileName("/t", viewer, 7), QStringLiteral("/t/shareMe_0007.qvx2"));
    QCOMPARE(shareFileName("/t", mobile, 9999), QStringLiteral("/t/shareMe_9999.qvm2"));

    QTemporaryDir dir;
    const QString d = dir.path();
    QCOMPARE(chooseShareFile(d, viewer), d + "/shareMe_0000.qvx2");
    // An old share file is replaced; a folder in the way is skipped; a link is removed, never followed.
    QFile(d + "/shareMe_0000.qvx2").open(QIODevice::WriteOnly);
    QCOMPARE(chooseShareFile(d, viewer), d + "/shareMe_0000.qvx2");
    QVERIFY(!QFileInfo::exists(d + "/shareMe_0000.qvx2"));
    QVERIFY(QDir(d).mkdir("shareMe_0000.qvm2"));
    const QString target = m_dir.filePath("keep.txt");
    QFile keep(target);
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.write("mine");
    keep.close();
    QVERIFY(QFile::link(target, d + "/shareMe_0001.qvm2"));
    QCOMPARE(chooseShareFile(d, mobile), d + "/shareMe_0001.qvm2");
    QVERIFY(!QFileInfo(d + "/shareMe_0001.qvm2").isSymLink());
    QVERIFY(QFileInfo(target).isFile());
}

void TestAuthorCore::sharedNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("sent");
    const int viewer = int(ExportTarget::Viewer);
    QTest::newRow("saved scene") << shareTitleOf("/d/Sistema solar.qvs2") << viewer << "Sistema solar.qvx2";
    QTest::newRow("dots in the name, mobile")
        << shareTitleOf("/d/clase 3.b.qvs2") << int(ExportTarget::Mobile) << "clase 3.b.qvm2";
    QTest::newRow("never saved") << shareTitleOf(QString()) << viewer << "Escena.qvx2";
    QTest::newRow("typed blank") << "   " << viewer << "Escena.qvx2";
    QTest::newRow("typed with spaces") << "  Mi   clase " << viewer << "Mi clase.qvx2";
    QTest::newRow("typed with the suffix") << "Feria.QVX2" << viewer << "Feria.qvx2";
    QTest::newRow("not ASCII") << QStringLiteral("Año 日本") << viewer << QStringLiteral("Año 日本.qvx2");
    QTest::newRow("very long") << QString(300, QLatin1Char('a')) << viewer << QString(200, QLatin1Char('a')) + ".qvx2";
}

void TestAuthorCore::sharedNames()
{
    QFETCH(QString, title);
    QFETCH(int, target);
    QFETCH(QString, sent);
    QCOMPARE(sharedFileName(title, exportKind(ExportTarget(target)), QStringLiteral("Escena")), sent);
}

void TestAuthorCore::exportChoices_data()
{
    QTest::addColumn<bool>("noLogo");
    QTest::addColumn<QString>("logoFile");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("custom");

    QTest::newRow("no logo, viewer") << true << "logo.png" << int(ExportTarget::Viewer) << false;
    QTest::newRow("chosen logo, mobile") << false << "logo.png" << int(ExportTarget::Mobile) << true;
    QTest::newRow("no file: built-in, viewer") << false << "" << int(ExportTarget::Viewer) << true;
}

void TestAuthorCore::exportChoices()
{
    QFETCH(bool, noLogo);
    QFETCH(QString, logoFile);
    QFETCH(int, target);
    QFETCH(bool, custom);

    // The share limit is 50 MB of 1,048,576 bytes, as the refusal says.
    QCOMPARE(kMaxShareBytes, qint64(52428800));
    QVERIFY(shareSizeAllowed(52428800));
    QVERIFY(!shareSizeAllowed(52428801));
    QCOMPARE(wholeMegabytes(52428801), qint64(50));
    QCOMPARE(wholeMegabytes(2 * 1048576 - 1), qint64(1));

    QTemporaryDir dir;
    const QString logo = logoFile.isEmpty() ? QString() : writePicture(dir.filePath(logoFile), Qt::green);
    const LogoChoice choice = exportLogoChoice(noLogo, logo);
    QCOMPARE(choice.custom, custom);
    QCOMPARE(choice.file, noLogo ? QString() : logo);

    const auto t = ExportTarget(target);
    QByteArray data;
    QVERIFY(buildExportSceneData(t, Scene(), &data, TempCleanup::Keep));
    const QString out = dir.filePath(QStringLiteral("escena.") + QLatin1String(exportKind(t).suffix));
    QVERIFY(writeExportArchive(t, out, data, choice));
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QByteArray logoPng;
    if (t == ExportTarget::Mobile) {
        MobileArchiveContents contents;
        QVERIFY(parseMobileArchive(bytes, &contents));
        logoPng = contents.logoPng;
    } else {
        ViewerArchiveContents contents;
        QCOMPARE(parseViewerArchive(bytes, true, &contents), ArchiveParseStatus::Ok);
        QCOMPARE(contents.layout, ArchiveLayout::ViewerFormat2);
        logoPng = contents.logoPng;
    }
    QCOMPARE(logoPng, buildLogoPng(choice));
}

void TestAuthorCore::importBatch_data()
{
    QTest::addColumn<QStringList>("sources");  // below the source folder; "!" marks one that is not there
    QTest::addColumn<QStringList>("existing"); // model files already in the import folder
    QTest::addColumn<QList<ReplaceAnswer>>("answers");
    QTest::addColumn<int>("stopBefore");
    QTest::addColumn<QStringList>("targets"); // the model file of each source, written or not
    QTest::addColumn<QString>("results"); // of each source: I imported, F failed, K kept, N not a file, S not reached
    QTest::addColumn<int>("asked");

    using L = QStringList;
    using A = QList<ReplaceAnswer>;
    QTest::newRow("a missing one skipped")
        << L{"uno.png", "!nada.png", "dos.v2.jpg"} << L{} << A{} << -1 << L{"uno", "nada", "dos"} << "INI" << 0;
    QTest::newRow("a bad file in the middle fails alone")
        << L{"uno.png", "roto.png", "tres.png"} << L{} << A{} << -1 << L{"uno", "roto", "tres"} << "IFI" << 0;
    QTest::newRow("one kept, the batch goes on") << L{"uno.png", "dos.png", "tres.png"} << L{"dos"}
                                                 << A{ReplaceAnswer::No} << -1 << L{"uno", "dos", "tres"} << "IKI" << 1;
    QTest::newRow("no to all keeps the rest unasked")
        << L{"uno.png", "dos.png", "tres.png"} << L{"uno", "dos"} << A{ReplaceAnswer::NoToAll} << -1
        << L{"uno", "dos", "tres"} << "KKI" << 1;
    QTest::newRow("yes to all replaces the rest unasked")
        << L{"uno.png", "dos.png", "tres.png"} << L{"uno", "tres"} << A{ReplaceAnswer::YesToAll} << -1
        << L{"uno", "dos", "tres"} << "III" << 1;
    QTest::newRow("yes, then no") << L{"uno.png", "dos.png"} << L{"uno", "dos"}
                                  << A{ReplaceAnswer::Yes, ReplaceAnswer::No} << -1 << L{"uno", "dos"} << "IK" << 2;
    QTest::newRow("stopped between files")
        << L{"uno.png", "dos.png", "tres.png"} << L{} << A{} << 2 << L{"uno", "dos", "tres"} << "IIS" << 0;
    // Two sources of one name never write one model file: the second keeps its format in the name.
    QTest::newRow("one name, two formats")
        << L{"spider.obj", "spider.fbx"} << L{} << A{} << -1 << L{"spider", "spider_fbx"} << "II" << 0;
    QTest::newRow("one name, one format, two folders") << L{"uno.png", "otra/uno.png", "otra2/uno.png"} << L{} << A{}
                                                       << -1 << L{"uno", "uno_png", "uno_png_2"} << "III" << 0;
    // A model file of another format from before is left alone; one of the same format is asked about.
    QTest::newRow("another format from before")
        << L{"spider.fbx"} << L{"spider"} << A{} << -1 << L{"spider_fbx"} << "I" << 0;
}

void TestAuthorCore::importBatch()
{
    QFETCH(QStringList, sources);
    QFETCH(QStringList, existing);
    QFETCH(QList<ReplaceAnswer>, answers);
    QFETCH(int, stopBefore);
    QFETCH(QStringList, targets);
    QFETCH(QString, results);
    QFETCH(int, asked);

    const auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QTemporaryDir dir;
    const QString src = dir.filePath("fuentes"), lib = dir.filePath("biblioteca");
    QVERIFY(QDir().mkpath(src) && QDir().mkpath(lib));
    QStringList files;
    for (const QString& name : sources) {
        const QString path = src + '/' + QString(name).remove('!');
        QDir().mkpath(QFileInfo(path).path());
        files << path;
        if (name.startsWith('!'))
            continue;
        if (name == "roto.png") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("no es una imagen");
        } else if (name.startsWith("spider.")) {
            const QString folder = name.endsWith(".obj") ? "OBJ" : "FBX";
            for (const QString& side : QDir("/usr/share/assimp/models/" + folder).entryList({"spider.*", "*.jpg"}))
                QFile::copy("/usr/share/assimp/models/" + folder + '/' + side, src + '/' + side);
        } else {
            QVERIFY(!writePicture(path, Qt::magenta).isEmpty());
        }
    }
    // Model files from before: a picture model ("png"), or the OBJ of the spider.
    QMap<QString, QByteArray> before;
    for (const QString& name : existing) {
        const QString target = lib + '/' + name + ".qmd";
        const QString suffix = QLatin1String(name == "spider" ? "obj" : "png");
        QVERIFY(writeModelFile(target, name == "spider" ? 0 : 2, suffix, qCompress(QByteArray("png")),
                               qCompress(QByteArray("old")), {}));
        before.insert(target, bytesOf(target));
    }

    ModelImporter importer;
    RecordingBatchDisplay display;
    display.answers = answers;
    display.stopBefore = stopBefore;
    const ImportBatchOutcome outcome = importFiles(files, lib, importer, display);

    QCOMPARE(display.finishedCalls, 1);
    QCOMPARE(outcome.end, stopBefore < 0 ? ImportBatchEnd::Completed : ImportBatchEnd::Stopped);
    QCOMPARE(outcome.files.size(), files.size());
    QCOMPARE(display.askedSources.size(), asked);
    for (int i = 0; i < display.askedSources.size(); ++i) // the question names the file it is about
        QCOMPARE(libraryImportTarget(lib, display.askedSources[i]), display.askedTargets[i]);
    const QString code = QStringLiteral("IFKNS");
    const QList<ImportedFile::Result> kinds{ImportedFile::Result::Imported, ImportedFile::Result::Failed,
                                            ImportedFile::Result::KeptExisting, ImportedFile::Result::NotAFile,
                                            ImportedFile::Result::NotReached};
    for (int i = 0; i < files.size(); ++i) {
        const ImportedFile& f = outcome.files[i];
        QCOMPARE(f.source, files[i]);
        QCOMPARE(f.target, lib + '/' + targets[i] + ".qmd");
        QCOMPARE(int(f.result), int(kinds[code.indexOf(results[i])]));
        const bool written = QFileInfo::exists(f.target) && bytesOf(f.target) != before.value(f.target);
        QCOMPARE(written, f.result == ImportedFile::Result::Imported);
        if (written) {
            Model_v0_0 m;
            QVERIFY2(m.load(f.target), qPrintable(f.target));
        }
        if (f.result == ImportedFile::Result::Failed) {
            QCOMPARE(f.failure, ModelImporter::Failure::ContentUnreadable);
            QVERIFY(!f.reason.isEmpty());
        }
    }
    QCOMPARE(outcome.imported, int(results.count('I')));
    // The summary says how many of how many, and names every file that is not in the library.
    const QString summary = importSummaryText(outcome);
    QVERIFY2(
        summary.startsWith(QStringLiteral("Se importaron %1 de %2 archivos.").arg(outcome.imported).arg(files.size())),
        qPrintable(summary));
    for (const ImportedFile& f : outcome.files) {
        if (f.result != ImportedFile::Result::Imported)
            QVERIFY2(summary.contains(QStringLiteral("• ") + QFileInfo(f.source).fileName() + ": "),
                     qPrintable(summary));
    }
}

void TestAuthorCore::mobileTakesOnlyObj()
{
    // The unpacked content of a picture model and of an imported OBJ, and a vanished one.
    QTemporaryDir dir;
    const QString obj = dir.filePath("Caja.OBJ");
    QVERIFY(QFile::copy("/usr/share/assimp/models/OBJ/box.obj", obj));
    ModelImporter importer;
    const QString objModel = dir.filePath("caja.qmd");
    QVERIFY(importer.importFile(obj, objModel));

    MarkerBoard board;
    QVERIFY(board.associate(0, objModel));
    QVERIFY(board.associate(1, m_red));
    Scene scene = board.scene();
    scene.markers[2].modelFile = m_dir.filePath("perdido.qmd");
    ContentFiles mains = board.contentFiles();
    mains[2] = dir.filePath("perdido.png"); // not there: not checked

    QCOMPARE(modelsUnsuitableForMobile(scene, mains), QStringList{m_red});
    // The tool checks the suffix the model files store, and comes to the same answer.
    QCOMPARE(modelsUnsuitableForMobile(scene), QStringList{m_red});
    const struct
    {
        const char* suffix;
        bool taken;
    } suffixes[] = {{"obj", true},  {"OBJ", true}, {"Obj", true},  {"png", false},
                    {"fbx", false}, {"", false},   {"objx", false}};
    for (const auto& s : suffixes)
        QCOMPARE(mobileTakesContent(QString::fromLatin1(s.suffix)), s.taken);
}

void TestAuthorCore::servicePageOnlyFromAWebAddress_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("page");
    QTest::newRow("http") << "http://127.0.0.1:8080/s/ab12"
                          << "http://127.0.0.1:8080/s/ab12";
    QTest::newRow("https, spaces around") << "  https://aula.local/s/1\n"
                                          << "https://aula.local/s/1";
    QTest::newRow("a script") << "javascript:alert(1)" << QString();
    QTest::newRow("a file") << "file:///etc/passwd" << QString();
    QTest::newRow("no host") << "http:///s/1" << QString();
    QTest::newRow("words") << "Escena demasiado grande" << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestAuthorCore::servicePageOnlyFromAWebAddress()
{
    // The share answer comes from the network: only a web page is opened.
    QFETCH(QString, answer);
    QFETCH(QString, page);
    QCOMPARE(servicePage(answer).toString(), page);
}

QTEST_MAIN(TestAuthorCore)
#include "tst_author_core.moc"
