// Import: real files of every kind become model files whose content, once loaded, reads back with its
// textures from the resource directory and a real thumbnail; the rewriting of references in OBJ and
// COLLADA; what a model may not pull in; failures that must not leave a model file.

#include "AssimpReader.h"
#include "Model.h"
#include "Thumbnail.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Texture2D>
#include <osgAnimation/BasicAnimationManager>
#include <osgDB/ReadFile>

#include <opencv2/videoio.hpp>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "SceneStats.h"
#include "TestFiles.h"

using testutil::readFile;
using testutil::writeFile;

namespace {

const QString kModels = QStringLiteral("/usr/share/assimp/models");

QByteArray pngBytes(QColor colour = Qt::red)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

bool hasVisiblePixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

struct Recorder : quorvane::ImportReporter
{
    void warning(const QString& title, const QString& text) override { messages << title + '|' + text; }
    void error(const QString& title, const QString& text) override { messages << title + '|' + text; }
    QStringList messages;
};

const QByteArray kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl skin\nf 1/1 2/2 3/3\n";

} // namespace

class TestImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Recorder m_recorder;

    // Imports `source` as the library would: into DIR/BASE.qmd.
    // `render` false imports as where no graphics are: the built-in thumbnail, no check that a model reads.
    QString import(const QString& source, bool* ok, bool render = true)
    {
        const QString qmd = QStringLiteral("%1/lib/%2.qmd").arg(m_dir.path(), QFileInfo(source).baseName());
        QDir().mkpath(m_dir.path() + "/lib");
        quorvane::Model_v0_0 model;
        model.reporter = &m_recorder;
        if (render)
            quorvane::attachImportServices(model);
        *ok = model.importFrom(qmd, source);
        if (!*ok)
            qWarning("import failed: %s", qPrintable(model.lastError));
        return qmd;
    }

    QString tempPath(const QString& name) { return quorvane::tempDirectory().filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY2(QDir(kModels).exists(), "the assimp-testmodels package is missing (scripts/install-deps)");
        quorvane::registerAssimpReader();
    }

    void init() { m_recorder.messages.clear(); }

    void realFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("textured");
        QTest::addColumn<bool>("animated");
        QTest::newRow("OBJ, MTL, textures") << "OBJ/spider.obj" << 0 << true << false;
        QTest::newRow("3DS with a texture") << "3DS/cube_with_diffuse_texture.3DS" << 4 << true << false;
        QTest::newRow("COLLADA with a TGA") << "Collada/duck.dae" << 0 << true << false;
        QTest::newRow("FBX") << "FBX/box.fbx" << 1 << false << false;
        QTest::newRow("STL") << "STL/Spider_ascii.stl" << 1 << false << false;
        QTest::newRow("DXF") << "DXF/wuson.dxf" << 1 << false << false;
        QTest::newRow("glTF, external texture") << "glTF2/BoxTextured-glTF/BoxTextured.gltf" << 1 << true << false;
        QTest::newRow("GLB") << "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb" << 1 << true << false;
        QTest::newRow("animated glTF") << "glTF2/simple_skin/simple_skin.gltf" << 1 << false << true;
        // Converted into FBX under the source's suffix, which OSG's PLY plug-in would take.
        QTest::newRow("PLY, binary") << "PLY/cube_binary.ply" << 1 << false << false;
        QTest::newRow("3MF") << "3MF/box.3mf" << 1 << false << false;
        // Nodes 65 deep, and a scene id with spaces that OSG's COLLADA plug-in cannot resolve.
        QTest::newRow("animated COLLADA, a deep rig")
            << "Collada/anims_with_full_rotations_between_keys.DAE" << 0 << false << true;
    }

    void realFiles()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(bool, textured);
        QFETCH(bool, animated);
        bool ok = false;
        const QString qmd = import(kModels + '/' + file, &ok);
        QVERIFY(ok);
        const quorvane::ModelFileInfo info = quorvane::inspectModelFile(qmd);
        QCOMPARE(info.kind, kind);
        const QString name = QFileInfo(qmd).completeBaseName();
        for (const auto& e : info.entries) {
            QVERIFY2(!e.isError, qPrintable(e.name));
            QVERIFY2(e.name.startsWith(name + "_resdir"), qPrintable(e.name));
        }
        QCOMPARE(info.entries.isEmpty(), kind == 1 || !textured);

        quorvane::Model_v0_0 model;
        QVERIFY(model.load(qmd));
        for (const auto& e : info.entries)
            QVERIFY(QFileInfo::exists(tempPath(QString(e.name).replace('\\', '/'))));
        // Read back as the view reads it: by its unpacked name, through the registry.
        osg::ref_ptr<osg::Node> node = osgDB::readRefNodeFile(QFile::encodeName(model.mainFile).toStdString());
        QVERIFY2(node, qPrintable(model.mainFile));
        const testutil::SceneStats s = testutil::sceneStatsOf(node.get());
        QVERIFY(s.geometries > 0);
        if (textured)
            QVERIFY(s.textured > 0);
        QCOMPARE(s.animated, animated);

        const QImage thumbnail(model.thumbnailFile);
        QCOMPARE(thumbnail.size(), QSize(256, 256));
        QVERIFY(hasVisiblePixel(thumbnail));
        QVERIFY(m_recorder.messages.isEmpty());
    }

    // Pictures keep their own bytes (a PNG is copied to the very name of its thumbnail) and get a
    // thumbnail that fits 256 x 256.
    void picture()
    {
        const QString src = m_dir.filePath("pics/photo.png");
        QDir().mkpath(m_dir.filePath("pics"));
        QImage big(600, 300, QImage::Format_RGB32);
        big.fill(Qt::blue);
        QVERIFY(big.save(src));
        bool ok = false;
        const QString qmd = import(src, &ok);
        QVERIFY(ok);
        quorvane::Model_v0_0 model;
        QVERIFY(model.load(qmd));
        QCOMPARE(quorvane::inspectModelFile(qmd).kind, 2);
        QCOMPARE(QImage(model.mainFile).size(), QSize(600, 300));
        QCOMPARE(QImage(model.thumbnailFile).size(), QSize(256, 128));
    }

    void video()
    {
        const QString src = m_dir.filePath("clips/walk.avi");
        QDir().mkpath(m_dir.filePath("clips"));
        {
            cv::VideoWriter writer(QFile::encodeName(src).toStdString(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'),
                                   10, cv::Size(320, 240));
            QVERIFY(writer.isOpened());
            for (int i = 0; i < 5; ++i)
                writer.write(cv::Mat(240, 320, CV_8UC3, cv::Scalar(40 * i, 128, 255)));
        }
        bool ok = false;
        const QString qmd = import(src, &ok);
        QVERIFY(ok);
        quorvane::Model_v0_0 model;
        QVERIFY(model.load(qmd));
        QCOMPARE(quorvane::inspectModelFile(qmd).kind, 3);
        QCOMPARE(readFile(model.mainFile), readFile(src));
        const QImage thumbnail(model.thumbnailFile);
        QCOMPARE(thumbnail.size(), QSize(256, 192));
        QVERIFY(qRed(thumbnail.pixel(128, 96)) > 200); // the frame's colour, not a stand-in
    }

    void failures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unreadable model, conversion") << "junk.xyz" << QByteArray("not a model at all\n");
        QTest::newRow("unreadable FBX") << "broken.FBX" << QByteArray("Kaydara FBX Binary  \0\x1a\0garbage", 32);
        QTest::newRow("unreadable video") << "clip.mp4" << QByteArray(4096, 'x');
        QTest::newRow("unreadable picture") << "fake.jpg" << QByteArray("JFIF? no");
        QTest::newRow("unreadable 3DS") << "cube.3ds" << QByteArray("not a 3ds file at all");
    }

    void failures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString src = m_dir.filePath("bad/" + name);
        QVERIFY(writeFile(src, bytes));
        bool ok = true;
        const QString qmd = import(src, &ok);
        QVERIFY(!ok);
        QVERIFY(!QFileInfo::exists(qmd));
    }

    // Names as other machines write them: case, blanks, doubled map lines, Windows separators.
    void objReferences()
    {
        const QString dir = m_dir.filePath("chair/models");
        QVERIFY(writeFile(dir + "/Chair.obj", "# chair\nMtlLib Chair.MTL\n" + kTriangle));
        QVERIFY(writeFile(dir + "/Chair.MTL", "newmtl skin\nmap_Kd  wood.PNG\nmap_Ka wood.png\n"
                                              "map_Ks ..\\textures\\Grain.jpg\nmap_Bump .\\wood.png\n"));
        QVERIFY(writeFile(dir + "/wood.PNG", pngBytes()));
        QVERIFY(writeFile(m_dir.filePath("chair/textures/grain.jpg"), pngBytes(Qt::green)));
        bool ok = false;
        const QString qmd = import(dir + "/Chair.obj", &ok);
        QVERIFY(ok);
        QVERIFY(m_recorder.messages.isEmpty());

        const quorvane::ModelFileInfo info = quorvane::inspectModelFile(qmd);
        QStringList names;
        for (const auto& e : info.entries)
            names << e.name;
        QCOMPARE(names, QStringList({"Chair_resdir/mat0000.mtl", "Chair_resdir/tex0000_png.jpg",
                                     "Chair_resdir/tex0001_png.jpg", "Chair_resdir/tex0002_jpg.jpg",
                                     "Chair_resdir/tex0003_png.jpg"}));
        quorvane::Model_v0_0 model;
        QVERIFY(model.load(qmd));
        QVERIFY(readFile(model.mainFile).startsWith("# chair\nmtllib Chair_resdir/mat0000.mtl\nv 0 0 0\n"));
        QCOMPARE(readFile(tempPath("Chair_resdir/mat0000.mtl")),
                 QByteArray("newmtl skin\nmap_Kd  Chair_resdir/tex0000_png.jpg\nmap_Ka Chair_resdir/tex0001_png.jpg\n"
                            "map_Ks Chair_resdir/tex0002_jpg.jpg\nmap_Bump Chair_resdir/tex0003_png.jpg\n"));
        QImageReader jpeg(tempPath("Chair_resdir/tex0002_jpg.jpg"));
        QCOMPARE(jpeg.format(), QByteArray("jpeg"));
        QCOMPARE(jpeg.read().size(), QSize(8, 8));
    }

    // A 3DS whose texture is not beside it: one warning listing it, an "Error" entry, still imported.
    void model3dsMissingTexture()
    {
        const QString src = m_dir.filePath("lone/lone.3ds");
        QDir().mkpath(m_dir.filePath("lone"));
        QVERIFY(QFile::copy(kModels + "/3DS/cube_with_diffuse_texture.3DS", src));
        bool ok = false;
        const QString qmd = import(src, &ok);
        QVERIFY(ok);
        QCOMPARE(m_recorder.messages,
                 QStringList("Error|No se encontraron los siguientes archivos externos referenciados en " + src +
                             ":\n\n\nTEST.PNG\n"));
        const quorvane::ModelFileInfo info = quorvane::inspectModelFile(qmd);
        QCOMPARE(info.kind, 4);
        QCOMPARE(info.entries.size(), 1);
        QVERIFY(info.entries[0].isError);
        quorvane::Model_v0_0 model;
        QVERIFY(model.load(qmd));
        QCOMPARE(model.mainFile, tempPath("lone_resdir/lone.3ds"));
    }

    void objWithoutMaterials()
    {
        const QString src = m_dir.filePath("plainobj/Bare.obj");
        QVERIFY(writeFile(src, kTriangle));
        bool ok = false;
        const QString qmd = import(src, &ok);
        QVERIFY(ok);
        const quorvane::ModelFileInfo info = quorvane::inspectModelFile(qmd);
        QCOMPARE(info.kind, 0);
        QVERIFY(info.hasSideCount);
        QCOMPARE(info.sideCount, 0u);
        QVERIFY(!QFileInfo::exists(tempPath("Bare_resdir")));
    }

    // A model must not carry off files that are not pictures or material libraries.
    void hostileReferences()
    {
        const QString dir = m_dir.filePath("hostile");
        QVERIFY(writeFile(dir + "/id_rsa",
                          "-----BEGIN OPENSSH PRIVATE KEY-----\nabc\n-----END OPENSSH PRIVATE KEY-----\n"));
        QVERIFY(writeFile(dir + "/a.obj", "mtllib a.mtl\n" + kTriangle));
        QVERIFY(writeFile(dir + "/a.mtl", "newmtl skin\nmap_Kd id_rsa\nmap_Ka missing.png\n"));
        bool ok = false;
        QString qmd = import(dir + "/a.obj", &ok);
        QVERIFY(ok);
        const quorvane::ModelFileInfo info = quorvane::inspectModelFile(qmd);
        QCOMPARE(info.entries.size(), 3);
        QVERIFY(!info.entries[0].isError);
        QVERIFY(info.entries[1].isError);
        QVERIFY(info.entries[2].isError);
        QCOMPARE(m_recorder.messages.size(), 2);
        QCOMPARE(
            m_recorder.messages.last(),
            QStringLiteral("Error|Error importando material %1\n\nNo se encontró el archivo de textura referenciado %2")
                .arg(QDir(dir).filePath("a.mtl"), QDir(dir).filePath("missing.png")));

        // A "material library" that is a key: not stored, the import stops.
        m_recorder.messages.clear();
        QVERIFY(writeFile(dir + "/b.obj", "mtllib id_rsa\n" + kTriangle));
        qmd = import(dir + "/b.obj", &ok);
        QVERIFY(!ok);
        QVERIFY(!QFileInfo::exists(qmd));
        QCOMPARE(m_recorder.messages.size(), 1);
    }

    // COLLADA: a file URL with a Windows path and an escaped blank resolves beside the model; only
    // the reference itself is rewritten; a non-picture is not stored.
    void colladaReferences()
    {
        const QString dir = m_dir.filePath("dae");
        const QByteArray doc = "<?xml version=\"1.0\"?>\n<COLLADA "
                               "xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
                               "<asset><title>a.png</title></asset>\n<library_images>\n"
                               "<image id=\"i1\"><init_from>file:///C:\\Models\\my%20wood.png</init_from></image>\n"
                               "<image id=\"i2\"><init_from>a.png</init_from></image>\n"
                               "<image id=\"i3\"><init_from>notes.txt</init_from></image>\n"
                               "</library_images>\n</COLLADA>\n";
        QVERIFY(writeFile(dir + "/scene.dae", doc));
        QVERIFY(writeFile(dir + "/my wood.png", pngBytes()));
        QVERIFY(writeFile(dir + "/a.png", pngBytes(Qt::blue)));
        QVERIFY(writeFile(dir + "/notes.txt", "private notes\n"));
        bool ok = false;
        const QString qmd = import(dir + "/scene.dae", &ok, false); // images only, no geometry to draw
        QVERIFY(ok);
        const quorvane::ModelFileInfo info = quorvane::inspectModelFile(qmd);
        QCOMPARE(info.entries.size(), 3);
        QCOMPARE(info.entries[0].name, QStringLiteral("scene_resdir\\my wood.png"));
        QCOMPARE(info.entries[1].name, QStringLiteral("scene_resdir\\a.png"));
        QVERIFY(info.entries[2].isError);
        quorvane::Model_v0_0 model;
        QVERIFY(model.load(qmd));
        const QByteArray content = readFile(model.mainFile);
        QVERIFY(content.contains("<init_from>./scene_resdir/my wood.png</init_from>"));
        QVERIFY(content.contains("<init_from>./scene_resdir/a.png</init_from>"));
        QVERIFY(content.contains("<title>a.png</title>"));
        QCOMPARE(QImage(tempPath("scene_resdir/my wood.png")).size(), QSize(8, 8));
    }

    void commandLine()
    {
        const QString dir = m_dir.filePath("cli");
        QVERIFY(writeFile(dir + "/in/pic.png", pngBytes()));
        QVERIFY(writeFile(dir + "/in/junk.xyz", "junk"));
        auto run = [&](const QStringList& args) {
            QProcess p;
            p.start(QStringLiteral(QUORVANE_TOOL), QStringList{"import", "--to", dir + "/lib"} + args);
            p.waitForFinished(120000);
            return qMakePair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()));
        };
        // Standard output lists what was imported; the reasons for the rest go to standard error.
        auto [code, out] = run({dir + "/in/pic.png", dir + "/in/junk.xyz"});
        QCOMPARE(code, 1);
        QCOMPARE(out.count('\n'), 1);
        QVERIFY(out.contains("pic.qmd"));
        QVERIFY(QFileInfo::exists(dir + "/lib/pic.qmd"));
        QVERIFY(!QFileInfo::exists(dir + "/lib/junk.qmd"));
        std::tie(code, out) = run({dir + "/in/pic.png"});
        QCOMPARE(code, 1); // exists
        std::tie(code, out) = run({"--force", dir + "/in/pic.png"});
        QCOMPARE(code, 0);
    }
};

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
