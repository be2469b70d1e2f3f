// A marker slot's content without drawing it: loading by extension, real models, the user's
// transforms, automatic scale and centring, animation, and the label dialog's rules.
#include "Label3d.h"
#include "Label3dPropertyDlg.h"
#include "MarkerContent.h"
#include "DialogAnswers.h"
#include "TestFiles.h"
#include "ViewerWidget.h"
#include "ui_Label3dPropertyDlg.h"

#include <QtTest>

#include <osg/ComputeBoundsVisitor>
#include <osg/Geode>
#include <osg/ShapeDrawable>
#include <osgDB/WriteFile>
#include <osgUtil/UpdateVisitor>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include <sys/resource.h>

using namespace quorvane; // the view's classes

namespace {

// Absolute folder of installed sample models; realModelsLoad, animatedModelPlays and the first
// hostile file all depend on files under it, so setContent fails there if they are absent.
const QString kModels = QStringLiteral("/usr/share/assimp/models");

// Bounds of the slot's content as it sits below "mtxExtSca": the wrapper's half-turn and the
// user's offset applied.
osg::BoundingBox boxUnderScale(const MarkerContent& s)
{
    // accept, not traverse, so mtxExtTra's own matrix enters the bounds as well as its children,
    // which is why a user offset shows up in the box.
    osg::ComputeBoundsVisitor cbv;
    s.mtxExtTra()->accept(cbv);
    return cbv.getBoundingBox();
}

bool near(double a, double b, double eps = 1e-3)
{
    // Absolute difference with a strict bound; the default of 1e-3 suits the exact geometry used
    // here.
    return std::fabs(a - b) < eps;
}

} // namespace

// Every slot builds its own MarkerContent or ViewerWidget; only the files written by initTestCase
// are shared, and they live until m_dir is destroyed with the object.
class TestMarkerContent : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void loadsByLowerCasedExtension_data();
    void loadsByLowerCasedExtension();
    void realModelsLoad_data();
    void realModelsLoad();
    void pictureSpansItsPixels();
    void autoScaleAndAutoTranslate();
    void hostileContentIsRefused();
    void userTransforms();
    void animatedModelPlays_data();
    void animatedModelPlays();
    void labelGeometryAndDialog();
    void blankTextDeletesTheLabel();
    void resetsFreeTheSlots();

private:
    QTemporaryDir m_dir;
    QString m_picture, m_video, m_cube, m_box;
};

void TestMarkerContent::initTestCase()
{
    // The upper-case extension feeds the first row of loadsByLowerCasedExtension; the 640 by 480
    // size gives the ±320 and ±240 bounds checked in pictureSpansItsPixels.
    m_picture = m_dir.filePath(QStringLiteral("photo.PNG"));
    QVERIFY(cv::imwrite(m_picture.toStdString(), cv::Mat(480, 640, CV_8UC3, cv::Scalar(30, 90, 200))));
    // An MJPG clip under a mixed-case name of another container: the decoder reads the content.
    m_video = m_dir.filePath(QStringLiteral("clip.Mp4"));
    // Five 64 by 48 frames at 10 fps, grey levels 0, 40, 80, 120 and 160.
    cv::VideoWriter w(m_video.toStdString(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10.0, cv::Size(64, 48));
    QVERIFY(w.isOpened());
    for (int i = 0; i < 5; ++i)
        w.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar::all(40 * i)));
    // Closes the file so the clip is complete before any test opens it.
    w.release();

    osg::ref_ptr<osg::Geode> cube = new osg::Geode;
    // A 2-unit cube centred at the origin spans -1 to 1 on each axis, so its half-diagonal is √3;
    // autoScaleAndAutoTranslate builds its expected scale from that.
    cube->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3(), 2.0f)));
    m_cube = m_dir.filePath(QStringLiteral("cube.osgt"));
    QVERIFY(osgDB::writeNodeFile(*cube, m_cube.toStdString()));
    osg::ref_ptr<osg::Geode> box = new osg::Geode;
    // Centre (5, -3, 2) with sides 2, 4 and 6 spans x 4 to 6, y -5 to -1 and z -1 to 5; the 6-unit
    // height is what becomes zMin -6 after autoTranslate.
    box->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3(5.0f, -3.0f, 2.0f), 2.0f, 4.0f, 6.0f)));
    m_box = m_dir.filePath(QStringLiteral("box.osgt"));
    QVERIFY(osgDB::writeNodeFile(*box, m_box.toStdString()));
}

