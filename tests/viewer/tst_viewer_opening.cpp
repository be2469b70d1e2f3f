// Quorvane Viewer's opening path without a window: which file names open and how, what reaches the view
// marker by marker, the markers the scene uses against those left empty, the one message for each outcome,
// and that nothing lands in the authoring program's folder.
#include "TestFiles.h"

#include "ArchiveOpening.h"
#include "Compression.h"
#include "Model.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quorvane;

namespace {

// A view that refuses the markers it is told to, and notes the rest.
class RecordingTarget : public SceneTarget
{
public:
    // Markers whose content this view declines. A refused marker still logs its "model" step but
    // never enters `contents`, so `showsContent` reports it as not shown.
    QList<int> refuse;
    // Ordered log of each call. For each marker it holds "model N" only when a content file came,
    // then one "label N text" per label, then "transform N scale" when the scale is not exactly 1.
    // The tests compare this order verbatim.
    QStringList steps;
    // Content file kept per marker, only for markers not refused; `showsContent` answers from
    // these keys.
    QMap<int, QString> contents;

    // The model step is logged before the refusal check, so in `usedAndEmptyMarkers` marker 17
    // appears in `steps` yet is missing from `contents`.
    void applyMarker(int marker, const QString& contentFile, const MarkerRecord& record) override
    {
        if (!contentFile.isEmpty()) {
            steps << QStringLiteral("model %1").arg(marker);
            if (!refuse.contains(marker))
                contents[marker] = contentFile;
        }
        for (const Label& label : record.labels)
            steps << QStringLiteral("label %1 %2").arg(marker).arg(label.text);
        // An exact float comparison: a scale of 2.5 logs "transform 6 2.5", while the default
        // scale logs nothing.
        if (record.scale != 1.0f)
            steps << QStringLiteral("transform %1 %2").arg(marker).arg(record.scale);
    }
    bool showsContent(int marker) const override { return contents.contains(marker); }
};

// A compressed field declaring `declared` bytes around a five-byte stream: a zip bomb's claim, made
// without storing or inflating it.
QByteArray bombField(quint32 declared)
{
    // Only the leading four bytes are overwritten with `declared` in big-endian; the five-byte
    // stream stays, so the size the field claims has nothing to do with what it inflates to.
    QByteArray field = compressField("zeros");
    qToBigEndian(declared, field.data());
    return field;
}

// An OBJ model file whose thumbnail, content and `sides` side files each claim `declared` bytes.
QString bombModel(const QDir& dir, const QString& name, quint32 declared, int sides = 0)
{
    const QString path = dir.filePath(name + QStringLiteral(".qmd"));
    QList<ModelSideEntry> entries;
    for (int i = 0; i < sides; ++i)
        entries.append({name + QStringLiteral("_resdir/m%1.mtl").arg(i), bombField(declared)});
    // Thumbnail, content and every side entry all claim `declared`, so with two sides one model
    // claims four times `declared`. A failed write yields an empty path.
    return writeModelFile(path, ResourceModel, QStringLiteral("obj"), bombField(declared), bombField(declared), entries)
               ? path
               : QString();
}

// A picture model file: `pixels` stand for the picture.
QString pictureModel(const QDir& dir, const QString& name, const QByteArray& pixels)
{
    const QString path = dir.filePath(name + QStringLiteral(".qmd"));
    // The content inflates back to exactly `pixels`, which the tests read from the unpacked file
    // to check the bytes that reach the view.
    return writeModelFile(path, Picture, QStringLiteral("png"), compressField("thumb"), compressField(pixels))
               ? path
               : QString();
}

} // namespace

class TestViewerOpening : public QObject
{
    Q_OBJECT
private slots:
    void opensUnderEitherLetterCase_data();
    void opensUnderEitherLetterCase();
    void usedAndEmptyMarkers();
    void oversizedLogoIsLeftOut();
    void oneMessagePerOutcome_data();
    void oneMessagePerOutcome();
    void defaultSceneOpensWhole();
    void hostileArchivesAreSaidOnce_data();
    void hostileArchivesAreSaidOnce();
};

void TestViewerOpening::opensUnderEitherLetterCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");
    // Rows pair a file name with whether the name alone makes it open. The archive written is the
    // same in every row.
    QTest::newRow("qvx2") << "feria.qvx2" << true;
    QTest::newRow("QVX2 from another system") << "FERIA.QVX2" << true;
    QTest::newRow("Qvx2") << "feria.Qvx2" << true;
    QTest::newRow("mobile archive") << "feria.qvm2" << false;
    QTest::newRow("no suffix") << "feria" << false;
    // Only the final suffix counts, so a trailing ".txt" makes the name ignored.
    QTest::newRow("suffix of a longer name") << "feria.qvx2.txt" << false;
}

