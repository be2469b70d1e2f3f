// Conversion to one self-contained FBX: real files from the assimp test models
// come out whole and read back without their folder; what a model may pull in
// as a texture is limited; failures leave the output alone.

#include "AssimpConvert.h"
#include "AssimpReader.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Texture2D>
#include <osgAnimation/BasicAnimationManager>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "SceneStats.h"
#include "TestFiles.h"

using testutil::readFile;
using testutil::writeFile;

namespace {

const QString kModels = QStringLiteral("/usr/share/assimp/models");

// A textured triangle whose material names `texture`.
void writeTriangleObj(const QString& dir, const QByteArray& texture)
{
    writeFile(dir + "/tri.obj", "mtllib tri.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\n"
                                "usemtl skin\nf 1/1/1 2/2/1 3/3/1\n");
    writeFile(dir + "/tri.mtl", "newmtl skin\nKd 1 1 1\nmap_Kd " + texture + "\n");
}

} // namespace

class TestAssimpConvert : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QDir(kModels).exists(), "the assimp-testmodels package is missing (scripts/install-deps)");
    }

    void convertsAndReadsBack_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("textured");
        QTest::addColumn<int>("animations");
        QTest::addColumn<double>("duration");
        QTest::newRow("glTF, external texture") << "glTF2/BoxTextured-glTF"
                                                << "BoxTextured.gltf" << 1 << 0 << 0.0;
        QTest::newRow("GLB, embedded texture") << "glTF2/BoxTextured-glTF-Binary"
                                               << "BoxTextured.glb" << 1 << 0 << 0.0;
        QTest::newRow("OBJ, external textures") << "OBJ"
                                                << "spider.obj" << 19 << 0 << 0.0;
        QTest::newRow("skinned, animated FBX") << "FBX"
                                               << "huesitos.fbx" << 0 << 1 << 39.0 / 25.0;
        QTest::newRow("node animation") << "LWS"
                                        << "move_x.lws" << 0 << 1 << 40.0 / 30.0;
    }

    void convertsAndReadsBack()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(int, textured);
        QFETCH(int, animations);
        QFETCH(double, duration);
        QTemporaryDir tmp;
        const QString src = tmp.path() + "/src";
        QDir().mkpath(src);
        const QDir from(kModels + "/" + folder);
        for (const QString& name : from.entryList(QDir::Files))
            QVERIFY(QFile::copy(from.filePath(name), src + "/" + name));

        const QString out = tmp.path() + "/out/model.fbx";
        QDir().mkpath(tmp.path() + "/out");
        QString error;
        QVERIFY2(quorvane::convertToFbx(src + "/" + file, out, &error), qPrintable(error));
        QVERIFY(readFile(out).startsWith("Kaydara FBX Binary"));
        QVERIFY(QDir(src).removeRecursively());

        // Stored under its source's suffix, as the import does.
        const QString stored = tmp.path() + "/out/model." + QFileInfo(file).suffix();
        QVERIFY(stored == out || QFile::rename(out, stored));
        osg::ref_ptr<osg::Node> node = quorvane::readWithAssimp(stored.toStdString());
        QVERIFY(node);
        const testutil::SceneStats s = testutil::sceneStatsOf(node);
        QVERIFY(s.geometries > 0);
        QCOMPARE(s.textured, textured);
        auto* manager = dynamic_cast<osgAnimation::BasicAnimationManager*>(node->getUpdateCallback());
        QCOMPARE(manager ? int(manager->getAnimationList().size()) : 0, animations);
        if (animations > 0) {
            const double got = manager->getAnimationList().front()->getDuration();
            QVERIFY2(std::abs(got - duration) < 0.05, qPrintable(QString::number(got)));
        }
    }

    // Only pictures from the model's folder or its parent's tree are embedded.
    void texturesTaken_data()
    {
        QTest::addColumn<QByteArray>("reference");
        QTest::addColumn<QString>("placedAt"); // relative to the model's folder
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("embedded");
        QTest::newRow("beside, other case") << QByteArray("WOOD.JPG") << "wood.jpg" << true << true;
        QTest::newRow("Windows path into a subfolder")
            << QByteArray(".\\maps\\wood.jpg") << "maps/wood.jpg" << true << true;
        QTest::newRow("parent folder") << QByteArray("..\\wood.jpg") << "../wood.jpg" << true << true;
        QTest::newRow("two levels up") << QByteArray("../../wood.jpg") << "../../wood.jpg" << true << false;
        QTest::newRow("a key, not a picture") << QByteArray("id_rsa") << "id_rsa" << false << false;
        QTest::newRow("a document named as picture") << QByteArray("notes.jpg") << "notes.jpg" << false << false;
    }

    void texturesTaken()
    {
        QFETCH(QByteArray, reference);
        QFETCH(QString, placedAt);
        QFETCH(bool, picture);
        QFETCH(bool, embedded);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + "/a/b/model";
        QDir().mkpath(dir);
        writeTriangleObj(dir, reference);
        const QString placed = QDir::cleanPath(dir + "/" + placedAt);
        const QByteArray secret = "SECRET-CONTENT-0123456789";
        if (picture) {
            QDir().mkpath(QFileInfo(placed).absolutePath());
            QVERIFY(QFile::copy(kModels + "/OBJ/wal67ar_small.jpg", placed));
        } else {
            QVERIFY(writeFile(placed, "-----BEGIN PRIVATE KEY-----\n" + secret + "\n"));
        }
        const QByteArray pictureBytes = readFile(kModels + "/OBJ/wal67ar_small.jpg").mid(200, 64);

        const QString out = tmp.path() + "/tri.fbx";
        QString error;
        QVERIFY2(quorvane::convertToFbx(dir + "/tri.obj", out, &error), qPrintable(error));
        const QByteArray fbx = readFile(out);
        QVERIFY(!fbx.contains(secret));
        QCOMPARE(fbx.contains(pictureBytes), embedded);
        osg::ref_ptr<osg::Node> node = quorvane::readWithAssimp(out.toStdString());
        QVERIFY(node);
        QCOMPARE(testutil::sceneStatsOf(node).textured, embedded ? 1 : 0);
    }

    void unreadableInputWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("outputExists");
        QByteArray noise(2048, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 31 + 7) % 256);
        QTest::newRow("missing file") << "" << QByteArray() << false;
        QTest::newRow("empty FBX") << "x.fbx" << QByteArray() << true;
        QTest::newRow("noise FBX") << "x.fbx" << noise << false;
        QTest::newRow("text under an unknown suffix") << "x.qqq" << QByteArray("hello, world\n") << true;
        QTest::newRow("truncated glTF") << "x.gltf" << QByteArray("{\"asset\":{\"version\":\"2.0\"},\"meshes\":[")
                                        << true;
    }

    void unreadableInputWritesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, outputExists);
        QTemporaryDir tmp;
        const QString input = tmp.path() + "/in/" + (name.isEmpty() ? QStringLiteral("missing.fbx") : name);
        if (!name.isEmpty())
            QVERIFY(writeFile(input, bytes));
        const QString out = tmp.path() + "/out/model.fbx";
        QDir().mkpath(tmp.path() + "/out");
        if (outputExists)
            QVERIFY(writeFile(out, "previous"));

        QString error;
        QVERIFY(!quorvane::convertToFbx(input, out, &error));
        QVERIFY(!error.isEmpty());
        const QStringList left = QDir(tmp.path() + "/out").entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, outputExists ? QStringList{"model.fbx"} : QStringList{});
        if (outputExists)
            QCOMPARE(readFile(out), QByteArray("previous"));
    }
};

QTEST_GUILESS_MAIN(TestAssimpConvert)
#include "tst_assimpconvert.moc"