void TestMarkerContent::loadsByLowerCasedExtension_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("video");
    // Each row names a file inside m_dir and whether the slot should report video.
    QTest::newRow("upper-case PNG is a picture") << QStringLiteral("photo.PNG") << false;
    QTest::newRow("Mp4 is a video") << QStringLiteral("clip.Mp4") << true;
    QTest::newRow("anything else goes to the model reader") << QStringLiteral("cube.osgt") << false;
}

void TestMarkerContent::loadsByLowerCasedExtension()
{
    QFETCH(QString, file);
    QFETCH(bool, video);
    MarkerContent slot(0x00FF, 135.0f);
    QVERIFY(slot.setContent(m_dir.filePath(file)));
    QCOMPARE(slot.hasVideo(), video);
    QCOMPARE(slot.fileName(), m_dir.filePath(file));
    // The wrapper: half a turn about x, mask 8, the outline (off), then the content.
    auto* wrapper = dynamic_cast<osg::MatrixTransform*>(slot.contentNode());
    QVERIFY(wrapper);
    QCOMPARE(wrapper->getNodeMask(), 8u);
    // A quaternion whose x component is ±1 is a half-turn about x; both signs describe the same
    // rotation, so either is accepted.
    QVERIFY(wrapper->getMatrix().getRotate().asVec4().x() > 0.999 ||
            wrapper->getMatrix().getRotate().asVec4().x() < -0.999);
    QCOMPARE(wrapper->getChild(0), static_cast<osg::Node*>(slot.outline()));
    QVERIFY(!slot.outline()->getEnabled());
    QCOMPARE(slot.outline()->getWidth(), 8.0f);
    QCOMPARE(slot.mtxExtTra()->getNumChildren(), 1u);

    // Unreadable files leave the slot as it was.
    osg::Node* before = slot.contentNode();
    QVERIFY(!slot.setContent(m_dir.filePath(QStringLiteral("missing.png"))));
    QVERIFY(!slot.setContent(m_dir.filePath(QStringLiteral("missing.avi"))));
    QVERIFY(!slot.setContent(m_dir.filePath(QStringLiteral("missing.3ds"))));
    QCOMPARE(slot.contentNode(), before);
    QCOMPARE(slot.fileName(), m_dir.filePath(file));
}

void TestMarkerContent::realModelsLoad_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("OBJ") << QStringLiteral("OBJ/spider.obj");
    QTest::newRow("3DS") << QStringLiteral("3DS/fels.3ds");
    QTest::newRow("DAE") << QStringLiteral("Collada/duck.dae");
    QTest::newRow("STL") << QStringLiteral("STL/Spider_ascii.stl");
}

void TestMarkerContent::realModelsLoad()
{
    QFETCH(QString, file);
    MarkerContent slot(0x00FF, 135.0f);
    // The message carries the row's file so a failure names the model.
    QVERIFY2(slot.setContent(kModels + QLatin1Char('/') + file), qPrintable(file));
    // A valid box means the loaded model has some geometry.
    QVERIFY(boxUnderScale(slot).valid());
    slot.autoScale(135.0f);
    // Only the sign is checked here; the exact value is checked on the cube.
    QVERIFY(slot.scale() > 0.0f);
}

void TestMarkerContent::pictureSpansItsPixels()
{
    MarkerContent slot(0x00FF, 135.0f);
    QVERIFY(slot.setContent(m_picture));
    osg::ComputeBoundsVisitor cbv;
    // traverse skips the wrapper's own half-turn, so the box is in the picture's frame: one unit
    // per pixel, 640 by 480 giving ±320 and ±240, flat at z 0.
    cbv.traverse(*slot.contentNode()->asGroup());
    const osg::BoundingBox b = cbv.getBoundingBox();
    QVERIFY(near(b.xMin(), -320) && near(b.xMax(), 320) && near(b.yMin(), -240) && near(b.yMax(), 240));
    QVERIFY(near(b.zMin(), 0) && near(b.zMax(), 0));
}

