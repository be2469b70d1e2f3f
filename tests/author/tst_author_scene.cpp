// Scenes in Quorvane Author: what is saved comes back, model files that are missing or hostile are
// reported once and never write outside the temporary folder, the readers are chosen by suffix, and
// closing the window with content on the markers asks first.
#include "FrameLoop.h"
#include "AuthorTestUtil.h"
#include "DialogAnswers.h"
#include "FullDisk.h"
#include "Label3d.h"
#include "Limits.h"
#include "MarcaPushButton.h"
#include "MarkerContent.h"
#include "Model.h"
#include "Quorvane.h"
#include "Resources.h"
#include "Scene.h"
#include "TestFiles.h"
#include "ViewerWidget.h"
#include "MarkerBoard.h"
#include "ui_Quorvane.h"

#include <QtTest>

#include <QFileDialog>
#include <QLineEdit>

#include <sys/stat.h>

using namespace quorvane;
using testutil::filesBelow;

namespace {

// What the view shows, with the model files the board holds (saving writes the board's scene, so a
// round trip through a file compares the two).
Scene sceneOf(const Quorvane& w)
{
    // Builds a scene from two sources: the view slot gives each marker's record (transform, scale,
    // labels), and the board then overrides the model file. A marker whose model could not be
    // opened still keeps its path in the board while its view slot has an empty file name, so a
    // scene built this way still lists every reference.
    Scene s;
    for (int i = 0; i < kMarkerCount; ++i) {
        s.markers[size_t(i)] = w.viewWidget()->slot(i)->record();
        // Taking the model file from the board, not the view, is what lets
        // missingModelsAreSaidOnce compare the reopened scene with the written one, missing paths
        // included.
        s.markers[size_t(i)].modelFile = w.markerBoard().modelFile(i);
    }
    return s;
}

// Fills a Label field by field. The arguments come in the order the fields are set: text, font
// colour, background colour, anchor, distance, angle, character size.
Label label(const char* utf8, std::array<float, 4> font, std::array<float, 4> background, std::array<float, 3> anchor,
            float distance, float angle, float size)
{
    Label l;
    l.text = QString::fromUtf8(utf8);
    l.fontColor = font;
    l.backgroundColor = background;
    l.anchor = anchor;
    l.distance = distance;
    l.angle = angle;
    l.characterSize = size;
    return l;
}

void compareScenes(const Scene& actual, const Scene& expected)
{
    // Compares one marker at a time so a failure names the marker index. QVERIFY2 returns only
    // from this helper, so the calling test carries on after a mismatch, but the failure is still
    // recorded.
    for (int i = 0; i < kMarkerCount; ++i)
        QVERIFY2(actual.markers[size_t(i)] == expected.markers[size_t(i)],
                 qPrintable(QStringLiteral("marker %1").arg(i)));
}

} // namespace

class TestAuthorScene : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // QtTest calls this before every test function and every data row, so each one starts with
    // freshly installed recording hooks.
    void init();
    void saveClearOpenGivesTheSameScene();
    void missingModelsAreSaidOnce();
    void hostileSceneWritesOnlyInTheTemporaryFolder();
    void readersAndFailures_data();
    void readersAndFailures();
    void saveAndOpenThroughTheirDialogs();
    void closeQuestion_data();
    void closeQuestion();
    void fullDiskKeepsTheOldScene();
    void commandLineScene();

private:
    // The arguments are passed to the window as its command line, with the program name first (see
    // commandLineScene). If the window is never exposed, this only warns and does not fail, so the
    // test goes on with an unexposed window.
    std::unique_ptr<Quorvane> window(const QStringList& arguments = {});
    // Content on markers 0, 3 and 7 with transforms, and labels on 3 and on empty marker 12.
    void author(Quorvane& w);

    // Shared by every test in the class: the library models and every scene file are written below
    // this one folder, which is what hostileSceneWritesOnlyInTheTemporaryFolder checks.
    QTemporaryDir m_tmp;
    QString m_red, m_blue, m_duck;
};

