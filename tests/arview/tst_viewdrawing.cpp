// How the view draws what stands on the markers, read back from the screen: the mirrored view is the
// mirror image of the plain one, labels keep their size in millimetres on content of any scale (old
// scenes included), models without textures are shaded, content stays inside the camera's picture, and a
// double-click finds animated content where it is drawn.
#include "DialogAnswers.h"
#include "FrameSynth.h"
#include "Label3d.h"
#include "OsgGLWidget.h"
#include "RenderCheck.h"
#include "Scene.h"
#include "ViewerWidget.h"

#include <QtTest>

#include <QProcess>

#include <osg/Geode>
#include <osg/MatrixTransform>
#include <osg/ShapeDrawable>
#include <osgAnimation/BasicAnimationManager>
#include <osgAnimation/Channel>
#include <osgAnimation/StackedTranslateElement>
#include <osgAnimation/UpdateMatrixTransform>
#include <osgDB/WriteFile>

#include <opencv2/imgproc.hpp>

using namespace quorvane; // the view's classes

using namespace trk;

namespace {

constexpr int W = 640, H = 480;
constexpr float F = 700.0f;
const QString kModels = QStringLiteral("/usr/share/assimp/models/");

struct Stage
{
    ViewerWidget view;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(W * H * 3);
    SynthFrame frame;

    explicit Stage(bool mirrored = false, int viewW = W, int viewH = H) : view(false, mirrored)
    {
        view.resize(viewW + 2, viewH + 2);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qWarning("the view was not exposed");
    }
    void show(const std::vector<SynthMarker>& markers)
    {
        SynthOptions o;
        o.focal = F;
        frame = SynthesizeFrame(markers, o);
        std::copy(frame.frame.data, frame.frame.data + buffer.size(), buffer.begin());
        view.setFocalLength(F);
        view.showFrame(buffer.data(), W, H);
    }
    cv::Mat render() { return testutil::rgbMat(view.grabFrame()); }
};

cv::Mat grey(const cv::Mat& rgb)
{
    cv::Mat g;
    cv::cvtColor(rgb, g, cv::COLOR_RGB2GRAY);
    return g;
}

// Pixels where two pictures differ clearly.
cv::Mat changed(const cv::Mat& a, const cv::Mat& b, int threshold = 40)
{
    cv::Mat diff;
    cv::absdiff(grey(a), grey(b), diff);
    return diff > threshold;
}

// The bounding box of the pixels of one pure colour (red, green, blue).
// The bounding box of the pixels of one pure colour (red, green, blue), thin lines left out.
cv::Rect colourBox(const cv::Mat& rgb, cv::Scalar colour)
{
    cv::Mat m;
    cv::inRange(rgb, colour - cv::Scalar::all(30), colour + cv::Scalar::all(30), m);
    cv::morphologyEx(m, m, cv::MORPH_OPEN, cv::Mat::ones(3, 3, CV_8U));
    return cv::boundingRect(m);
}

// Distance and character size of the first label of marker `marker` in ".qvs2" bytes, as an older reader
// reads them.
std::pair<double, double> storedLabel(QByteArray bytes, int marker)
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    in.setVersion(12);
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);
    qint32 version = 0;
    in >> version;
    for (int m = 0;; ++m) {
        QString file;
        double v[7];
        qint32 count = 0;
        in >> file;
        for (double& d : v)
            in >> d;
        in >> count;
        for (qint32 i = 0; i < count; ++i) {
            QString text;
            double f[14];
            in >> text;
            for (double& d : f)
                in >> d;
            if (m == marker)
                return {f[11], f[13]};
        }
        if (in.status() != QDataStream::Ok)
            return {0, 0};
    }
}

// Two pictures side by side, for people to look at when QUORVANE_SCREENSHOTS names a folder.
void saveScreenshot(const cv::Mat& left, const cv::Mat& right, const QString& name)
{
    if (!qEnvironmentVariableIsSet("QUORVANE_SCREENSHOTS"))
        return;
    cv::Mat both;
    cv::hconcat(left, right, both);
    QImage(both.data, both.cols, both.rows, int(both.step), QImage::Format_RGB888)
        .save(qEnvironmentVariable("QUORVANE_SCREENSHOTS") + QLatin1Char('/') + name);
}

} // namespace

class TestViewDrawing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void mirroredViewIsTheMirrorImage();
    void labelSizeIsInMillimetres();
    void oldSceneLabelsLookAsTheyDid_data();
    void oldSceneLabelsLookAsTheyDid();
    void untexturedModelsAreShaded_data();
    void untexturedModelsAreShaded();
    void contentStaysInsideThePicture();
    void doubleClickFindsAnimatedContent();
    void realPointerLabelsAnimatedContent();

