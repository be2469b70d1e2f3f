// Quorvane Viewer's start on the file camera: camera 0 at the first show, shown the right way round,
// registration of what it draws, a camera that cannot be opened (said once, whatever the window does), and
// resizing.
#include "FrameLoop.h"
#include "FileCamera.h"
#include "DialogAnswers.h"

#include "Archive.h"
#include "PlatformPaths.h"
#include "ProgramSetup.h"
#include "QuorvaneViewer.h"
#include "Resources.h"
#include "ViewerWidget.h"

#include <QtTest>

#include <QSettings>

using namespace quorvane; // the view's classes

class TestViewerFrameLoop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startsCameraZeroAtFirstShow();
    void cameraThatCannotOpenWarnsOnceAcrossFullScreen();
    void onlyAWebcamIsAMirror();

private:
    QTemporaryDir m_dir;
    QString m_clip;
    QStringList m_scene; // an empty scene, so that no scene lookup warns
};

void TestViewerFrameLoop::initTestCase()
{
    quorvane::initResources();
    quorvane::machineSettings()->remove(QStringLiteral("f")); // the viewer's own default applies
    m_clip = m_dir.filePath(QStringLiteral("desk.avi"));
    QVERIFY(testutil::writeClip(m_clip, 40, {3, 8}));
    QByteArray data;
    QVERIFY(quorvane::buildViewerSceneData(quorvane::Scene(), &data, quorvane::TempCleanup::Keep));
    m_scene = QStringList{m_dir.filePath(QStringLiteral("empty.qvx2"))};
    QVERIFY(quorvane::writeViewerArchive(m_scene.first(), data, quorvane::buildLogoPng({})));
}

void TestViewerFrameLoop::startsCameraZeroAtFirstShow()
{
    qputenv("QUORVANE_CAMERA", m_clip.toLocal8Bit());
    DialogAnswers catcher;
    QuorvaneViewer w(m_scene);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE(w.trackingMode(), QuorvaneViewer::Video);
    QCOMPARE(catcher.dialogs, 0);
    QCOMPARE(w.cameraIndex(), 0);
    QVERIFY(w.frameLoop().timer()->isActive());
    QCOMPARE(w.viewWidget()->frameWidth(), 640);
    QCOMPARE(w.viewWidget()->focalLength(), 700.0f);
    QTRY_COMPARE_WITH_TIMEOUT(w.viewWidget()->tracker().GetMarkers().size(), size_t(2), 5000);

    // A video file is shown as it was recorded, not as a mirror, and the tracker follows that convention.
    QVERIFY(!w.showsMirror());
    QVERIFY(!w.viewWidget()->isMirrored());
    QVERIFY(w.viewWidget()->tracker().KeepHorizontal());
    if (qEnvironmentVariableIsSet("QUORVANE_SCREENSHOTS"))
        w.grab().save(qEnvironmentVariable("QUORVANE_SCREENSHOTS") + QStringLiteral("/viewer-video.png"));

    // A resize sets the background up again for the new shape.
    w.resize(900, 500);
    QTRY_VERIFY(w.viewWidget()->width() > 800);
    double fovy = 0, aspect = 0, zNear = 0, zFar = 0;
    QVERIFY(w.viewWidget()->mainCamera()->getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar));
    QCOMPARE(aspect, double(w.viewWidget()->width()) / w.viewWidget()->height());
    QTRY_COMPARE_WITH_TIMEOUT(w.viewWidget()->tracker().GetMarkers().size(), size_t(2), 5000);
    // Setting the background up again keeps the tracker in the view's convention.
    QVERIFY(!w.viewWidget()->isMirrored());
    QVERIFY(w.viewWidget()->tracker().KeepHorizontal());
    qunsetenv("QUORVANE_CAMERA");
}

void TestViewerFrameLoop::onlyAWebcamIsAMirror()
{
    // With a file camera it is camera 0 and every other camera is a device; without one, all are devices.
    qputenv("QUORVANE_CAMERA", m_clip.toLocal8Bit());
    QVERIFY(QuorvaneViewer::isFileCamera(0));
    QVERIFY(!QuorvaneViewer::isFileCamera(1));
    qunsetenv("QUORVANE_CAMERA");
    QVERIFY(!QuorvaneViewer::isFileCamera(0));
    QVERIFY(!QuorvaneViewer::isFileCamera(-1));
}

void TestViewerFrameLoop::cameraThatCannotOpenWarnsOnceAcrossFullScreen()
{
    qputenv("QUORVANE_CAMERA", m_dir.filePath(QStringLiteral("unplugged.avi")).toLocal8Bit());
    DialogAnswers catcher;
    QuorvaneViewer w(m_scene);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE(catcher.dialogs, 1);
    QTest::qWait(200);
    QCOMPARE(catcher.texts, QStringList{QStringLiteral("No se pudo inicializar la cámara.")});
    QCOMPARE(w.trackingMode(), QuorvaneViewer::None);
    QVERIFY(!w.frameLoop().source());
    // Switching full screen and back only changes the window: the camera is not tried (and said) again.
    w.goFullscreen();
    QTRY_VERIFY(w.isFullScreen());
    w.goFullscreen();
    QTRY_VERIFY(!w.isFullScreen());
    QTest::qWait(200);
    QCOMPARE(catcher.dialogs, 1);
    qunsetenv("QUORVANE_CAMERA");
}

QTEST_MAIN(TestViewerFrameLoop)
#include "tst_viewer_frameloop.moc"
