// The assimp reader: real files from the assimp test models, texture lookup and
// its limits, animation playback, and hostile input.

#include "AssimpReader.h"
#include "SceneStats.h"

#include <osg/BoundingBox>
#include <osg/FrameStamp>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/MatrixTransform>
#include <osg/Texture2D>
#include <osgAnimation/BasicAnimationManager>
#include <osgDB/ReadFile>
#include <osgDB/Registry>
#include <osgUtil/UpdateVisitor>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kModels = QStringLiteral("/usr/share/assimp/models");

void update(osg::Node* node, double time)
{
    osg::ref_ptr<osg::FrameStamp> stamp = new osg::FrameStamp;
    stamp->setSimulationTime(time);
    osgUtil::UpdateVisitor uv;
    uv.setFrameStamp(stamp);
    node->accept(uv);
}

osg::MatrixTransform* findTransform(osg::Node* node, const std::string& name)
{
    if (auto* mt = dynamic_cast<osg::MatrixTransform*>(node); mt && mt->getName() == name)
        return mt;
    if (auto* g = node->asGroup())
        for (unsigned i = 0; i < g->getNumChildren(); ++i)
            if (auto* found = findTransform(g->getChild(i), name))
                return found;
    return nullptr;
}

std::vector<osg::Vec3> allVertices(osg::Node* node)
{
    struct V : osg::NodeVisitor
    {
        V() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
        void apply(osg::Geode& geode) override
        {
            for (unsigned i = 0; i < geode.getNumDrawables(); ++i)
                if (auto* g = geode.getDrawable(i)->asGeometry())
                    if (auto* a = dynamic_cast<osg::Vec3Array*>(g->getVertexArray()))
                        out.insert(out.end(), a->begin(), a->end());
        }
        std::vector<osg::Vec3> out;
    } v;
    node->accept(v);
    return v.out;
}

