// Every writer on a disk that is full: the write fails, the old file stays byte for byte and nothing
// is left beside it; once there is room again the same write goes through. A file this small is
// written at the very end, when the last buffered bytes are flushed: the failure that went unseen.
#include "Archive.h"
#include "FullDisk.h"
#include "MarkerSheet.h"
#include "Model.h"
#include "SaveFile.h"
#include "Scene.h"
#include "TestFiles.h"
#include "ToolRun.h"

#include <QtTest>

#include <functional>

using namespace quorvane;
using testutil::readFile;
using testutil::writeFile;

namespace {

// A command's success as a writer's: only a clean exit counts as failing (a crash passes for success,
// so that the row fails).
bool toolSucceeds(const QStringList& args)
{
    const testutil::ToolRun run = testutil::runTool(args);
    if (!run.ok())
        qInfo("quorvane %s: exit %d: %s", qPrintable(args.first()), run.exitCode, qPrintable(run.said()));
    return run.exitCode <= 0;
}

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

// A write of a file named `target` inside `dir`: true when it reports success.
using Writer = std::function<bool(const QString& dir, const QString& target)>;
Q_DECLARE_METATYPE(Writer)

class TestFullDisk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writersKeepTheOldFile_data();
    void writersKeepTheOldFile();

private:
    QTemporaryDir m_tmp;
    QString m_picture, m_model, m_archive;
};

void TestFullDisk::initTestCase()
{
    // Sources live off the small disk, so only the write under test needs room there.
    m_picture = m_tmp.filePath(QStringLiteral("foto.png"));
    QVERIFY(writeFile(m_picture, testutil::pngOfSize(16, 16)));
    m_model = m_tmp.filePath(QStringLiteral("verde.qmd"));
    QVERIFY(writeModelFile(m_model, Picture, QStringLiteral("png"), QByteArray(), qCompress(readFile(m_picture))));
    Scene scene;
    scene.markers[6].modelFile = m_model;
    QByteArray data;
    QVERIFY(buildViewerSceneData(scene, &data, TempCleanup::Keep));
    m_archive = m_tmp.filePath(QStringLiteral("escena.qvx2"));
    QVERIFY(writeViewerArchive(m_archive, data, QByteArray()));
}

void TestFullDisk::writersKeepTheOldFile_data()
{
    QTest::addColumn<QString>("target");       // relative to the writer's folder
    QTest::addColumn<bool>("fitsWhenDrained"); // false: it wants more room than this small disk ever has
    QTest::addColumn<Writer>("writer");
    Scene scene;
    scene.markers[2].modelFile = QStringLiteral("/algún/sitio/modelo.qmd");
    scene.markers[2].labels.append(Label{QStringLiteral("hola"), {}, {}, {1, 2, 3}, 40, 10, 8});
    QTest::newRow("scene file") << "escena.qvs2" << true << Writer([=](const QString& dir, const QString& target) {
        return writeSceneFile(scene, dir + QLatin1Char('/') + target);
    });
    QTest::newRow("model file") << "modelo.qmd" << true << Writer([](const QString& dir, const QString& target) {
        return writeModelFile(dir + QLatin1Char('/') + target, Picture, QStringLiteral("png"), QByteArray(),
                              qCompress(testutil::pngOfSize(8, 8)));
    });
    QTest::newRow("viewer archive") << "escena.qvx2" << true << Writer([](const QString& dir, const QString& target) {
        return writeViewerArchive(dir + QLatin1Char('/') + target, QByteArray(700, 's'), testutil::pngOfSize(8, 8));
    });
    QTest::newRow("mobile archive") << "escena.qvm2" << true << Writer([](const QString& dir, const QString& target) {
        return writeMobileArchive(dir + QLatin1Char('/') + target, QByteArray(700, 's'), testutil::pngOfSize(8, 8));
    });
    QTest::newRow("marker sheet") << "marcas.pdf" << true << Writer([](const QString& dir, const QString& target) {
        return writeMarkerSheet(dir + QLatin1Char('/') + target, {3});
    });
    QTest::newRow("private file, as the server's accounts")
        << "sessions" << true << Writer([](const QString& dir, const QString& target) {
               return saveFile(dir + QLatin1Char('/') + target, QByteArray("abc\tana\t1\t00\n"), nullptr,
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner);
           });
    // The command-line tool over files already there: a failed write is a failed command.
    const QString archive = m_archive;
    // Refused before anything is written: it keeps a wide margin of free space.
    QTest::newRow("tool: archive extract")
        << "model00006.qmd" << false << Writer([=](const QString& dir, const QString&) {
               return toolSucceeds({QStringLiteral("archive"), QStringLiteral("extract"), archive, dir});
           });
    const QString picture = m_picture;
    QTest::newRow("tool: import --force") << "foto.qmd" << true << Writer([=](const QString& dir, const QString&) {
        return toolSucceeds(
            {QStringLiteral("import"), QStringLiteral("--to"), dir, QStringLiteral("--force"), picture});
    });
}

void TestFullDisk::writersKeepTheOldFile()
{
    QFETCH(QString, target);
    QFETCH(bool, fitsWhenDrained);
    QFETCH(Writer, writer);
    FullDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable(disk.problem()));
    const QString dir = disk.filePath(QStringLiteral("carpeta"));
    QByteArray old(1720, '\0');
    for (int i = 0; i < old.size(); ++i)
        old[i] = char(i * 13 % 251);
    QVERIFY(writeFile(dir + QLatin1Char('/') + target, old));
    const QStringList before = entries(dir);
    QVERIFY(disk.fill());

    QVERIFY(!writer(dir, target));
    QCOMPARE(readFile(dir + QLatin1Char('/') + target), old);
    QCOMPARE(entries(dir), before);

    // With room again the same write goes through: the row above failed for want of space alone.
    if (!fitsWhenDrained)
        return;
    disk.drain();
    QVERIFY(writer(dir, target));
    const QByteArray now = readFile(dir + QLatin1Char('/') + target);
    QVERIFY(!now.isEmpty() && now != old);
}

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