void TestAuthorScene::initTestCase()
{
    initResources();
    testutil::skipLabelsInfo();
    // The two picture models are made once here and reused by every test. An empty path means the
    // model could not be made.
    const QString lib = m_tmp.filePath(QStringLiteral("library"));
    m_red = testutil::pictureModel(lib, QStringLiteral("rojo"), Qt::red);
    m_blue = testutil::pictureModel(lib, QStringLiteral("azul"), Qt::blue);
    QVERIFY(!m_red.isEmpty() && !m_blue.isEmpty());
    // A real 3D model with its texture, imported as the window imports it.
    m_duck = lib + QStringLiteral("/duck.qmd");
    ModelImporter importer;
    // This needs the sample duck file at that system path; without it, initTestCase fails and no
    // test in the class runs.
    QVERIFY(importer.importFile(QStringLiteral("/usr/share/assimp/models/Collada/duck.dae"), m_duck));
}

void TestAuthorScene::init()
{
    testutil::RecordingHooks::install();
}

std::unique_ptr<Quorvane> TestAuthorScene::window(const QStringList& arguments)
{
    auto w = std::make_unique<Quorvane>(nullptr, Qt::WindowFlags(), arguments);
    w->resize(1180, 760);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        qWarning("window not exposed");
    return w;
}

void TestAuthorScene::author(Quorvane& w)
{
    auto* ui = w.form();
    // Each drop selects the marker it lands on, so the dial and buttons that follow act on that
    // marker. saveClearOpenGivesTheSameScene reads marker 0 back as rotation {30, 0, 0} and
    // translation {-1, 0, -1} after dial_1 at 30, one click up and one left.
    QVERIFY(testutil::dropModel(w.markerButton(0), m_red));
    ui->dial_1->setValue(30);
    ui->btn_up->click();
    ui->btn_left->click();
    QVERIFY(testutil::dropModel(w.markerButton(3), m_duck));
    ui->dial_3->setValue(275);
    ui->doubleSpinBox_scale->setValue(1.75);
    QVERIFY(testutil::dropModel(w.markerButton(7), m_blue));
    ui->btn_autoTranslate->click();
    // Labels are set on the board directly, not through the editor. Marker 12 gets a label with no
    // model at all, so a save must keep labels on empty markers. The first text carries a UTF-8
    // escaped character, so the round trip also covers non-ASCII text.
    w.markerBoard().setLabels(
        3, {label("Pato \xc3\xb1", {0, 0, 0, 1}, {1, 1, 0.5f, 1}, {1.5f, -2.0f, 3.25f}, 60.0f, -45.0f, 9.5f),
            label("segundo", {1, 0, 0, 1}, {1, 1, 1, 0.5f}, {0, 0, 0}, 0.0f, 180.0f, 20.0f)});
    w.markerBoard().setLabels(12, {label("sin modelo", {0, 1, 0, 1}, {0, 0, 0, 1}, {10, 20, 30}, 50.0f, 90.0f, 12.0f)});
}

void TestAuthorScene::saveClearOpenGivesTheSameScene()
{
    auto w = window();
    author(*w);
    const Scene before = sceneOf(*w);
    QCOMPARE(before.markers[0].modelFile, m_red);
    QCOMPARE(before.markers[0].rotation, (std::array<float, 3>{30, 0, 0}));
    QCOMPARE(before.markers[0].translation, (std::array<float, 3>{-1, 0, -1}));
    QCOMPARE(before.markers[3].labels.size(), 2);
    QCOMPARE(before.markers[12].labels.first().text, QStringLiteral("sin modelo"));
    QVERIFY(before.markers[5].modelFile.isNull());

    const QString file = m_tmp.filePath(QStringLiteral("escena.qvs2"));
    QVERIFY(w->saveSceneFile(file));
    // Clearing every marker leaves a default Scene. This shows that the open that follows really
    // restores the state, rather than finding it still there.
    w->form()->btn_borrarTodas->click();
    compareScenes(sceneOf(*w), Scene());

    // The window is empty and every model file exists, so opening may show no dialog: no save
    // question and no error.
    DialogAnswers none;
    QVERIFY(w->openSceneFile(file));
    QCOMPARE(none.dialogs, 0);
    compareScenes(sceneOf(*w), before);
    // Buttons and view as after the drops: content files, tooltips, loaded pictures.
    for (int n : {0, 3, 7}) {
        const MarcaPushButton* b = w->markerButton(n);
        QVERIFY(b->loaded());
        QCOMPARE(b->toolTip(), b->modelFile());
        QCOMPARE(b->shown(), MarcaPushButton::Shown::Loaded);
        QCOMPARE(w->viewWidget()->slot(n)->fileName(), b->mainFile());
    }
    QVERIFY(w->viewWidget()->slot(3)->scale() == 1.75f);
    QVERIFY(!w->markerButton(12)->loaded());
    // The selected marker's content is outlined again, and only it.
    QCOMPARE(w->selectedMarker(), 7);
    for (int n = 0; n < kMarkerCount; ++n)
        QCOMPARE(w->viewWidget()->slot(n)->isSelected(), n == 7);
    // And once more: the reopened scene saves to the same bytes.
    const QString again = m_tmp.filePath(QStringLiteral("otra.qvs2"));
    QVERIFY(w->saveSceneFile(again));
    QCOMPARE(testutil::readFile(again), testutil::readFile(file));
}