private:
    QTemporaryDir m_dir;
    QString m_cube, m_walker;
};

void TestViewDrawing::initTestCase()
{
    // A cube of side 2, lit grey.
    osg::ref_ptr<osg::Geode> cube = new osg::Geode;
    cube->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3(), 2.0f)));
    m_cube = m_dir.filePath(QStringLiteral("cube.osgt"));
    QVERIFY(osgDB::writeNodeFile(*cube, m_cube.toStdString()));

    // A box of side 40 whose one animation moves it 100 units along x at once and keeps it there.
    osg::ref_ptr<osg::MatrixTransform> mover = new osg::MatrixTransform;
    mover->setName("mover");
    osg::ref_ptr<osg::Geode> box = new osg::Geode;
    box->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3(), 40.0f)));
    mover->addChild(box);
    osg::ref_ptr<osgAnimation::UpdateMatrixTransform> update = new osgAnimation::UpdateMatrixTransform("mover");
    update->getStackedTransforms().push_back(new osgAnimation::StackedTranslateElement("translate"));
    mover->setUpdateCallback(update);
    osg::ref_ptr<osgAnimation::Vec3LinearChannel> channel = new osgAnimation::Vec3LinearChannel;
    channel->setName("translate");
    channel->setTargetName("mover");
    auto* keys = channel->getOrCreateSampler()->getOrCreateKeyframeContainer();
    keys->push_back(osgAnimation::Vec3Keyframe(0.0, osg::Vec3(0, 0, 0)));
    keys->push_back(osgAnimation::Vec3Keyframe(0.01, osg::Vec3(100, 0, 0)));
    keys->push_back(osgAnimation::Vec3Keyframe(1000.0, osg::Vec3(100, 0, 0)));
    osg::ref_ptr<osgAnimation::Animation> animation = new osgAnimation::Animation;
    animation->setName("walk");
    animation->addChannel(channel);
    animation->computeDuration();
    osg::ref_ptr<osgAnimation::BasicAnimationManager> manager = new osgAnimation::BasicAnimationManager;
    manager->registerAnimation(animation);
    osg::ref_ptr<osg::Group> walker = new osg::Group;
    walker->addChild(mover);
    walker->setUpdateCallback(manager);
    m_walker = m_dir.filePath(QStringLiteral("walker.osgt"));
    QVERIFY(osgDB::writeNodeFile(*walker, m_walker.toStdString()));
}

void TestViewDrawing::mirroredViewIsTheMirrorImage()
{
    // The duck is not symmetric: seen from another side, or with its faces turned inside out, it would
    // not match the mirror of the plain view.
    Stage s;
    QVERIFY(s.view.setMarkerContent(0, kModels + QStringLiteral("Collada/duck.dae")));
    s.view.slot(0)->autoScale(135.0f);
    s.view.slot(0)->autoTranslate();
    s.view.slot(0)->setRotation(0, 0, 35);
    s.show({PoseMarker(0, 650, 20, 40, 15, -60, 40, F)});
    const cv::Mat plain = s.render();
    s.view.setMirrored(true);
    const cv::Mat mirrored = s.render();
    saveScreenshot(plain, mirrored, QStringLiteral("mirror.png"));

    // A label stands where the mirror puts it (its text is laid out to read right there: see the picture).
    s.view.addMarkerLabel(0, "Pato ABC", osg::Vec4(0, 0, 0, 1), osg::Vec4(1, 0, 1, 1), osg::Vec3(0, 0, -80), 60, 30,
                          14);
    const cv::Mat labelMirrored = s.render();
    s.view.setMirrored(false);
    const cv::Mat labelPlain = s.render();
    saveScreenshot(labelPlain, labelMirrored, QStringLiteral("mirror-label.png"));
    const cv::Rect boxPlain = colourBox(labelPlain, cv::Scalar(255, 0, 255));
    const cv::Rect boxMirrored = colourBox(labelMirrored, cv::Scalar(255, 0, 255));
    QVERIFY(boxPlain.width > 40);
    QVERIFY2(std::abs((boxPlain.x + boxPlain.width / 2) - (W - 1 - (boxMirrored.x + boxMirrored.width / 2))) <= 4 &&
                 std::abs(boxPlain.y - boxMirrored.y) <= 2,
             qPrintable(QStringLiteral("%1 %2").arg(boxPlain.x).arg(boxMirrored.x)));
    s.view.resetAllMarkers();
    s.view.setMirrored(false);
    const cv::Mat empty = s.render();
    const int duckPixels = cv::countNonZero(changed(plain, empty));
    QVERIFY2(duckPixels > 5000, qPrintable(QString::number(duckPixels)));

    cv::Mat flipped;
    cv::flip(plain, flipped, 1);
    // Equal but for the odd pixel along edges.
    const int differing = cv::countNonZero(changed(mirrored, flipped));
    QVERIFY2(differing < duckPixels / 50, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(duckPixels)));
    // And it is a real mirror: the duck looks another way in it.
    QVERIFY(cv::countNonZero(changed(mirrored, plain)) > duckPixels / 2);
}