bool copyFile(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    return QFile::copy(from, to);
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

class TestAssimpReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QDir(kModels).exists(), "the assimp-testmodels package is missing (scripts/install-deps)");
        quorvane::registerAssimpReader();
        quorvane::registerAssimpReader(); // a second call changes nothing
    }

    void registration()
    {
        const auto& exts = quorvane::assimpReaderExtensions();
        QVERIFY(!exts.empty());
        QCOMPARE(exts.front(), std::string("fbx"));
        for (const char* ext : {"gltf", "glb", "blend", "3mf"})
            QVERIFY2(std::find(exts.begin(), exts.end(), ext) != exts.end(), ext);
        // Formats with an OSG plug-in of their own stay with it.
        for (const char* ext : {"obj", "dae", "3ds", "stl", "dxf", "x", "ply", "lwo"})
            QVERIFY2(std::find(exts.begin(), exts.end(), ext) == exts.end(), ext);
        int ours = 0;
        for (const auto& rw : osgDB::Registry::instance()->getReaderWriterList())
            if (std::string(rw->className()) == "Quorvane assimp reader")
                ++ours;
        QCOMPARE(ours, 1);
    }

    void realFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("byContent");
        QTest::addColumn<int>("textured");
        QTest::newRow("binary FBX") << "FBX/huesitos.fbx" << false << 0;
        QTest::newRow("ASCII FBX, embedded texture") << "FBX/embedded_ascii/box.FBX" << false << 1;
        QTest::newRow("glTF, external texture") << "glTF2/BoxTextured-glTF/BoxTextured.gltf" << false << 1;
        QTest::newRow("GLB, embedded texture") << "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb" << false << 1;
        QTest::newRow("glTF 1, shared texture") << "glTF/CesiumMilkTruck/CesiumMilkTruck.gltf" << false << 3;
        // OSG reads OBJ itself; asked explicitly, this reader does too (.\name.jpg paths).
        QTest::newRow("OBJ by request, Windows texture paths") << "OBJ/spider.obj" << true << 19;
    }

    void realFiles()
    {
        QFETCH(QString, file);
        QFETCH(bool, byContent);
        QFETCH(int, textured);
        const std::string path = (kModels + "/" + file).toStdString();
        osg::ref_ptr<osg::Node> node =
            byContent ? quorvane::readWithAssimp(path) : osg::ref_ptr<osg::Node>(osgDB::readNodeFile(path));
        QVERIFY(node);
        const testutil::SceneStats s = testutil::sceneStatsOf(node);
        QVERIFY(s.geometries > 0);
        QVERIFY(s.vertices > 0);
        QCOMPARE(s.textured, textured);
        QVERIFY(node->getBound().valid());
        QVERIFY(node->getBound().radius() > 0);
    }

    // Where a texture name may lead, checked on a copy of the textured glTF box
    // whose image reference is rewritten.
    void texturePaths_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("placedAt"); // relative to the model's folder
        QTest::addColumn<bool>("found");
        QTest::newRow("other letter case") << "cesiumlogoflat.png"
                                           << "CesiumLogoFLAT.PNG" << true;
        QTest::newRow("Windows separators") << "tex\\\\Logo.png"
                                            << "Tex/logo.png" << true;
        QTest::newRow("parent folder") << "..\\\\maps\\\\logo.png"
                                       << "../maps/logo.png" << true;
        QTest::newRow("absolute elsewhere, found beside") << "C:\\\\art\\\\logo.png"
                                                          << "logo.png" << true;
        QTest::newRow("two levels up is too far") << "../../secret.png"
                                                  << "../../secret.png" << false;
        QTest::newRow("absolute path is not followed") << "@ABS@"
                                                       << "../../secret.png" << false;
        QTest::newRow("not a picture") << "logo.png"
                                       << "@TEXT@logo.png" << false;
    }

    void texturePaths()
    {
        QFETCH(QString, uri);
        QFETCH(QString, placedAt);
        QFETCH(bool, found);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + "/a/b/model";
        const QString src = kModels + "/glTF2/BoxTextured-glTF/";
        QVERIFY(copyFile(src + "BoxTextured0.bin", dir + "/BoxTextured0.bin"));
        if (placedAt.startsWith("@TEXT@")) {
            QVERIFY(writeFile(dir + "/" + placedAt.mid(6), "-----BEGIN PRIVATE KEY-----\n"));
        } else {
            QVERIFY(copyFile(src + "CesiumLogoFlat.png", QDir::cleanPath(dir + "/" + placedAt)));
        }
        if (uri == "@ABS@")
            uri = QDir::cleanPath(dir + "/../../secret.png");
        QFile in(src + "BoxTextured.gltf");
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray json = in.readAll();
        json.replace("\"CesiumLogoFlat.png\"", "\"" + uri.toUtf8() + "\"");
        QVERIFY(writeFile(dir + "/box.gltf", json));

        osg::ref_ptr<osg::Node> node = osgDB::readNodeFile((dir + "/box.gltf").toStdString());
        QVERIFY(node);
        QCOMPARE(testutil::sceneStatsOf(node).textured, found ? 1 : 0);
    }

    // Converted content keeps its source's suffix: the bytes decide the format.
    void suffixDoesNotMatter_data()
    {
        QTest::addColumn<QString>("storedAs");
        QTest::newRow("glTF suffix") << "box.gltf";
        QTest::newRow("suffix of an OSG plug-in") << "box.lwo";
        QTest::newRow("no suffix") << "box";
    }

    void suffixDoesNotMatter()
    {
        QFETCH(QString, storedAs);
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/" + storedAs;
        QVERIFY(copyFile(kModels + "/FBX/box.fbx", path));
        osg::ref_ptr<osg::Node> node = quorvane::readWithAssimp(path.toStdString());
        QVERIFY(node);
        QVERIFY(testutil::sceneStatsOf(node).vertices > 0);
        osg::ref_ptr<osgDB::Options> options = new osgDB::Options("assimp");
        QVERIFY(osgDB::readNodeFile(path.toStdString(), options));
    }

    void nodeAnimationPlays()
    {
        // A cube moving along x: keys at 0, 20 and 40 ticks, 30 ticks per second.
        osg::ref_ptr<osg::Node> node = quorvane::readWithAssimp((kModels + "/LWS/move_x.lws").toStdString());
        QVERIFY(node);
        auto* manager = dynamic_cast<osgAnimation::BasicAnimationManager*>(node->getUpdateCallback());
        QVERIFY(manager);
        QCOMPARE(int(manager->getAnimationList().size()), 1);
        osgAnimation::Animation* anim = manager->getAnimationList().front().get();
        QVERIFY(std::abs(anim->getDuration() - 40.0 / 30.0) < 1e-6);

        const std::string target = anim->getChannels().front()->getTargetName();
        osg::MatrixTransform* mt = findTransform(node, target);
        QVERIFY(mt);
        update(node, 10.0);
        const osg::Vec3d rest = mt->getMatrix().getTrans();
        manager->playAnimation(anim, 0, 1.0f);
        update(node, 10.0);
        update(node, 10.0 + 20.0 / 30.0);
        const osg::Vec3d moved = mt->getMatrix().getTrans();
        QVERIFY2(std::abs(moved.x() - 2.06911) < 1e-3, qPrintable(QString::number(moved.x())));
        QVERIFY((moved - rest).length() > 1.0);
    }

    void skinnedAnimationDeformsMesh()
    {
        osg::ref_ptr<osg::Node> node = osgDB::readNodeFile((kModels + "/FBX/huesitos.fbx").toStdString());
        QVERIFY(node);
        auto* manager = dynamic_cast<osgAnimation::BasicAnimationManager*>(node->getUpdateCallback());
        QVERIFY(manager);
        QCOMPARE(int(manager->getAnimationList().size()), 1);
        update(node, 1.0);
        const std::vector<osg::Vec3> before = allVertices(node);
        manager->playAnimation(manager->getAnimationList().front().get(), 0, 1.0f);
        update(node, 1.0);
        update(node, 1.7);
        const std::vector<osg::Vec3> after = allVertices(node);
        QCOMPARE(after.size(), before.size());
        osg::BoundingBox box;
        float moved = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            box.expandBy(before[i]);
            moved = std::max(moved, (after[i] - before[i]).length());
        }
        QVERIFY2(moved > 0.1f * box.radius(), qPrintable(QString("%1 of %2").arg(moved).arg(box.radius())));
    }

    void hostileInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("truncate"); // a real file cut in half, or empty
        QByteArray noise(4096, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        QTest::newRow("empty FBX") << "x.fbx" << QByteArray() << "";
        QTest::newRow("noise FBX") << "x.fbx" << noise << "";
        QTest::newRow("FBX magic, then noise")
            << "x.fbx" << QByteArray("Kaydara FBX Binary  \0\x1a\0", 23) + noise << "";
        QTest::newRow("broken glTF") << "x.gltf" << QByteArray("{\"asset\":{\"version\":\"2.0\"},\"meshes\":[{") << "";
        QTest::newRow("noise GLB") << "x.glb" << QByteArray("glTF\2\0\0\0") + noise << "";
        QTest::newRow("truncated binary FBX") << "x.fbx" << QByteArray() << "FBX/huesitos.fbx";
        QTest::newRow("truncated ASCII FBX") << "x.fbx" << QByteArray() << "FBX/embedded_ascii/box.FBX";
        QTest::newRow("truncated GLB") << "x.glb" << QByteArray() << "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb";
    }

    void hostileInput()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, truncate);
        QTemporaryDir tmp;
        if (!truncate.isEmpty()) {
            QFile f(kModels + "/" + truncate);
            QVERIFY(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
            bytes.truncate(bytes.size() / 2);
        }
        const QString path = tmp.path() + "/" + name;
        QVERIFY(writeFile(path, bytes));
        QVERIFY(!osgDB::readNodeFile(path.toStdString()));
        // The reason is assimp's own, for the caller and in the registered reader's result.
        std::string error;
        QVERIFY(!quorvane::readWithAssimp(path.toStdString(), &error));
        QVERIFY2(error.rfind(bytes.isEmpty() ? "empty file" : "Assimp error: ", 0) == 0, error.c_str());
        osgDB::ReaderWriter::ReadResult result = osgDB::Registry::instance()->readNode(path.toStdString(), nullptr);
        QVERIFY(!result.validNode());
        QCOMPARE(result.message(), error);
        QVERIFY(!quorvane::readWithAssimp((tmp.path() + "/missing.fbx").toStdString(), &error));
        QVERIFY2(error.rfind("no such file", 0) == 0, error.c_str());
    }

    // Files from the test set made to break readers: whatever comes back is sound.
    void brokenRealFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("indices out of range") << "glTF2/IndexOutOfRange/IndexOutOfRange.gltf";
        QTest::newRow("all indices out of range") << "glTF2/IndexOutOfRange/AllIndicesOutOfRange.gltf";
        QTest::newRow("recursive nodes") << "glTF2/RecursiveNodes/RecursiveNodes.gltf";
        QTest::newRow("infinite values") << "glTF2/BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb";
        QTest::newRow("corrupted FBX") << "FBX/transparentTest.fbx";
    }

    void brokenRealFiles()
    {
        QFETCH(QString, file);
        osg::ref_ptr<osg::Node> node = osgDB::readNodeFile((kModels + "/" + file).toStdString());
        if (node)
            QVERIFY(node->getBound().valid());
    }
};

QTEST_GUILESS_MAIN(TestAssimpReader)
#include "tst_assimpreader.moc"