void TestAuthorScene::missingModelsAreSaidOnce()
{
    Scene scene;
    const QString gone = m_tmp.filePath(QStringLiteral("library/borrado.qmd"));
    scene.markers[1].modelFile = m_red;
    scene.markers[2].modelFile = gone;
    scene.markers[2].rotation = {10, 20, 30};
    scene.markers[2].scale = 2.0f;
    scene.markers[2].labels.append(Label{QStringLiteral("aquí"), {}, {}, {1, 2, 3}, 40, 10, 8});
    // The same missing path on markers 2 and 4 must appear only once in the error text.
    scene.markers[4].modelFile = gone;                        // named twice, said once
    scene.markers[5].modelFile = m_tmp.path();                // a folder
    scene.markers[6].modelFile = QStringLiteral("/dev/zero"); // a device that never ends
    scene.markers[8].modelFile = QStringLiteral("relativo\\sin\\unidad.qmd");
    const QString file = m_tmp.filePath(QStringLiteral("ajena.qvs2"));
    QVERIFY(writeSceneFile(scene, file));

    auto w = window();
    DialogAnswers catcher;
    QVERIFY(w->openSceneFile(file));
    QCOMPARE(catcher.dialogs, 1);
    QCOMPARE(catcher.titles.first(), QStringLiteral("Error"));
    const QString text = catcher.texts.first();
    QVERIFY(text.startsWith(QStringLiteral("No se pudieron abrir los siguientes modelos de la escena")));
    // Each failing path must appear exactly once: either followed by a newline, or as the very end
    // of the text when it is the last entry.
    for (const QString& path :
         {gone, m_tmp.path(), QStringLiteral("/dev/zero"), QStringLiteral("relativo\\sin\\unidad.qmd")})
        QCOMPARE(text.count(path + QLatin1Char('\n')) + (text.endsWith(path) ? 1 : 0), 1);
    QVERIFY(!text.contains(m_red));

    QVERIFY(w->markerButton(1)->loaded());
    for (int n : {2, 4, 5, 6, 8}) {
        QVERIFY(!w->markerButton(n)->loaded());
        QVERIFY(w->viewWidget()->slot(n)->fileName().isEmpty());
    }
    // The missing marker still has its transform and labels, and a new save keeps every reference.
    QCOMPARE(w->viewWidget()->slot(2)->rotationAngles(), (std::array<float, 3>{10, 20, 30}));
    QCOMPARE(w->viewWidget()->markerLabels(2).size(), size_t(1));
    compareScenes(sceneOf(*w), scene);
}