void TestMarkerContent::autoScaleAndAutoTranslate()
{
    MarkerContent slot(0x00FF, 135.0f);
    QVERIFY(slot.setContent(m_cube));
    slot.autoScale(135.0f);
    QVERIFY2(near(slot.scale(), 135.0 / std::sqrt(3.0) / 1.1518735885620117, 1e-3),
             qPrintable(QString::number(slot.scale())));
    QVERIFY(near(slot.scale(), 67.67, 0.01));

    // An off-centre box comes to rest centred on the marker, its lowest side on the plane and
    // the rest towards -z (the side the camera sees once the slot is posed).
    QVERIFY(slot.setContent(m_box));
    // The prior offset of 7 on each axis must be replaced, not added to, or the centre would not
    // come out at 0.
    slot.translate(7, 7, 7);
    slot.autoTranslate();
    const osg::BoundingBox b = boxUnderScale(slot);
    QVERIFY(near(b.center().x(), 0) && near(b.center().y(), 0));
    QVERIFY(near(b.zMax(), 0) && near(b.zMin(), -6));

    // Content without extent keeps its scale instead of growing without bound.
    const QString empty = m_dir.filePath(QStringLiteral("empty.osgt"));
    // An empty group has no bounds, so a scale derived from its size would divide by zero; setting
    // 2 first shows autoScale leaves the scale alone.
    QVERIFY(osgDB::writeNodeFile(*new osg::Group, empty.toStdString()));
    QVERIFY(slot.setContent(empty));
    slot.setScale(2, 2, 2);
    slot.autoScale(135.0f);
    QCOMPARE(slot.scale(), 2.0f);
}

// A 309-byte file that makes a reader ask for 15 GB, and a file no reader takes, never reach this process's
// readers: the guarded check refuses them. The process itself runs under a limit the first would break.
// Pictures that decode to hundreds of megabytes (430 KB of PNG), as content or as a model's texture, are
// refused too.
void TestMarkerContent::hostileContentIsRefused()
{
    rlimit saved{};
    getrlimit(RLIMIT_AS, &saved);
    const rlimit limit{rlim_t(6) << 30, saved.rlim_max};
    QCOMPARE(setrlimit(RLIMIT_AS, &limit), 0);
    MarkerContent slot(0x00FF, 135.0f);
    // Expected to be refused before any allocation, since the reader it targets would exceed the
    // limit set above.
    QVERIFY(!slot.setContent(QStringLiteral("/usr/share/assimp/models/invalid/OutOfMemory.off")));
    const QString junk = m_dir.filePath(QStringLiteral("junk.fbx"));
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("no model at all");
    f.close();
    QVERIFY(!slot.setContent(junk));
    const QString giant = m_dir.filePath(QStringLiteral("giant.png"));
    // 20000 × 20000 is 4·10⁸ pixels, hundreds of megabytes once decoded even at one byte each.
    QVERIFY(testutil::writeFile(giant, testutil::pngOfSize(20000, 20000)));
    QVERIFY(!slot.setContent(giant));
    const QString textured = m_dir.filePath(QStringLiteral("textured.obj"));
    // The material names giant.png as its diffuse map, and the OBJ is one triangle with texture
    // coordinates that uses it, so the refusal has to come from the texture and not the mesh.
    QVERIFY(testutil::writeFile(m_dir.filePath(QStringLiteral("giant.mtl")), "newmtl m\nmap_Kd giant.png\n"));
    QVERIFY(testutil::writeFile(textured, "mtllib giant.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\n"
                                          "usemtl m\nf 1/1 2/2 3/3\n"));
    QVERIFY(!slot.setContent(textured));
    const QString noise = m_dir.filePath(QStringLiteral("noise.avi"));
    // 4096 copies of a single byte under a video extension.
    QVERIFY(testutil::writeFile(noise, QByteArray(4096, '\x47')));
    QVERIFY(!slot.setContent(noise));
    // Refusals leave the slot usable: ordinary files of all three kinds still load into it under
    // the lowered limit.
    QVERIFY(slot.setContent(m_video));   // a sound video still plays
    QVERIFY(slot.setContent(m_box));     // a sound model still loads
    QVERIFY(slot.setContent(m_picture)); // and a picture of an ordinary size
    setrlimit(RLIMIT_AS, &saved);
}