void TestViewDrawing::labelSizeIsInMillimetres()
{
    // The same label on a cube drawn 1.8 mm wide and on one drawn 270 mm wide: the same box, the same
    // distance from the anchor, in the picture.
    struct Drawn
    {
        cv::Rect box;
        float scale;
    };
    std::vector<Drawn> drawn;
    std::vector<cv::Mat> pictures;
    for (float scale : {0.9f, 135.0f}) {
        Stage s;
        QVERIFY(s.view.setMarkerContent(3, m_cube));
        s.view.setMarkerScale(3, scale);
        s.view.addMarkerLabel(3, "Hola", osg::Vec4(0, 0, 0, 1), osg::Vec4(1, 0, 1, 1), osg::Vec3(0, 0, 0), 80, 0, 20);
        s.show({PoseMarker(3, 700, 0, 0, 0, -100, 0, F)});
        const cv::Mat img = s.render();
        const cv::Rect box = colourBox(img, cv::Scalar(255, 0, 255));
        drawn.push_back({box, scale});
        pictures.push_back(img);
    }
    saveScreenshot(pictures[0], pictures[1], QStringLiteral("label-scales.png"));
    const cv::Rect small = drawn[0].box, large = drawn[1].box;
    qInfo("label box at scale 0.9: %dx%d at %d,%d; at 135: %dx%d at %d,%d", small.width, small.height, small.x, small.y,
          large.width, large.height, large.x, large.y);
    // 20 mm letters 700 mm away are about 20 pixels high; the box adds its margins.
    QVERIFY2(small.height > 15 && small.height < 60, qPrintable(QString::number(small.height)));
    QVERIFY(std::abs(small.height - large.height) <= 2);
    QVERIFY(std::abs(small.width - large.width) <= 2);
    QVERIFY(std::abs((small.x + small.width / 2) - (large.x + large.width / 2)) <= 2);
    QVERIFY(std::abs((small.y + small.height / 2) - (large.y + large.height / 2)) <= 2);
    // 80 mm to the right of the marker's centre, 700 mm away: about 80 pixels.
    const int centreX = W / 2 - 100;
    QVERIFY2(std::abs(small.x + small.width / 2 - (centreX + 80)) < 10, qPrintable(QString::number(small.x)));
}

void TestViewDrawing::oldSceneLabelsLookAsTheyDid_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<double>("distance"); // as stored: the content's units
    QTest::addColumn<double>("size");
    QTest::newRow("box of one unit, scaled 135") << 135.0f << 0.4 << 0.1;
    QTest::newRow("duck, scaled 0.9") << 0.9f << 50.0 << 12.0;
    QTest::newRow("scale read as 0 from a cut file") << 0.0f << 50.0 << 12.0;
}