void TestAuthorScene::hostileSceneWritesOnlyInTheTemporaryFolder()
{
    // A model file from someone else whose stored names point out of the temporary folder.
    const QString hostile = m_tmp.filePath(QStringLiteral("ajeno/trampa.qmd"));
    QDir().mkpath(QFileInfo(hostile).path());
    // The same compressed bytes go into every side file. After the open, a file with these
    // contents anywhere outside the allowed folder would show up in the listings below.
    const QByteArray payload = qCompress(QByteArray("escaped"));
    // The side-file names try to leave the model's folder in four ways: a relative "..", ".."
    // behind a resource prefix, an absolute path, and backslash separators.
    QVERIFY(writeModelFile(hostile, ResourceModel, QStringLiteral("obj"), qCompress(QByteArray()),
                           qCompress(QByteArray("o cube\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")),
                           {{QStringLiteral("../../fuera.txt"), payload},
                            {QStringLiteral("trampa_resdir/../../../fuera2.txt"), payload},
                            {m_tmp.filePath(QStringLiteral("absoluto.txt")), payload},
                            {QStringLiteral("..\\..\\fuera3.txt"), payload}}));
    const QString suffixTrap = m_tmp.filePath(QStringLiteral("ajeno/sufijo.qmd"));
    // The traversal is hidden in the stored suffix instead of a side-file name.
    QVERIFY(writeModelFile(suffixTrap, Picture, QStringLiteral("png/../../../sufijo"), QByteArray(), payload));
    Scene scene;
    scene.markers[0].modelFile = hostile;
    scene.markers[1].modelFile = suffixTrap;
    scene.markers[2].modelFile = QStringLiteral("../../../../etc/passwd");
    const QString file = m_tmp.filePath(QStringLiteral("ajeno/escena.qvs2"));
    QVERIFY(writeSceneFile(scene, file));

    // base is the parent of the application's temporary directory, in canonical form. Everything
    // below it except QuorvaneTemp/ must be untouched, because extraction is allowed only inside
    // that subtree.
    const QString base = QDir(tempDirectory().filePath(QStringLiteral(".."))).canonicalPath();
    const QStringList outsideBefore = filesBelow(m_tmp.path());
    QStringList baseBefore = filesBelow(base);
    // The negative lookahead drops every entry that starts with QuorvaneTemp/, so only files
    // outside the extraction area are compared.
    baseBefore = baseBefore.filter(QRegularExpression(QStringLiteral("^(?!QuorvaneTemp/)")));

    auto w = window();
    DialogAnswers catcher;
    w->openSceneFile(file);
    // At most one dialog may be shown, since unreadable models are reported together in a single
    // message.
    QVERIFY(catcher.dialogs <= 1);
    QCOMPARE(filesBelow(m_tmp.path()), outsideBefore);
    QCOMPARE(filesBelow(base).filter(QRegularExpression(QStringLiteral("^(?!QuorvaneTemp/)"))), baseBefore);
    // What could be opened safely was: the model itself, without its escaping side files.
    QVERIFY(w->markerButton(0)->loaded());
    QVERIFY(!w->markerButton(1)->loaded());
}

namespace {

// The kinds of scene file readersAndFailures feeds to openSceneFile, from intact files in both
// formats to cut, empty, missing and over-full ones.
enum class FileKind { Qvs2, Qvs, Version2, CutShort, CutAtTheEnd, Empty, Missing, ManyLabels };

// Marker 9 holds the model file, scale 2 and one label (the older format has no labels).
QByteArray sceneBytes(FileKind kind, const QString& model)
{
    Scene one;
    one.markers[9].modelFile = model;
    one.markers[9].scale = 2.0f;
    one.markers[9].labels.append(Label{QStringLiteral("x"), {}, {}, {}, 1, 2, 3});
    QByteArray bytes = sceneFileBytes(one);
    switch (kind) {
    case FileKind::Qvs2:
        return bytes;
    case FileKind::ManyLabels: // six more labels than a marker keeps
        // The first label is copied until the marker holds kMaxLabelsPerMarker + 6. The row then
        // expects the first kMaxLabelsPerMarker to be kept and 6 to be reported.
        while (one.markers[9].labels.size() < kMaxLabelsPerMarker + 6)
            one.markers[9].labels.append(one.markers[9].labels.first());
        return sceneFileBytes(one);
    case FileKind::Version2:
        // The byte at index 3 is overwritten with 2. The row calls this version 2 and expects the
        // old scene cleared and nothing read.
        bytes[3] = 2;
        return bytes;
    case FileKind::CutShort:
        // Forty bytes hold no complete marker: the row's message says 0 of the 20 markers were
        // read whole.
        return bytes.left(40);
    case FileKind::CutAtTheEnd: // inside marker 19's record
        // Dropping the last 10 bytes leaves 19 whole markers, so marker 9 with its label is still
        // read, and the message says 19.
        return bytes.chopped(10);
    case FileKind::Empty:
        return QByteArray("");
    case FileKind::Qvs: {
        QByteArray qvs;
        QDataStream out(&qvs, QIODevice::WriteOnly);
        // The older format is written with QDataStream version 12 and double precision. Each
        // marker is a string followed by seven floats; the last float, 2.0 on every marker, is
        // read back as marker 9's scale. No labels are written.
        out.setVersion(12);
        out.setFloatingPointPrecision(QDataStream::DoublePrecision);
        for (int i = 0; i < kMarkerCount; ++i)
            out << (i == 9 ? model : QString()) << 0.0f << 0.0f << 0.0f << 0.0f << 0.0f << 0.0f << 2.0f;
        return qvs;
    }
    case FileKind::Missing:
        // Nothing is returned, and readersAndFailures never writes the file, so its path does not
        // exist.
        break;
    }
    return {};
}

} // namespace