void TestViewerOpening::opensUnderEitherLetterCase()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    Scene scene;
    // Marker 6 gets a picture, a scale and one label with a non-ASCII text, so all three kinds of
    // step appear and the label text must survive the round trip.
    scene.markers[6].modelFile = pictureModel(QDir(dir.path()), QStringLiteral("cartel"), "PIXELS");
    scene.markers[6].scale = 2.5f;
    scene.markers[6].labels = {Label{}};
    scene.markers[6].labels[0].text = QStringLiteral("Mañana");
    QByteArray data;
    QVERIFY(buildViewerSceneData(scene, &data, TempCleanup::Keep));
    const QString path = dir.filePath(name);
    QVERIFY(writeViewerArchive(path, data, buildLogoPng({true, QString()})));

    RecordingTarget view;
    const ViewerSceneOpening o = openViewerScene(path, view);
    QCOMPARE(isViewerArchiveName(path), opens);
    QCOMPARE(o.status, opens ? ViewerOpenStatus::Opened : ViewerOpenStatus::Ignored);
    // An ignored name reaches the view with nothing, not even labels.
    if (!opens) {
        QVERIFY(view.steps.isEmpty());
        return;
    }
    // Format 2 whatever the letter case: the label and the logo come along.
    QCOMPARE(o.layout, ArchiveLayout::ViewerFormat2);
    QCOMPARE(view.steps, (QStringList{"model 6", "label 6 Mañana", "transform 6 2.5"}));
    QCOMPARE(testutil::readFile(view.contents[6]), QByteArray("PIXELS"));
    // The unpacked content lives under the viewer's own temporary directory, compared through its
    // canonical path. The check after next confirms `tempDirectory()` got no copy.
    QVERIFY(view.contents[6].startsWith(viewerTempDirectory().canonicalPath() + QLatin1Char('/')));
    // The logo comes back at the 256 x 256 size `buildLogoPng` writes.
    QCOMPARE(o.logo.size(), QSize(256, 256));
    QVERIFY(!QFileInfo::exists(tempDirectory().filePath(QStringLiteral("model00006.png"))));
    QCOMPARE(openingProblems(path, o), QString());
}

// Logos are written at 256 x 256; one that claims thousands of pixels a side is not decoded.
void TestViewerOpening::oversizedLogoIsLeftOut()
{
    QTemporaryDir dir;
    QByteArray data;
    QVERIFY(buildViewerSceneData(Scene(), &data, TempCleanup::Keep));
    const QString path = dir.filePath(QStringLiteral("logo.qvx2"));
    QVERIFY(writeViewerArchive(path, data, testutil::pngOfSize(3000, 3000)));
    RecordingTarget view;
    const ViewerSceneOpening o = openViewerScene(path, view);
    QCOMPARE(o.status, ViewerOpenStatus::Opened);
    // The archive still opens: the logo is known to be present (`hasLogo`) but is left undecoded.
    QVERIFY(o.hasLogo && o.logo.isNull());
}

void TestViewerOpening::usedAndEmptyMarkers()
{
    QTemporaryDir dir;
    Scene scene;
    for (int m : {1, 4, 9, 17})
        scene.markers[size_t(m)].modelFile = pictureModel(QDir(dir.path()), QStringLiteral("p%1").arg(m), "PIXELS");
    // Marker 9 carries a model file whose content does not inflate; marker 17's content the view cannot show.
    QVERIFY(writeModelFile(scene.markers[9].modelFile, Picture, QStringLiteral("png"), qCompress("THUMB"),
                           QByteArray("\x00\x00\x00\x10not zlib at all")));
    QByteArray data;
    QVERIFY(buildViewerSceneData(scene, &data, TempCleanup::Keep));
    const QString path = dir.filePath(QStringLiteral("e.qvx2"));
    QVERIFY(writeViewerArchive(path, data, buildLogoPng({})));

    RecordingTarget view;
    view.refuse = {17};
    const ViewerSceneOpening o = openViewerScene(path, view);
    // All four markers count as used, even the two that end up empty: 9 because nothing unpacked,
    // and 17 because the view refused it.
    QCOMPARE(o.usedMarkers, (QList<int>{1, 4, 9, 17}));
    QCOMPARE(o.emptyMarkers, (QList<int>{9, 17}));
    QVERIFY(view.steps.contains(QStringLiteral("model 17")));
    QVERIFY(!view.steps.contains(QStringLiteral("model 9"))); // nothing unpacked to show
    // Several empty markers share one plural sentence, joined by ", ".
    QCOMPARE(
        openingProblems(path, o),
        QStringLiteral("No se pudo abrir toda la escena %1.\n\nNo se pudo mostrar el contenido de las marcas 9, 17.")
            .arg(path));
}

