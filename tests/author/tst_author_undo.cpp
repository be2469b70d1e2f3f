// The marker board's history without a window: every change the user makes is one step that undo takes
// back to the exact previous markers and redo brings again; a dial turn or a held arrow is one step; a
// scene opened starts the history afresh; the automatic scale is what "reset scale" goes back to; the
// recent scenes list.
#include "RecordingDisplay.h"
#include "PictureModels.h"

#include "BoardEdit.h"
#include "MarkerBoard.h"
#include "RecentScenes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

using namespace quorvane;

namespace {

// The view as the board sees it: the content fits at scale 2.5 and stands 40 units up; a cleared
// marker forgets what it showed.
struct UndoDisplay : RecordingDisplay
{
    UndoDisplay()
    {
        fitScale = 2.5f;
        hasStandingOffset = true;
        offset = {0, 0, 40};
        forgetOnClear = true;
    }
};

Label label(const QString& text)
{
    Label l;
    l.text = text;
    l.anchor = {1.0f, 2.0f, 3.0f};
    return l;
}

// All the board holds and the display shows, to compare a state with another.
struct Snapshot
{
    Scene scene;
    ContentFiles contents;
    std::map<int, QString> shown;
    std::map<int, float> shownScale;
    std::map<int, int> shownLabels;

    explicit Snapshot(const MarkerBoard& b, const UndoDisplay& d)
        : scene(b.scene()), contents(b.contentFiles()), shown(d.shown)
    {
        // The display's transform and labels of the markers showing content.
        for (const auto& [n, file] : d.shown) {
            Q_UNUSED(file);
            shownScale[n] = d.transforms.count(n) ? d.transforms.at(n).scale : -1.0f;
            shownLabels[n] = d.labels.count(n) ? int(d.labels.at(n).size()) : 0;
        }
    }
    bool operator==(const Snapshot& o) const
    {
        return scene == o.scene && contents == o.contents && shown == o.shown && shownScale == o.shownScale &&
               shownLabels == o.shownLabels;
    }
};

char* describe(const Snapshot& s)
{
    QStringList lines;
    for (int n = 0; n < kMarkerCount; ++n) {
        const MarkerRecord& r = s.scene.markers[size_t(n)];
        if (r != MarkerRecord() || !s.contents[size_t(n)].isEmpty())
            lines << QStringLiteral("%1: %2 rot %3,%4,%5 pos %6,%7,%8 scale %9 labels %10 shown %11")
                         .arg(n)
                         .arg(r.modelFile)
                         .arg(r.rotation[0])
                         .arg(r.rotation[1])
                         .arg(r.rotation[2])
                         .arg(r.translation[0])
                         .arg(r.translation[1])
                         .arg(r.translation[2])
                         .arg(r.scale)
                         .arg(r.labels.size())
                         .arg(s.shown.count(n) ? s.shown.at(n) : QStringLiteral("-"));
    }
    return qstrdup(qPrintable(lines.join(QLatin1Char('\n'))));
}

} // namespace

namespace QTest {
template <>
char* toString(const Snapshot& s)
{
    return describe(s);
}
} // namespace QTest

using Op = std::function<void(MarkerBoard&)>;
Q_DECLARE_METATYPE(Op)

class TestAuthorUndo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void eachChangeIsOneStep_data();
    void eachChangeIsOneStep();
    void aGestureIsOneStep();
    void nothingChangedIsNoStep();
    void savedAndOpenedScenes();
    void resetScaleGoesBackToTheFittedScale();
    void markersUsingAModel();
    void recentScenes();

private:
    // Marker 2 with the red model, turned, moved and labelled; marker 7 with the blue one; no history.
    void prepare(MarkerBoard& board, UndoDisplay& display);

    QTemporaryDir m_tmp;
    QString m_red, m_blue, m_green;
};

void TestAuthorUndo::initTestCase()
{
    qputenv("localappdata", m_tmp.filePath(QStringLiteral("local")).toUtf8());
    const QString lib = m_tmp.filePath(QStringLiteral("library"));
    m_red = testutil::pictureModel(lib, QStringLiteral("rojo"), Qt::red);
    m_blue = testutil::pictureModel(lib, QStringLiteral("azul"), Qt::blue);
    m_green = testutil::pictureModel(lib, QStringLiteral("verde"), Qt::green);
    QVERIFY(!m_red.isEmpty() && !m_blue.isEmpty() && !m_green.isEmpty());
}

void TestAuthorUndo::prepare(MarkerBoard& board, UndoDisplay& display)
{
    board.setDisplay(&display);
    QVERIFY(board.associate(2, m_red));
    board.setRotation(2, {10, 20, 30});
    board.translate(2, 1, 2, 3);
    board.setLabels(2, {label(QStringLiteral("uno")), label(QStringLiteral("dos"))});
    QVERIFY(board.associate(7, m_blue));
    board.history()->clear();
    board.endGesture();
}