void TestAuthorScene::readersAndFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("loadedMarker"); // the one marker with content afterwards, or -1
    QTest::newRow(".qvs2") << "a.qvs2" << FileKind::Qvs2 << true << QString() << 9;
    // Capital letters in the suffix still pick the newer reader, as the label count of 1 in
    // readersAndFailures shows.
    QTest::newRow(".QVS2 in capitals") << "b.QVS2" << FileKind::Qvs2 << true << QString() << 9;
    QTest::newRow("older .qvs") << "c.qvs" << FileKind::Qvs << true << QString() << 9;
    // A name without a suffix goes to the older reader, so this row holds old-format bytes.
    QTest::newRow("no suffix: the older reader") << "d" << FileKind::Qvs << true << QString() << 9;
    QTest::newRow("version 2: cleared, nothing read") << "e.qvs2" << FileKind::Version2 << true << QString() << -1;
    const QString cut = QStringLiteral("El fichero de escena %1 está incompleto: solo %2 de las 20 marcas se leyeron "
                                       "enteras; las demás quedan vacías o con valores a cero.");
    // cut.arg("%1", "0") puts "%1" back for %1 and "0" for %2. The row's message therefore still
    // has a %1, which readersAndFailures fills with the file path.
    QTest::newRow("cut short: said") << "f.qvs2" << FileKind::CutShort << true << cut.arg(QStringLiteral("%1"), "0")
                                     << -1;
    QTest::newRow("cut in the last marker: read, and said")
        << "f2.qvs2" << FileKind::CutAtTheEnd << true << cut.arg(QStringLiteral("%1"), "19") << 9;
    QTest::newRow("empty: said") << "f3.qvs2" << FileKind::Empty << true
                                 << "El fichero de escena %1 está vacío: no contiene ninguna marca." << -1;
    QTest::newRow("too many labels: the first kept, said")
        << "h.qvs2" << FileKind::ManyLabels << true
        << "Etiquetas omitidas: 6 (se admiten como mucho 64 por marca y 1280 por escena)." << 9;
    // Marker 0 is the one loaded afterwards because the blue model dropped before the open stays
    // when the file cannot be read.
    QTest::newRow("missing: the scene stays")
        << "nowhere/g.qvs2" << FileKind::Missing << false << "No se pudo abrir en modo lectura el fichero %1" << 0;
}

void TestAuthorScene::readersAndFailures()
{
    QFETCH(QString, name);
    QFETCH(FileKind, kind);
    QFETCH(bool, cleared);
    QFETCH(QString, message);
    QFETCH(int, loadedMarker);
    const QString file = m_tmp.filePath(QStringLiteral("readers/") + name);
    if (kind != FileKind::Missing)
        QVERIFY(testutil::writeFile(file, sceneBytes(kind, m_red)));
    auto w = window();
    // A model is placed on marker 0 before the open, so "cleared" can be seen as marker 0 losing
    // its content.
    QVERIFY(testutil::dropModel(w->markerButton(0), m_blue));
    DialogAnswers catcher;
    w->openSceneFile(file);
    // The expected message has its %1 filled with the real path; an empty message means no dialog
    // at all.
    QCOMPARE(catcher.texts, message.isEmpty() ? QStringList() : QStringList{message.arg(file)});
    QCOMPARE(!w->markerButton(0)->loaded(), cleared);
    for (int n = 0; n < kMarkerCount; ++n)
        QCOMPARE(w->markerButton(n)->loaded(), n == loadedMarker);
    if (loadedMarker == 9) {
        QCOMPARE(w->viewWidget()->slot(9)->scale(), 2.0f);
        // The expected label count: kMaxLabelsPerMarker when there are too many, 1 for a whole or
        // end-cut new-format file, and 0 for the older format, which has no labels.
        const size_t labels = kind == FileKind::ManyLabels                              ? size_t(kMaxLabelsPerMarker)
                              : kind == FileKind::Qvs2 || kind == FileKind::CutAtTheEnd ? 1
                                                                                        : 0;
        QCOMPARE(w->viewWidget()->markerLabels(9).size(), labels);
    }
}