void TestMarkerContent::userTransforms()
{
    MarkerContent slot(0x00FF, 135.0f);
    slot.resetPosition();
    // translate accumulates: two steps of 1 give (2, 0, 0).
    slot.translate(1, 0, 0);
    slot.translate(1, 0, 0);
    QCOMPARE(slot.mtxExtTra()->getMatrix().getTrans(), osg::Vec3d(2, 0, 0));
    slot.setRotation(90, 0, 0);
    QCOMPARE(slot.rotationAngles(), (std::array<float, 3>{90, 0, 0}));
    QVERIFY(!slot.mtxExtRot()->getMatrix().isIdentity());
    slot.resetRotation();
    QVERIFY(slot.mtxExtRot()->getMatrix().isIdentity());
    QCOMPARE(slot.rotationAngles(), (std::array<float, 3>{0, 0, 0}));
    // scale() reports a single number; for factors (3, 3, 4) it is 4.
    slot.setScale(3, 3, 4);
    QCOMPARE(slot.scale(), 4.0f);
    slot.resetScale();
    QVERIFY(slot.mtxExtSca()->getMatrix().isIdentity());

    // The user's transforms survive a later load into the same slot.
    slot.setRotation(10, 20, 30);
    // resetScale and resetRotation left the translation alone, and the load keeps both the angles
    // and the (2, 0, 0) offset.
    QVERIFY(slot.setContent(m_cube));
    QCOMPARE(slot.rotationAngles(), (std::array<float, 3>{10, 20, 30}));
    QCOMPARE(slot.mtxExtTra()->getMatrix().getTrans(), osg::Vec3d(2, 0, 0));
}

void TestMarkerContent::animatedModelPlays_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("COLLADA, OSG's reader") << QStringLiteral("Collada/box_nested_animation.dae");
    QTest::newRow("glTF skin, through assimp") << QStringLiteral("glTF2/simple_skin/simple_skin.gltf");
}

void TestMarkerContent::animatedModelPlays()
{
    QFETCH(QString, file);
    MarkerContent slot(0x00FF, 135.0f);
    QVERIFY(slot.setContent(kModels + QLatin1Char('/') + file));
    QVERIFY(slot.animationCount() > 0);
    // An index equal to the count is one past the last animation and is refused.
    QVERIFY(!slot.playAnimation(slot.animationCount()));
    QVERIFY(!slot.stopAnimation(0)); // always false

    // Run update traversals as the view's frames do: playing moves some transform (a bone).
    struct Matrices : osg::NodeVisitor
    {
        // TRAVERSE_ALL_CHILDREN also visits switched-off children, so a moving bone anywhere is
        // seen.
        Matrices() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
        void apply(osg::MatrixTransform& t) override
        {
            // Matrices are collected in traversal order, so two snapshots compare element by
            // element with vector's operator!=.
            all.push_back(t.getMatrix());
            traverse(t);
        }
        std::vector<osg::Matrix> all;
    };
    auto snapshot = [&] {
        Matrices m;
        slot.contentNode()->accept(m);
        return m.all;
    };
    osg::ref_ptr<osgUtil::UpdateVisitor> update = new osgUtil::UpdateVisitor;
    osg::ref_ptr<osg::FrameStamp> stamp = new osg::FrameStamp;
    // Animation callbacks read time from this stamp, so tick sets reference and simulation time
    // and advances the frame number as a real frame would.
    update->setFrameStamp(stamp);
    auto tick = [&](double t) {
        stamp->setReferenceTime(t);
        stamp->setSimulationTime(t);
        stamp->setFrameNumber(stamp->getFrameNumber() + 1);
        // The update starts from draggerRoot, above the content, as the view's own frames do.
        slot.draggerRoot()->accept(*update);
    };
    // One update before playing and one just after give a baseline snapshot taken once the
    // animation has started.
    tick(0.0);
    QVERIFY(slot.playAnimation(0));
    tick(0.01);
    const std::vector<osg::Matrix> start = snapshot();
    bool moved = false;
    // Steps of 0.1 s up to 3 s, stopping at the first frame where any matrix differs.
    for (double t = 0.1; t < 3.0 && !moved; t += 0.1) {
        tick(t);
        moved = snapshot() != start;
    }
    QVERIFY(moved);
}