void TestAuthorUndo::eachChangeIsOneStep_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("undoText");
    auto row = [](const char* name, Op op, const char* text) { QTest::newRow(name) << op << QString::fromUtf8(text); };
    const QString green = m_green;
    row(
        "drop on an empty marker", [green](MarkerBoard& b) { b.associate(5, green); }, "asociación de modelo");
    row(
        "drop replaces a model", [green](MarkerBoard& b) { b.associate(2, green); }, "asociación de modelo");
    row(
        "clear", [](MarkerBoard& b) { b.clear(2); }, "borrado de marca");
    row(
        "clear all", [](MarkerBoard& b) { b.clearAll(); }, "borrado de todas las marcas");
    row(
        "rotate",
        [](MarkerBoard& b) {
            b.setRotation(2, {90, 0, 45});
        },
        "rotación");
    row(
        "scale", [](MarkerBoard& b) { b.setScale(2, 63.0f); }, "escalado");
    row(
        "move", [](MarkerBoard& b) { b.translate(2, 0, 0, -1); }, "traslación");
    row(
        "reset rotation", [](MarkerBoard& b) { b.resetRotation(2); }, "rotación a cero");
    row(
        "reset scale",
        [](MarkerBoard& b) {
            b.setScale(2, 63.0f);
            b.history()->clear();
            b.resetScale(2);
        },
        "escala inicial");
    row(
        "reset position", [](MarkerBoard& b) { b.resetPosition(2); }, "posición inicial");
    row(
        "reset transform", [](MarkerBoard& b) { b.resetTransform(2); }, "transformación inicial");
    row(
        "fit to marker",
        [](MarkerBoard& b) {
            static_cast<UndoDisplay*>(b.display())->fitScale = 9.0f;
            b.fitToMarker(2);
        },
        "escalado automático");
    row(
        "stand on marker", [](MarkerBoard& b) { b.standOnMarker(2); }, "traslación automática");
    row(
        "label added",
        [](MarkerBoard& b) {
            QList<Label> l = b.record(2).labels;
            b.setLabels(2, l << label(QStringLiteral("tres")));
        },
        "nueva etiqueta");
    // Labels edited in the view, which shows them already.
    row(
        "label edited",
        [](MarkerBoard& b) {
            QList<Label> l = b.record(2).labels;
            l[1].text = QStringLiteral("otro");
            b.takeLabels(2, l);
        },
        "edición de etiqueta");
    row(
        "label deleted", [](MarkerBoard& b) { b.takeLabels(2, {b.record(2).labels.first()}); }, "borrado de etiqueta");
}

void TestAuthorUndo::eachChangeIsOneStep()
{
    QFETCH(Op, op);
    QFETCH(QString, undoText);
    MarkerBoard board;
    UndoDisplay display;
    prepare(board, display);
    op(board);
    // takeLabels: the view changed its labels itself; the display here stands for it.
    for (int n = 0; n < kMarkerCount; ++n)
        if (display.labels.count(n))
            display.labels[n] = board.record(n).labels;
    QUndoStack* history = board.history();
    QCOMPARE(history->count(), 1);
    QCOMPARE(history->undoText(), undoText);
    const Snapshot after(board, display);

    history->undo();
    MarkerBoard fresh;
    UndoDisplay freshDisplay;
    prepare(fresh, freshDisplay);
    if (QByteArray(QTest::currentDataTag()) == "reset scale")
        fresh.setScale(2, 63.0f);
    QCOMPARE(Snapshot(board, display), Snapshot(fresh, freshDisplay));
    QVERIFY(history->canRedo());

    history->redo();
    QCOMPARE(Snapshot(board, display), after);
    // And back again: undo and redo are not one-shot.
    history->undo();
    QCOMPARE(Snapshot(board, display), Snapshot(fresh, freshDisplay));
    history->redo();
    QCOMPARE(Snapshot(board, display), after);
}

void TestAuthorUndo::aGestureIsOneStep()
{
    MarkerBoard board;
    UndoDisplay display;
    prepare(board, display);
    const MarkerRecord start = board.record(2);
    QUndoStack* history = board.history();

    // A dial turned through many values, then let go: one step.
    for (int a = 15; a <= 90; a += 5)
        board.setRotation(2, {float(a), 20, 30});
    QCOMPARE(history->count(), 1);
    board.endGesture();
    const MarkerRecord turned = board.record(2);
    // The next turn is a step of its own, and so is a move with no gesture ended in between.
    board.setRotation(2, {120, 20, 30});
    board.setRotation(2, {130, 20, 30});
    board.translate(2, 1, 0, 0);
    board.translate(2, 1, 0, 0);
    QCOMPARE(history->count(), 3);
    QCOMPARE(board.record(2).translation, (std::array<float, 3>{3, 2, 3}));
    history->undo();
    QCOMPARE(board.record(2).translation, start.translation);
    history->undo();
    QCOMPARE(board.record(2), turned);
    history->undo();
    QCOMPARE(board.record(2), start);
    QCOMPARE(display.transforms.at(2), start);

    // Steps on two markers within one gesture stay apart.
    board.endGesture();
    board.setScale(2, 3.0f);
    board.setScale(7, 4.0f);
    board.setScale(2, 5.0f);
    QCOMPARE(history->count(), 3);

    // An undo ends the gesture: turning on afterwards does not join the step before.
    history->undo();
    board.setScale(2, 6.0f);
    board.setScale(2, 7.0f);
    QCOMPARE(history->count(), 3);
    history->undo();
    QCOMPARE(board.record(2).scale, 3.0f);
}