void TestAuthorScene::saveAndOpenThroughTheirDialogs()
{
    auto w = window();
    author(*w);
    const Scene before = sceneOf(*w);
    const QString dir = m_tmp.filePath(QStringLiteral("dialogs"));
    QDir().mkpath(dir);
    // The frame loop timer is started by hand so the test can see that it is stopped while the
    // dialog is open and running again after it.
    w->frameLoop().timer()->start(33);
    {
        DialogAnswers catcher;
        catcher.onDialog = [&](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            QVERIFY(files);
            QCOMPARE(files->nameFilters(), QStringList{QStringLiteral("Escenas (*.qvs2)")});
            QVERIFY(!w->frameLoop().timer()->isActive()); // the frame loop waits for the dialog
            files->setDirectory(dir);
            // Typing a name without a suffix shows that the save adds ".qvs2". The two checks
            // below show that no file exists under the bare name.
            files->findChild<QLineEdit*>()->setText(QStringLiteral("sin_sufijo"));
        };
        w->form()->actionGuardar_escena->trigger();
        QCOMPARE(catcher.titles, QStringList{QStringLiteral("Guardar Escena")});
    }
    QVERIFY(w->frameLoop().timer()->isActive());
    // A name typed without the suffix is saved as a ".qvs2" scene, so it opens with its labels.
    const QString saved = dir + QStringLiteral("/sin_sufijo.qvs2");
    QVERIFY(QFileInfo::exists(saved));
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/sin_sufijo")));

    // Emptied after the save: opening asks first ("No guardar" here), then shows its dialog.
    w->form()->btn_borrarTodas->click();
    {
        // After the clear, the scene differs from the saved file, so opening first asks to save.
        // "No" goes on to the file dialog, which the handler points at the saved file.
        DialogAnswers catcher({QMessageBox::No});
        catcher.onDialog = [&](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            QVERIFY(files);
            QCOMPARE(files->nameFilters(), QStringList{QStringLiteral("Escenas (*.qvs *.qvs2)")});
            files->selectFile(saved);
        };
        w->form()->actionCargar_escena->trigger();
        QCOMPARE(catcher.titles, (QStringList{QStringLiteral("Guardar escena"), QStringLiteral("Cargar Escena")}));
    }
    compareScenes(sceneOf(*w), before);

    // A file that cannot be written is said as such.
    DialogAnswers catcher;
    // No file can be made under /proc, so the save fails and reports the path it could not open
    // for writing.
    QVERIFY(!w->saveSceneFile(QStringLiteral("/proc/escena.qvs2")));
    QCOMPARE(catcher.texts,
             QStringList{QStringLiteral("No se pudo abrir en modo escritura el fichero /proc/escena.qvs2")});
}

void TestAuthorScene::closeQuestion_data()
{
    QTest::addColumn<bool>("content");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    QTest::addColumn<QString>("saveAs"); // name typed in the save dialog; empty: the dialog is cancelled
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    using B = QList<QMessageBox::StandardButton>;
    // With no content on any marker, closing asks nothing, so the empty answer list is never used.
    QTest::newRow("nothing changed: closes at once") << false << B{} << QString() << true << false;
    QTest::newRow("Cancel: stays open") << true << B{QMessageBox::Cancel} << QString() << false << false;
    QTest::newRow("No: closes without saving") << true << B{QMessageBox::No} << QString() << true << false;
    QTest::newRow("Yes, then saved: closes") << true << B{QMessageBox::Yes} << "al_salir.qvs2" << true << true;
    // "Yes" opens the save dialog. An empty name makes the handler leave that dialog without a
    // save, so the window stays open.
    QTest::newRow("Yes, then the save cancelled: stays open")
        << true << B{QMessageBox::Yes} << QString() << false << false;
}