void TestMarkerContent::labelGeometryAndDialog()
{
    MarkerContent slot(0x00FF, 135.0f);
    QVERIFY(slot.setContent(m_cube));
    // After the colours come the anchor (1, 2, 3), distance 50, angle 0 and size 12;
    // blankTextDeletesTheLabel reads the same three back through distance, angle and size.
    Label3d* l = slot.addLabel("Hola", osg::Vec4(0, 0, 0, 1), osg::Vec4(1, 1, 1, 1), osg::Vec3d(1, 2, 3), 50, 0, 12);
    QCOMPARE(slot.labels().size(), size_t(1));
    QCOMPARE(l->node()->getName(), std::string("cartelTexto"));
    QCOMPARE(l->node()->getNodeMask(), 4u);
    unsigned int id = 0;
    // The label's id is stored on its node under this key, and findLabel maps that id back to the
    // label.
    QVERIFY(l->node()->getUserValue("objetoCartelTexto", id));
    QCOMPARE(slot.findLabel(id), l);
    QCOMPARE(l->anchor(), osg::Vec3(1, 2, 3)); // identity transforms: the world point as it is
    // Angle 0 puts the text distance units along +x from the anchor: (1 + 50, 2, 3).
    QCOMPARE(l->textPosition(), osg::Vec3(51, 2, 3));
    QCOMPARE(l->text()->getBoundingBoxMargin(), 0.2f * 12);

    Label3dPropertyDlg dialog(l);
    auto* ui = dialog.form();
    QCOMPARE(ui->textEdit->toPlainText(), QStringLiteral("Hola"));
    // The slider reads 360 for angle 0.
    QCOMPARE(ui->horizontalSlider->value(), 360);
    QCOMPARE(ui->textEdit->styleSheet(), QStringLiteral("color: rgb(0,0,0);\nbackground-color: rgb(255,255,255);"));

    struct Case
    {
        int slider;
        int distance;
        osg::Vec3 expected;
    };
    // The slider minus 360 is the angle, and the text sits at the anchor plus distance × (cos, 0,
    // sin): 180 and 540 (±180°) give x - 50, 450 (90°) with distance 20 gives z + 20, and distance
    // 0 puts the text on the anchor.
    const Case cases[] = {{180, 50, {-49, 2, 3}},
                          {540, 50, {-49, 2, 3}},
                          {360, 50, {51, 2, 3}},
                          {450, 20, {1, 2, 23}},
                          {360, 0, {1, 2, 3}}};
    for (const Case& c : cases) {
        ui->horizontalSlider->setValue(c.slider);
        ui->sb_distancia->setValue(c.distance);
        QVERIFY2((l->textPosition() - c.expected).length() < 1e-3,
                 qPrintable(QStringLiteral("slider %1 distance %2").arg(c.slider).arg(c.distance)));
        // The leader line runs from the text to the anchor (zero length at distance 0).
        const auto* v = static_cast<const osg::Vec3Array*>(l->line()->getDrawable(0)->asGeometry()->getVertexArray());
        // Vertex 0 is the text end and vertex 1 the anchor end of the leader line.
        QCOMPARE((*v)[0], l->textPosition());
        QCOMPARE((*v)[1], l->anchor());
    }
    // After five edits the node still holds just two children.
    QCOMPARE(l->node()->getNumChildren(), 2u); // the line is rebuilt, never stacked

    ui->doubleSpinBox_fontSize->setValue(20.0);
    QCOMPARE(l->text()->getCharacterHeight(), 20.0f);
    QCOMPARE(l->text()->getBoundingBoxMargin(), 4.0f);

    dialog.onBotonDesplazamientoArriba();
    // Each button press moves by 5 units.
    QCOMPARE(l->distance(), 5.0f);
    dialog.onBotonDesplazamientoAbajo();
    dialog.onBotonDesplazamientoAbajo();
    // Two presses down from 5 end at 0, not -5: the distance stays at or above zero.
    QCOMPARE(l->distance(), 0.0f);
    const float x = l->textPosition().x();
    dialog.onBotonDesplazamientoDerecha();
    QCOMPARE(l->textPosition().x(), x + 5.0f);

    // Editing the text box updates the label at once, and UTF-8 text survives the round trip.
    ui->textEdit->setPlainText(QStringLiteral("Ñandú 中文"));
    QCOMPARE(QString::fromStdString(l->textUtf8()), QStringLiteral("Ñandú 中文"));
}