void TestViewerOpening::oneMessagePerOutcome_data()
{
    QTest::addColumn<ViewerOpenStatus>("status");
    QTest::addColumn<bool>("versionOk");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QList<int>>("empty");
    QTest::addColumn<QString>("message"); // %1: the path
    // A whole opening yields an empty string, so the viewer has nothing to say.
    QTest::newRow("whole") << ViewerOpenStatus::Opened << true << true << QList<int>{} << QString();
    QTest::newRow("not a scene") << ViewerOpenStatus::Ignored << true << false << QList<int>{}
                                 << "El fichero %1 no es una escena de Quorvane Viewer (.qvx2).";
    QTest::newRow("unreadable") << ViewerOpenStatus::CannotOpen << true << false << QList<int>{}
                                << "No se pudo abrir en modo lectura el fichero %1";
    QTest::newRow("nothing after the magic")
        << ViewerOpenStatus::ProcessingError << true << false << QList<int>{} << "Error procesando archivo%1";
    // `complete` false adds the damaged-file sentence ahead of the marker sentence. One empty
    // marker takes the singular "marca", unlike the plural in `usedAndEmptyMarkers`.
    QTest::newRow("cut short, one marker empty")
        << ViewerOpenStatus::Opened << true << false << QList<int>{12}
        << "No se pudo abrir toda la escena %1.\n\nEl fichero está incompleto o dañado: se muestra lo que se pudo "
           "leer.\nNo se pudo mostrar el contenido de la marca 12.";
    // Here `complete` is also false, yet only the version sentence appears: an unknown version
    // replaces the damaged-file sentence rather than adding to it.
    QTest::newRow("unknown version")
        << ViewerOpenStatus::Opened << false << false << QList<int>{}
        << "No se pudo abrir toda la escena %1.\n\nEsta versión no sabe leer la escena: el "
           "fichero está dañado o se hizo con una versión más reciente de Quorvane.";
}

void TestViewerOpening::oneMessagePerOutcome()
{
    QFETCH(ViewerOpenStatus, status);
    QFETCH(bool, versionOk);
    QFETCH(bool, complete);
    QFETCH(QList<int>, empty);
    QFETCH(QString, message);
    // The opening result is built by hand with only the fields the message reads, so no file is
    // touched and the path need not exist.
    ViewerSceneOpening o;
    o.status = status;
    o.versionOk = versionOk;
    o.complete = complete;
    o.emptyMarkers = empty;
    const QString path = QStringLiteral("/home/ana/Escritorio/feria.qvx2");
    QCOMPARE(openingProblems(path, o), message.isEmpty() ? QString() : message.arg(path));
}

// The scene that comes with the program: the sample library on markers 0 to 3, with the built-in logo.
void TestViewerOpening::defaultSceneOpensWhole()
{
    RecordingTarget view;
    const ViewerSceneOpening o = openViewerScene(QStringLiteral(VIEWER_DEFAULT_SCENE), view);
    QCOMPARE(o.status, ViewerOpenStatus::Opened);
    QCOMPARE(o.usedMarkers, (QList<int>{0, 1, 2, 3}));
    QVERIFY(o.emptyMarkers.isEmpty());
    // `QMap` keys come back in ascending order, so this also checks that all four markers were
    // kept.
    QCOMPARE(view.contents.keys(), (QList<int>{0, 1, 2, 3}));
    QVERIFY(!o.logo.isNull());
    QCOMPARE(openingProblems(QStringLiteral(VIEWER_DEFAULT_SCENE), o), QString());
}