void TestAuthorScene::closeQuestion()
{
    QFETCH(bool, content);
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(QString, saveAs);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    auto w = window();
    if (content)
        QVERIFY(testutil::dropModel(w->markerButton(4), m_red));
    // Each data row gets its own folder, named by its tag, so a file saved by one row cannot
    // satisfy another row's check.
    const QString dir = m_tmp.filePath(QStringLiteral("close_") + QTest::currentDataTag());
    QDir().mkpath(dir);
    // The second argument is true only when the row has a name to type into the save dialog.
    DialogAnswers catcher(answers, !saveAs.isEmpty());
    catcher.onDialog = [&](QDialog* d) {
        if (auto* files = qobject_cast<QFileDialog*>(d)) {
            files->setDirectory(dir);
            files->findChild<QLineEdit*>()->setText(saveAs);
        }
    };
    QCOMPARE(w->close(), closes);
    if (content) {
        QCOMPARE(catcher.titles.first(), QStringLiteral("Guardar escena"));
        QCOMPARE(catcher.texts.first(), QStringLiteral("La escena tiene cambios sin guardar. ¿Desea guardarlos?"));
    } else {
        QCOMPARE(catcher.dialogs, 0);
    }
    // The check on saveAs is needed: with an empty name, the path is the row's folder plus a
    // slash, and that folder exists.
    QCOMPARE(QFileInfo::exists(dir + QLatin1Char('/') + saveAs) && !saveAs.isEmpty(), saved);
}

void TestAuthorScene::fullDiskKeepsTheOldScene()
{
    FullDisk disk;
    // The test is skipped, not failed, when the small full disk cannot be set up, and the reason
    // is given.
    if (!disk.mounted())
        QSKIP(qPrintable(disk.problem()));
    auto w = window();
    author(*w);
    const QString file = disk.filePath(QStringLiteral("escena.qvs2"));
    QVERIFY(w->saveSceneFile(file));
    const QByteArray old = testutil::readFile(file);
    // Turning dial 2 after the save marks the scene as changed again, so the close further down
    // asks to save.
    w->form()->dial_2->setValue(120);
    QVERIFY(disk.fill());
    {
        DialogAnswers catcher;
        QVERIFY(!w->saveSceneFile(file));
        QCOMPARE(catcher.texts, QStringList{QStringLiteral("No se pudo abrir en modo escritura el fichero ") + file});
    }
    // The failed save leaves the earlier file byte for byte as it was, so the old scene survives.
    QCOMPARE(testutil::readFile(file), old);

    // Closing with "Yes" saves to the scene's own file: the save fails, so the window stays open with the
    // work in it.
    DialogAnswers catcher({QMessageBox::Yes});
    // "Yes" saves to the scene's own file without a dialog. That save fails on the full disk, so
    // close returns false.
    QVERIFY(!w->close());
    QCOMPARE(catcher.texts, (QStringList{QStringLiteral("La escena tiene cambios sin guardar. ¿Desea guardarlos?"),
                                         QStringLiteral("No se pudo abrir en modo escritura el fichero ") + file}));
    QVERIFY(w->isVisible());
    QVERIFY(w->sceneModified());
    QCOMPARE(testutil::readFile(file), old);
    // The work stays in memory: marker 3 still holds the duck model on the board.
    QCOMPARE(w->markerBoard().modelFile(3), m_duck);
}

void TestAuthorScene::commandLineScene()
{
    const QString missing = m_tmp.filePath(QStringLiteral("no/existe.qvs2"));
    {
        DialogAnswers catcher;
        // The first argument stands for the program name and the second is the scene path. A path
        // that does not exist is reported once and every marker stays empty.
        auto w = window({QStringLiteral("quorvane-author"), missing});
        QCOMPARE(catcher.texts,
                 QStringList{QStringLiteral("No se encontró el fichero indicado por línea de comandos: ") + missing});
        // The loop bound is written as 20, matching the 20 markers named in the cut-file message.
        for (int n = 0; n < 20; ++n)
            QVERIFY(!w->markerButton(n)->loaded());
    }
    Scene scene;
    scene.markers[11].modelFile = m_blue;
    scene.markers[11].rotation = {0, 90, 0};
    const QString file = m_tmp.filePath(QStringLiteral("linea.qvs2"));
    QVERIFY(writeSceneFile(scene, file));
    DialogAnswers catcher;
    auto w = window({QStringLiteral("quorvane-author"), file});
    // A scene given on the command line that opens cleanly shows no dialog, and marker 11 comes
    // back with its rotation.
    QCOMPARE(catcher.dialogs, 0);
    QVERIFY(w->markerButton(11)->loaded());
    QCOMPARE(w->viewWidget()->slot(11)->rotationAngles(), (std::array<float, 3>{0, 90, 0}));
}

QTEST_MAIN(TestAuthorScene)
#include "tst_author_scene.moc"