void TestViewDrawing::oldSceneLabelsLookAsTheyDid()
{
    // A scene written before labels were measured in millimetres: its label was drawn `distance` and
    // `size` content units large, scaled with the content. It is drawn so still, and saved as it was read,
    // so that older programs and the mobile viewer keep showing it (and new labels) alike.
    QFETCH(float, scale);
    QFETCH(double, distance);
    QFETCH(double, size);
    QByteArray old;
    {
        QDataStream out(&old, QIODevice::WriteOnly);
        out.setVersion(12);
        out.setFloatingPointPrecision(QDataStream::DoublePrecision);
        out << qint32(1);
        for (int m = 0; m < quorvane::kMarkerCount; ++m) {
            out << QString() << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << double(m == 5 ? scale : 1.0f);
            out << qint32(m == 5 ? 1 : 0);
            if (m == 5) {
                out << QStringLiteral("Antes") << 0.0 << 0.0 << 0.0 << 1.0 << 1.0 << 1.0 << 1.0 << 1.0;
                out << 0.5 << -0.25 << 0.125 << distance << 30.0 << size;
            }
        }
    }
    const QString file = m_dir.filePath(QStringLiteral("old.qvs2"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    Scene scene;
    QCOMPARE(readSceneFile(file, &scene), SceneReadStatus::Ok);
    QCOMPARE(scene.markers[5].labels.size(), 1);
    // Saved again, an older reader finds what it wrote.
    const auto [storedDistance, storedSize] = storedLabel(sceneFileBytes(scene), 5);
    QVERIFY2(std::fabs(storedDistance - distance) < 1e-6 * distance, qPrintable(QString::number(storedDistance)));
    QVERIFY2(std::fabs(storedSize - size) < 1e-6 * size, qPrintable(QString::number(storedSize)));

    ViewerWidget view(false, false);
    QVERIFY(view.setMarkerContent(5, m_cube));
    view.slot(5)->applyRecord(scene.markers[5]);
    const std::vector<Label3d*> labels = view.markerLabels(5);
    QCOMPARE(labels.size(), size_t(1));
    Label3d* l = labels[0];
    // Where and how large the old program drew it, in the content's units.
    const double a = 30.0 * 0.01745329238474369;
    const osg::Vec3 expected(0.5f + float(std::cos(a) * distance), -0.25f, 0.125f + float(std::sin(a) * distance));
    QVERIFY2((l->textPosition() - expected).length() < 1e-4 * std::max(1.0, distance),
             qPrintable(QStringLiteral("%1 %2").arg(l->textPosition().x()).arg(l->textPosition().z())));
    const double drawnSize = l->size() * l->textTransform()->getScale().x();
    QVERIFY2(std::fabs(drawnSize - size) < 1e-5 * size, qPrintable(QString::number(drawnSize)));
    // The view gives it back as it was read.
    QCOMPARE(view.slot(5)->record().labels, scene.markers[5].labels);
}

void TestViewDrawing::untexturedModelsAreShaded_data()
{
    QTest::addColumn<QString>("model");
    QTest::newRow("STL") << QStringLiteral("STL/sphereWithHole.stl");
    QTest::newRow("STL figure") << QStringLiteral("STL/Wuson.stl");
    QTest::newRow("COLLADA without textures") << QStringLiteral("Collada/teapots.DAE");
}

void TestViewDrawing::untexturedModelsAreShaded()
{
    // Lit by a light from the camera, a curved surface goes from bright where it faces the camera to dark at
    // its rim; unlit it is one flat colour.
    QFETCH(QString, model);
    Stage s;
    s.show({PoseMarker(7, 600, 0, 30, 0, 0, 0, F)});
    const cv::Mat empty = s.render();
    QVERIFY(s.view.setMarkerContent(7, kModels + model));
    s.view.slot(7)->autoScale(135.0f);
    s.view.slot(7)->autoTranslate();
    const cv::Mat img = s.render();
    saveScreenshot(empty, img, QStringLiteral("shaded-") + QFileInfo(model).baseName() + QStringLiteral(".png"));
    const cv::Mat inside = changed(img, empty, 25);
    QVERIFY2(cv::countNonZero(inside) > 3000, qPrintable(QString::number(cv::countNonZero(inside))));
    cv::Scalar mean, stddev;
    cv::meanStdDev(grey(img), mean, stddev, inside);
    QVERIFY2(stddev[0] > 18.0, qPrintable(QStringLiteral("mean %1, spread %2").arg(mean[0]).arg(stddev[0])));
}

void TestViewDrawing::contentStaysInsideThePicture()
{
    // A view taller than the camera's picture shows it between black bands; a tall model near the top of
    // the picture stops at the band.
    constexpr int viewH = 700, band = (viewH - H) / 2;
    Stage s(false, W, viewH);
    QVERIFY(s.view.setMarkerContent(2, m_cube));
    s.view.slot(2)->setScale(30.0f, 30.0f, 150.0f);
    s.show({});
    const cv::Mat noMarker = s.render();
    s.show({PoseMarker(2, 700, 0, 50, 0, 0, -150, F)});
    const cv::Mat img = s.render();
    saveScreenshot(img, img, QStringLiteral("clip.png"));
    QCOMPARE(img.rows, viewH);
    double top = 0, bottom = 0;
    cv::minMaxLoc(grey(img(cv::Rect(0, 0, W, band - 1))), nullptr, &top);
    cv::minMaxLoc(grey(img(cv::Rect(0, viewH - band + 1, W, band - 1))), nullptr, &bottom);
    QVERIFY2(top < 8 && bottom < 8, qPrintable(QStringLiteral("top %1 bottom %2").arg(top).arg(bottom)));
    // The model does reach the picture's top edge: without the clip it would have gone on.
    const cv::Rect firstRows(0, band + 1, W, 3);
    QVERIFY(cv::countNonZero(changed(img, noMarker, 15)(firstRows)) > 30);
}

void TestViewDrawing::doubleClickFindsAnimatedContent()
{
    // The box is drawn 100 mm to one side of the marker's centre once its animation runs: a double-click
    // on it labels it, one on the empty centre (where it stood before) labels nothing.
    Stage s;
    QVERIFY(s.view.setMarkerContent(8, m_walker));
    QCOMPARE(s.view.slot(8)->animationCount(), 1);
    s.show({PoseMarker(8, 700, 0, 0, 0, 0, 0, F)});
    const cv::Mat still = s.render();
    QVERIFY(s.view.slot(8)->playAnimation(0));
    cv::Mat moving;
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(30);
        moving = s.render();
    }
    saveScreenshot(still, moving, QStringLiteral("animated.png"));
    // Where it is drawn now: its pixels left the centre.
    cv::Mat changedNow = changed(still, moving, 15);
    QVERIFY(cv::countNonZero(changedNow(cv::Rect(W / 2 - 10, H / 2 - 10, 20, 20))) > 100);
    // Away from where it stood (about 23 pixels round the centre), on whichever side it went.
    changedNow(cv::Rect(W / 2 - 40, 0, 80, H)).setTo(0);
    const cv::Rect now = cv::boundingRect(changedNow);
    QVERIFY2(now.area() > 400 && now.width < 60, qPrintable(QStringLiteral("%1 wide").arg(now.width)));

    DialogAnswers catcher;
    auto doubleClick = [&](QPoint p) {
        QTest::mouseDClick(s.view.glWidget(), Qt::LeftButton, Qt::NoModifier, p);
        s.render(); // the click is handled in the next frame's event traversal
        QTest::qWait(100);
    };
    doubleClick(QPoint(W / 2, H / 2));
    QCOMPARE(catcher.dialogs, 0);
    QVERIFY(s.view.markerLabels(8).empty());

    doubleClick(QPoint(now.x + now.width / 2, now.y + now.height / 2));
    QTRY_COMPARE(catcher.dialogs, 1);
    const std::vector<Label3d*> labels = s.view.markerLabels(8);
    QCOMPARE(labels.size(), size_t(1));
    // Anchored on the box where it stands now, 100 units out.
    QVERIFY2(std::fabs(std::fabs(labels[0]->anchor().x()) - 100) < 25,
             qPrintable(QString::number(labels[0]->anchor().x())));
}

void TestViewDrawing::realPointerLabelsAnimatedContent()
{
    // The X display's own pointer double-clicks the moved box: its label dialog comes up and the label hangs
    // on the box where it is drawn.
    Stage s;
    QVERIFY(s.view.setMarkerContent(8, m_walker));
    s.show({PoseMarker(8, 700, 0, 0, 0, 0, 0, F)});
    const cv::Mat still = s.render();
    QVERIFY(s.view.slot(8)->playAnimation(0));
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(30);
        s.render();
    }
    // 100 mm out at 700 mm: about 100 pixels to one side of the centre; the box is about 40 pixels wide.
    const cv::Mat moved = changed(still, s.render(), 15);
    const int side = cv::countNonZero(moved(cv::Rect(W / 2 + 80, H / 2 - 10, 40, 20))) >
                             cv::countNonZero(moved(cv::Rect(W / 2 - 120, H / 2 - 10, 40, 20)))
                         ? 1
                         : -1;
    const QPoint target = s.view.glWidget()->mapToGlobal(QPoint(W / 2 + side * 100, H / 2));
    DialogAnswers catcher; // closes the label dialog as it comes up
    QProcess xdo;
    xdo.start(QStringLiteral("xdotool"),
              {QStringLiteral("mousemove"), QString::number(target.x()), QString::number(target.y()),
               QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("click"), QStringLiteral("--repeat"),
               QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    if (!xdo.waitForStarted(5000))
        QSKIP("xdotool is not installed");
    QElapsedTimer t;
    t.start();
    while ((xdo.state() != QProcess::NotRunning || catcher.dialogs == 0) && t.elapsed() < 10000) {
        s.view.update();
        QTest::qWait(30);
    }
    QCOMPARE(xdo.exitCode(), 0);
    const std::vector<Label3d*> labels = s.view.markerLabels(8);
    QCOMPARE(labels.size(), size_t(1));
    QCOMPARE(catcher.titles, QStringList{QStringLiteral("Editar etiqueta")});
    QVERIFY(std::fabs(std::fabs(labels[0]->anchor().x()) - 100) < 25);
}

QTEST_MAIN(TestViewDrawing)
#include "tst_viewdrawing.moc"