// What the viewer's opening says of hostile archives: one model that would unpack too much, models that
// together would, and far too many labels (100,000 on one marker). The files are a few KiB on disk.
void TestViewerOpening::hostileArchivesAreSaidOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<ViewerOpenStatus>("status");
    QTest::addColumn<QList<int>>("empty");
    QTest::addColumn<QString>("message"); // %1: the path; %2, %3: sizes as the message formats them
    // Marker 5's model claims 4 x 300 MiB, over the per-model cap. Only that marker empties, and
    // the message shows just the cap (`%3`).
    QTest::newRow("one model over its cap")
        << "model" << ViewerOpenStatus::Opened << QList<int>{5}
        << "No se pudo abrir toda la escena %1.\n\nNo se pudo mostrar el contenido de la marca 5.\nMotivo: el modelo "
           "ocuparía más de %3 al desempaquetarse";
    // Four models of two 300 MiB fields each exceed the whole-scene cap. The opening stops with
    // `TooLarge` before any marker is applied, so no marker is listed empty.
    QTest::newRow("models over the archive cap together")
        << "archive" << ViewerOpenStatus::TooLarge << QList<int>{}
        << "No se abrió la escena %1: sus modelos ocuparían %2 al desempaquetarse, más de los %3 que admite una "
           "escena.";
    // 100,000 labels on one marker keep 64, so 100000 - 64 = 99936 are omitted; the scene-wide
    // limit of 1280 is never reached.
    QTest::newRow("100,000 labels")
        << "labels" << ViewerOpenStatus::Opened << QList<int>{}
        << "No se pudo abrir toda la escena %1.\n\nEtiquetas omitidas: 99936 (se admiten como mucho 64 por marca y "
           "1280 por escena).";
}

void TestViewerOpening::hostileArchivesAreSaidOnce()
{
    QFETCH(QString, kind);
    QFETCH(ViewerOpenStatus, status);
    QFETCH(QList<int>, empty);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QDir d(dir.path());
    // 600 MiB is 629,145,600 bytes, within `quint32`. Each bomb field claims half of it, 300 MiB.
    const quint32 mib600 = 600u * 1024 * 1024;
    Scene scene;
    if (kind == QLatin1String("model")) {
        scene.markers[5].modelFile = bombModel(d, QStringLiteral("bomba"), mib600 / 2, 2); // 4 x 300 MiB
        // An ordinary picture beside the bomb checks that one oversized model does not stop the
        // other markers.
        scene.markers[6].modelFile = pictureModel(d, QStringLiteral("cartel"), "PIXELS");
    } else if (kind == QLatin1String("archive")) {
        for (int m = 0; m < 4; ++m) // 4 x 600 MiB
            scene.markers[size_t(m)].modelFile = bombModel(d, QStringLiteral("b%1").arg(m), mib600 / 2);
    } else {
        scene.markers[2].labels = QList<Label>(100000, Label{});
    }
    QByteArray data;
    QVERIFY(buildViewerSceneData(scene, &data, TempCleanup::Keep));
    const QString path = dir.filePath(QStringLiteral("hostil.qvx2"));
    QVERIFY(writeViewerArchive(path, data, buildLogoPng({})));

    RecordingTarget view;
    const ViewerSceneOpening o = openViewerScene(path, view);
    QCOMPARE(o.status, status);
    QCOMPARE(o.emptyMarkers, empty);
    // The cap shown in `%3` is the per-model one only for the "model" row.
    const qint64 cap = kind == QLatin1String("model") ? kMaxModelUnpackedBytes : kMaxArchiveUnpackedBytes;
    const QLocale locale;
    // `%1` is filled with `arg`, but `%2` and `%3` are replaced literally. A chained `arg` would
    // fill the lowest remaining marker, putting the unpacked size into `%3` in the "model" row,
    // which has no `%2`.
    QCOMPARE(openingProblems(path, o),
             message.arg(path)
                 .replace(QStringLiteral("%2"), locale.formattedDataSize(o.unpackBytes, 2, QLocale::DataSizeIecFormat))
                 .replace(QStringLiteral("%3"), locale.formattedDataSize(cap, 2, QLocale::DataSizeIecFormat)));
    if (kind == QLatin1String("model")) {
        QVERIFY(view.contents.contains(6)); // the honest marker still shows
        // The oversized content was never written out under the viewer's temporary directory.
        QVERIFY(!QFileInfo::exists(viewerTempDirectory().filePath(QStringLiteral("model00005.png"))));
    }
    if (kind == QLatin1String("archive"))
        QVERIFY(view.steps.isEmpty());
    if (kind == QLatin1String("labels"))
        QCOMPARE(view.steps.count(), kMaxLabelsPerMarker);
}

// No window is created: the opening path runs against `RecordingTarget` alone.
QTEST_GUILESS_MAIN(TestViewerOpening)
#include "tst_viewer_opening.moc"