void TestAuthorUndo::nothingChangedIsNoStep()
{
    MarkerBoard board;
    UndoDisplay display;
    prepare(board, display);
    QUndoStack* history = board.history();
    board.setRotation(2, board.record(2).rotation);
    board.clear(11);
    board.translate(2, 0, 0, 0);
    QCOMPARE(history->count(), 0);
    // Turned there and back in one gesture: nothing to undo.
    const auto r = board.record(2).rotation;
    board.setRotation(2, {200, 20, 30});
    board.setRotation(2, r);
    QCOMPARE(history->count(), 0);
    QVERIFY(history->isClean());
    // A model that cannot be opened changes nothing.
    const QString garbage = m_tmp.filePath(QStringLiteral("basura.qmd"));
    QFile f(garbage);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("no es un modelo") > 0);
    f.close();
    QVERIFY(!board.associate(4, garbage));
    QCOMPARE(history->count(), 0);
}

void TestAuthorUndo::savedAndOpenedScenes()
{
    MarkerBoard board;
    UndoDisplay display;
    prepare(board, display);
    QUndoStack* history = board.history();
    board.setRotation(2, {1, 1, 1});
    QVERIFY(!history->isClean());
    history->setClean();
    // A turn after a save is a step of its own, so undo returns to what was saved.
    board.setRotation(2, {2, 2, 2});
    QCOMPARE(history->count(), 2);
    history->undo();
    QVERIFY(history->isClean());
    QCOMPARE(board.record(2).rotation, (std::array<float, 3>{1, 1, 1}));

    // A scene opened starts afresh, as saved: nothing to undo into the scene before.
    Scene scene;
    scene.markers[4].modelFile = m_green;
    board.setScene(scene);
    QCOMPARE(history->count(), 0);
    QVERIFY(history->isClean());
    board.clear(4);
    QVERIFY(!history->isClean());
    history->undo();
    QCOMPARE(board.modelFile(4), m_green);
    QVERIFY(!board.contentFile(4).isEmpty());
    QCOMPARE(display.shown.at(4), board.contentFile(4));
    QVERIFY(history->isClean());
}

void TestAuthorUndo::resetScaleGoesBackToTheFittedScale()
{
    MarkerBoard board;
    UndoDisplay display;
    display.fitScale = 63.0f;
    board.setDisplay(&display);
    QVERIFY(board.associate(3, m_red));
    QCOMPARE(board.record(3).scale, 63.0f);
    board.setScale(3, 1.0f);
    board.resetScale(3);
    QCOMPARE(board.record(3).scale, 63.0f);
    QCOMPARE(display.transforms.at(3).scale, 63.0f);
    // Content without size (or no view) has scale 1 to go back to.
    display.fitScale = 0.0f;
    board.setScale(3, 5.0f);
    board.resetScale(3);
    QCOMPARE(board.record(3).scale, 1.0f);
}

void TestAuthorUndo::markersUsingAModel()
{
    MarkerBoard board;
    UndoDisplay display;
    prepare(board, display);
    QVERIFY(board.associate(11, m_red));
    QCOMPARE(board.markersUsing(m_red), (QList<int>{2, 11}));
    QCOMPARE(board.markersUsing(m_blue), QList<int>{7});
    QCOMPARE(board.markersUsing(m_green), QList<int>{});
    QCOMPARE(board.markersUsing(QString()), QList<int>{});
}

void TestAuthorUndo::recentScenes()
{
    QStringList recent;
    const QString dir = m_tmp.filePath(QStringLiteral("escenas"));
    QVERIFY(QDir().mkpath(dir));
    QStringList files;
    for (int i = 0; i < 10; ++i) {
        files << dir + QStringLiteral("/e%1.qvs2").arg(i);
        QFile f(files.last());
        QVERIFY(f.open(QIODevice::WriteOnly));
        recent = withRecentScene(recent, files.last());
    }
    // Newest first, eight at most.
    QCOMPARE(recent.size(), kRecentScenesMax);
    QCOMPARE(recent.first(), files[9]);
    QCOMPARE(recent.last(), files[2]);
    // Opened again: to the front, once, also when named another way.
    recent = withRecentScene(recent, dir + QStringLiteral("/../escenas/e5.qvs2"));
    QCOMPARE(recent.first(), files[5]);
    QCOMPARE(recent.count(files[5]), 1);
    QCOMPARE(recent.size(), kRecentScenesMax);
    // Files gone are left out.
    QVERIFY(QFile::remove(files[9]));
    QVERIFY(!existingScenes(recent).contains(files[9]));
    QCOMPARE(existingScenes(recent).size(), kRecentScenesMax - 1);
}

QTEST_MAIN(TestAuthorUndo)
#include "tst_author_undo.moc"
