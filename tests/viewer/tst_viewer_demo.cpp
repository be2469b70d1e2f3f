// Quorvane Viewer on the demo: the default scene that comes with it (the sample library on markers 0 to 3),
// over a still of the demo clip's desk. Read back from the screen: the desk shown the right way round, and
// content standing on each of the four markers; and the sample content alive: the windmill's sails turn,
// the clock plays, the windmill keeps its label.
#include "DemoDesk.h"
#include "DialogAnswers.h"

#include "Archive.h"
#include "PlatformPaths.h"
#include "QuorvaneViewer.h"
#include "Resources.h"
#include "ViewerWidget.h"

#include <QtTest>

using namespace quorvane; // the view's classes

class TestViewerDemo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sampleSceneStandsOnItsMarkers();
    void sampleContentIsAlive();

private:
    // The view's picture of `scene` over the desk, once the tracker sees all four markers.
    QImage viewOf(const QString& scene);

    QTemporaryDir m_dir;
    testutil::DemoDesk m_desk;
    QString m_emptyScene;
};

void TestViewerDemo::initTestCase()
{
    initResources();
    machineSettings()->remove(QStringLiteral("f")); // the viewer's own focal length, as the desk was shot
    m_desk = testutil::demoDesk();
    QCOMPARE(m_desk.markers.size(), size_t(4));
    const QString still = m_dir.filePath(QStringLiteral("desk.png"));
    QVERIFY(testutil::writeDemoDesk(still, m_desk));
    qputenv("QUORVANE_CAMERA", still.toLocal8Bit());

    QByteArray data;
    QVERIFY(buildViewerSceneData(Scene(), &data, TempCleanup::Keep));
    m_emptyScene = m_dir.filePath(QStringLiteral("vacia.qvx2"));
    QVERIFY(writeViewerArchive(m_emptyScene, data, buildLogoPng({true, QString()})));
}

QImage TestViewerDemo::viewOf(const QString& scene)
{
    DialogAnswers catcher;
    QuorvaneViewer w({scene});
    QSignalSpy started(&w, &QuorvaneViewer::startupFinished);
    w.resize(640, 480);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w) || !QTest::qWaitFor([&started] { return started.count() > 0; }, 20000))
        return QImage();
    QImage frame;
    // Content that stands on a marker is drawn once the tracker has posed it; give the first frames time.
    const bool seen = QTest::qWaitFor(
        [&] {
            frame = w.viewWidget()->grabFrame();
            return w.viewWidget()->tracker().GetMarkers().size() == 4;
        },
        10000);
    QTest::qWait(300);
    frame = w.viewWidget()->grabFrame();
    if (!seen || catcher.dialogs != 0) {
        qWarning() << scene << "markers seen:" << w.viewWidget()->tracker().GetMarkers().size() << catcher.texts;
        return QImage();
    }
    if (qEnvironmentVariableIsSet("QUORVANE_SCREENSHOTS"))
        frame.save(qEnvironmentVariable("QUORVANE_SCREENSHOTS") + QLatin1Char('/') + QFileInfo(scene).baseName() +
                   QStringLiteral("-demo.png"));
    return frame;
}

void TestViewerDemo::sampleSceneStandsOnItsMarkers()
{
    const QImage scene = viewOf(QStringLiteral(VIEWER_DEFAULT_SCENE));
    const QImage empty = viewOf(m_emptyScene);
    QVERIFY(!scene.isNull() && !empty.isNull());

    // A picture file is shown as it was taken: the patch stays in the upper left.
    const QRect patch = testutil::bluePatchIn(scene);
    const cv::Rect expected = testutil::DemoDesk::patch();
    QVERIFY2(std::abs(patch.center().x() - (expected.x + expected.width / 2)) < 8 &&
                 std::abs(patch.center().y() - (expected.y + expected.height / 2)) < 8,
             qPrintable(QStringLiteral("patch at %1, %2").arg(patch.center().x()).arg(patch.center().y())));

    const std::map<int, double> share = testutil::contentOverMarkers(m_desk, scene, empty);
    for (const auto& [marker, changed] : share)
        QVERIFY2(changed > 0.15, qPrintable(QStringLiteral("marker %1: %2").arg(marker).arg(changed)));
}

void TestViewerDemo::sampleContentIsAlive()
{
    DialogAnswers catcher;
    QuorvaneViewer w({QStringLiteral(VIEWER_DEFAULT_SCENE)});
    QSignalSpy started(&w, &QuorvaneViewer::startupFinished);
    w.show();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 20000);
    QCOMPARE(catcher.dialogs, 0);
    QCOMPARE(w.sceneMarkers(), (QList<int>{0, 1, 2, 3}));
    QVERIFY(!w.sceneLogo().isNull());
    ViewerWidget* view = w.viewWidget();
    QVERIFY(view->slot(1)->animationCount() > 0); // the windmill's sails, through the import to FBX
    QVERIFY(view->slot(3)->hasVideo());           // the clock
    QCOMPARE(view->markerLabels(1).size(), size_t(1));
    for (int marker : {0, 2})
        QVERIFY(!view->slot(marker)->fileName().isEmpty());
}

QTEST_MAIN(TestViewerDemo)
#include "tst_viewer_demo.moc"
