// The model, scene and archive commands of the quorvane tool: headless export and clear failures.
#include "ModelTestUtil.h"

#include "Archive.h"
#include "Model.h"
#include "PlatformPaths.h"
#include "Scene.h"

#include <QImage>
#include <QSettings>

#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTest>

using namespace testutil;

namespace {

// Outcome of one run of the command-line tool, as a separate process.
struct Run
{
    // The exit code, or -1 when the process did not exit normally, so a crash never reads as
    // success or as an ordinary failure code.
    int code;
    QByteArray out;
    QByteArray err;
};

// Starts the binary named by QUORVANE_TOOL with these arguments, waits up to 60 seconds, and
// returns its exit code with everything it wrote to stdout and stderr.
Run tool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(QUORVANE_TOOL), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

} // namespace

// Drives the tool as a child process against a model and a scene that initTestCase writes into
// m_dir, which lives for the whole test case and so is shared by every test.
class TestCliModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase; badInput substitutes it for the SCENE placeholder.
    QString m_scene;
    QString m_model;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_model = m_dir.filePath("silla.qmd");
        // The model carries the content "v 1 2 3", a resource under a backslash path, and a
        // resource named Error whose bytes are not compressed data; modelInfoAndUnpack expects
        // info to report Error as unreadable and unpack to leave it out.
        QVERIFY(quorvane::writeModelFile(m_model, quorvane::ResourceModel, "obj", qCompress("THUMB"),
                                         qCompress("v 1 2 3"),
                                         {{"silla_resdir\\mat0000.mtl", qCompress("newmtl a")}, {"Error", "Error"}}));
        quorvane::Scene scene;
        // Marker 6 is the one the export tests look for, as model00006.qmd inside the archives.
        scene.markers[6].modelFile = m_model;
        scene.markers[6].scale = 3.0f;
        quorvane::Label l;
        // Non-ASCII text checks that labels survive export and reopening unchanged.
        l.text = QStringLiteral("Silla núm. 6");
        scene.markers[6].labels = {l};
        m_scene = m_dir.filePath("escena.qvs2");
        QVERIFY(quorvane::writeSceneFile(scene, m_scene));
    }

    void modelInfoAndUnpack()
    {
        Run r = tool({"model", "info", m_model});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("kind: 0 (ResourceModel)"));
        QVERIFY(r.out.contains("silla_resdir\\mat0000.mtl"));
        QVERIFY(r.out.contains("Error: unreadable at import, skipped"));
        const QString out = m_dir.filePath("unpacked");
        r = tool({"model", "unpack", m_model, out});
        QCOMPARE(r.code, 0);
        // The backslash resource name unpacks into a subfolder and the unreadable Error resource
        // is not written.
        QCOMPARE(filesBelow(out), (QStringList{"silla.obj", "silla.png", "silla_resdir/mat0000.mtl"}));
    }

    // Export headless, then look into and take apart what was written.
    void exportThenInspect()
    {
        const QString viewer = m_dir.filePath("out.qvx2");
        Run r = tool({"scene", "export", m_scene, "--viewer", viewer, "--no-logo"});
        QCOMPARE(r.code, 0);
        quorvane::OpenedViewerScene opened;
        // The opened archive maps marker 6 to a file holding exactly the model's content payload.
        QCOMPARE(quorvane::openViewerArchive(viewer, &opened), quorvane::ViewerOpenStatus::Opened);
        QCOMPARE(readFile(opened.contentFiles[6]), QByteArray("v 1 2 3"));
        QCOMPARE(opened.scene.markers[6].labels.value(0).text, QStringLiteral("Silla núm. 6"));

        r = tool({"archive", "info", viewer});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("viewer archive, format 2"));
        QVERIFY(r.out.contains("marker 6: /model00006.qmd"));

        const QString dir = m_dir.filePath("extracted");
        r = tool({"archive", "extract", viewer, dir});
        QCOMPARE(r.code, 0);
        QCOMPARE(filesBelow(dir), (QStringList{"logo.png", "model00006.qmd", "scene.qvs2"}));
        // The extracted model matches the source model file byte for byte.
        QCOMPARE(readFile(dir + "/model00006.qmd"), readFile(m_model));
        quorvane::Scene back;
        QCOMPARE(quorvane::readSceneFile(dir + "/scene.qvs2", &back), quorvane::SceneReadStatus::Ok);
        // After extraction the scene's model path points at the copy beside it, not at the
        // original model.
        QCOMPARE(back.markers[6].modelFile, QDir(dir).filePath("model00006.qmd"));
        QCOMPARE(back.markers[6].scale, 3.0f);

        const QString mobile = m_dir.filePath("out.qvm2");
        r = tool({"scene", "export", m_scene, "--mobile", mobile});
        QCOMPARE(r.code, 0);
        r = tool({"archive", "info", mobile});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("marker 6: 3 packed entries"));
    }

    // Arguments may hold the placeholders BAD, NONE, SCENE and OUT, which badInput replaces with
    // real paths before running the tool.
    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("file"); // written to BAD when not null
        QTest::newRow("model: not a model") << QStringList{"model", "info", "BAD"} << QByteArray("garbage");
        QTest::newRow("model: missing") << QStringList{"model", "info", "NONE"} << QByteArray();
        QTest::newRow("model: no action") << QStringList{"model", "explode", "BAD"} << QByteArray("x");
        QTest::newRow("scene: version 2") << QStringList{"scene", "info", "BAD"} << hex("00000002");
        QTest::newRow("scene: two targets")
            << QStringList{"scene", "export", "BAD", "--viewer", "a.qvx2", "--mobile", "b.qvm2"} << QByteArray();
        QTest::newRow("scene: missing logo")
            << QStringList{"scene", "export", "SCENE", "--viewer", "OUT", "--logo", "NONE"} << QByteArray();
        // A viewer archive cut down to its magic and nothing after it.
        QTest::newRow("archive: magic only")
            << QStringList{"archive", "info", "BAD"} << QByteArray(quorvane::kViewerArchiveMagic, 31);
        QTest::newRow("archive: missing") << QStringList{"archive", "extract", "NONE", "OUT"} << QByteArray();
    }

    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        // The bad file's suffix follows the command: qmd for model, qvs2 for scene, and qvx2 for
        // archive and anything else.
        const QString suffix = args[0] == "model" ? "qmd" : args[0] == "scene" ? "qvs2" : "qvx2";
        const QString bad = dir.filePath("bad." + suffix);
        // A null array, as in QByteArray(), leaves BAD unwritten, so those rows feed the tool a
        // path that does not exist; QByteArray("x") is not null and is written.
        if (!file.isNull())
            QVERIFY(writeFile(bad, file));
        // Edits the local copy that QFETCH made, so each row starts from its own placeholders.
        for (QString& a : args) {
            if (a == "BAD")
                a = bad;
            else if (a == "NONE")
                a = dir.filePath("none");
            else if (a == "SCENE")
                a = m_scene;
            else if (a == "OUT")
                a = dir.filePath("out.qvx2");
        }
        const Run r = tool(args);
        QVERIFY(r.code != 0);
        // Each failure must print exactly one line on stderr, starting with "quorvane " and the
        // command name.
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(r.err.startsWith("quorvane " + args[0].toLatin1() + ": "));
        // OUT and the two-targets row must leave no output file behind after a failure.
        QVERIFY(!QFile::exists(dir.filePath("out.qvx2")));
    }

    // Without --to the tool imports where Quorvane Author does: its "importDir", else its default folder.
    void importIntoTheAuthorsFolder_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::newRow("author's setting") << true;
        QTest::newRow("default folder") << false;
    }
    void importIntoTheAuthorsFolder()
    {
        QFETCH(bool, setting);
        const QString chosen = m_dir.filePath("elegida");
        const QString expected = setting ? chosen : quorvane::defaultImportDirectory();
        {
            // The inner block ends the settings handle's lifetime before the tool, a separate
            // process, starts and reads the same settings.
            const auto settings = quorvane::authorSettings();
            if (setting)
                settings->setValue(QLatin1String(quorvane::kImportDirKey), chosen);
            else
                settings->remove(QLatin1String(quorvane::kImportDirKey));
        }
        const QString picture = m_dir.filePath("flor.v1.png");
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::yellow);
        QVERIFY(img.save(picture));
        // Removes a copy left by an earlier run, so the check below proves that this run wrote the
        // file; "flor.v1.png" must become "flor.qmd".
        QFile::remove(expected + "/flor.qmd");

        const Run r = tool({"import", picture});
        QVERIFY2(r.code == 0, r.err.constData());
        QVERIFY2(QFileInfo(expected + "/flor.qmd").isFile(), r.out.constData());
        // Without a translator installed, the default folder keeps its Spanish name under
        // Documents.
        QVERIFY(expected.endsWith(setting ? "/elegida" : "/Documents/Mis modelos Quorvane"));
    }

    // A new user's default folder is named in the program's language; a folder under the name every
    // earlier version gave it is kept, models and all.
    void defaultFolderInTheProgramsLanguage_data()
    {
        QTest::addColumn<bool>("spanishFolderExists");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new user") << false << "My Quorvane models";
        QTest::newRow("the old folder is kept") << true << "Mis modelos Quorvane";
    }
    void defaultFolderInTheProgramsLanguage()
    {
        QFETCH(bool, spanishFolderExists);
        QFETCH(QString, expected);
        // The program's English translation of the one text that names the folder.
        struct English : QTranslator
        {
            // Returns an empty string for every other text, which leaves that text untranslated.
            QString translate(const char* context, const char* source, const char*, int) const override
            {
                return QLatin1String(context) == QLatin1String("Quorvane") &&
                               QLatin1String(source) == QLatin1String("Mis modelos Quorvane")
                           ? QStringLiteral("My Quorvane models")
                           : QString();
            }
            bool isEmpty() const override { return false; }
        } english;
        QTemporaryDir profile;
        // Points userprofile at an empty temporary profile, so the default folder is looked for
        // and made under a fresh Documents.
        const QByteArray before = qgetenv("userprofile");
        qputenv("userprofile", profile.path().toLocal8Bit());
        const QString documents = profile.filePath("Documents");
        if (spanishFolderExists)
            QVERIFY(QDir().mkpath(documents + "/Mis modelos Quorvane"));
        QVERIFY(QCoreApplication::installTranslator(&english));
        const QString folder = quorvane::defaultImportDirectory();
        // The translator and the environment are restored before any comparison, because a failing
        // QCOMPARE returns at once and would otherwise leave them changed for later tests.
        QCoreApplication::removeTranslator(&english);
        qputenv("userprofile", before);
        // canonicalPath is empty for a folder that does not exist, so this also proves the folder
        // was created.
        QCOMPARE(folder, QDir(documents + '/' + expected).canonicalPath());
        // Documents must hold just one folder: an existing Spanish folder is reused, and no
        // English one is made beside it.
        QCOMPARE(QDir(documents).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{expected});
    }

    void helpForEachCommand()
    {
        // Each top-level command must answer --help with exit code 0 and a usage line on stdout
        // that names it.
        for (const char* c : {"model", "scene", "archive"}) {
            const Run r = tool({c, "--help"});
            QCOMPARE(r.code, 0);
            QVERIFY(r.out.startsWith("Usage: quorvane " + QByteArray(c)));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliModel)
#include "tst_cli_model.moc"