void TestMarkerContent::blankTextDeletesTheLabel()
{
    // The view is never shown; only its slots and dialogs are used.
    ViewerWidget view(false, false);
    QVERIFY(view.setMarkerContent(4, m_cube));
    struct Case
    {
        const char* name;
        std::function<void(Label3dPropertyDlg*)> act;
        bool kept;
    };
    const Case cases[] = {
        {"closed as it is", [](Label3dPropertyDlg*) {}, true},
        {"spaces only", [](Label3dPropertyDlg* d) { d->form()->textEdit->setPlainText(QStringLiteral("   \n ")); },
         false},
        {"delete button", [](Label3dPropertyDlg* d) { d->form()->btn_eliminar->click(); }, false},
    };
    for (const Case& c : cases) {
        Label3d* l =
            view.addMarkerLabel(4, "Etiqueta", osg::Vec4(0, 0, 0, 1), osg::Vec4(1, 1, 1, 1), osg::Vec3(), 30, 10, 8);
        QCOMPARE(l->distance(), 30.0f);
        QCOMPARE(l->angle(), 10.0f);
        QCOMPARE(l->size(), 8.0f);
        // Holding a reference keeps the node alive after the label is removed, so containsNode can
        // still be asked about it.
        osg::ref_ptr<osg::Node> node = l->node();
        DialogAnswers catcher;
        // The catcher hands the open dialog to the case's action, which runs before editLabel
        // returns.
        catcher.onDialog = [&](QDialog* d) { c.act(static_cast<Label3dPropertyDlg*>(d)); };
        QCOMPARE(view.editLabel(l), c.kept);
        QCOMPARE(view.markerLabels(4).size(), size_t(c.kept ? 1 : 0));
        QCOMPARE(view.slot(4)->mtxExtTra()->containsNode(node.get()), c.kept);
        // A kept label is removed by hand so each case starts with an empty slot and the size
        // check of 1 or 0 holds.
        if (c.kept)
            view.slot(4)->removeLabel(l);
    }
}

void TestMarkerContent::resetsFreeTheSlots()
{
    ViewerWidget view(false, false);
    QVERIFY(view.setMarkerContent(2, m_video));
    QVERIFY(view.slot(2)->hasVideo());
    view.setMarkerScale(2, 3.0f);
    // Reset drops the video, returns the scale to 1 and puts back the node named "myQuad".
    view.resetMarker(2);
    QVERIFY(!view.slot(2)->hasVideo());
    QCOMPARE(view.slot(2)->scale(), 1.0f);
    QCOMPARE(view.slot(2)->contentNode()->getName(), std::string("myQuad"));
    QVERIFY(view.setMarkerContent(5, m_cube));
    view.resetAllMarkers();
    QCOMPARE(view.slotCount(), 20);
    int draggers = 0;
    // Counting draggerRoot children by name shows the full reset leaves exactly one per slot,
    // twenty in all.
    for (unsigned i = 0; i < view.rootGroup()->getNumChildren(); ++i)
        draggers += view.rootGroup()->getChild(i)->getName() == "draggerRoot";
    QCOMPARE(draggers, 20);
    QCOMPARE(view.slot(5)->contentNode()->getName(), std::string("myQuad"));
    // Numbers outside the slots do nothing.
    QVERIFY(!view.setMarkerContent(20, m_cube));
    view.setMarkerScale(-1, 2.0f);
    QVERIFY(view.markerLabels(99).empty());
}

// Creates the application and runs the private slots in declaration order.
QTEST_MAIN(TestMarkerContent)
#include "tst_markercontent.moc"
