// Bad input to the command-line tool, as files from other people come: every case answers with its exit
// code and one line on standard error, within a memory limit it must not hit, and writes nothing outside
// the folder it was given.
#include "ModelTestUtil.h"

#include "Archive.h"
#include "Model.h"
#include "Scene.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

using namespace testutil;

namespace {

// The model test set installed with assimp; rows use its invalid models and one valid OBJ.
const QString kModels = QStringLiteral("/usr/share/assimp/models");

struct Run
{
    // The exit code, or -1 when the tool did not exit normally, for example when it was aborted at
    // the memory limit, so a crash never matches an expected code.
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// The tool under a 4 GiB address-space limit: a reader that allocates without bound would hit it and
// abort instead of answering.
Run tool(const QStringList& args)
{
    QProcess p;
    // On Unix the modifier runs in the child after fork and before exec, so the limit applies to
    // the tool alone, not to the test process.
    p.setChildProcessModifier([] {
        // Soft and hard limits are both 4 << 30 bytes, which is 4 GiB.
        const rlimit limit{rlim_t(4) << 30, rlim_t(4) << 30};
        setrlimit(RLIMIT_AS, &limit);
    });
    // The tool's path comes from the QUORVANE_TOOL build macro.
    p.start(QStringLiteral(QUORVANE_TOOL), args);
    // Waits up to two minutes per run.
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

QByteArray noise(int size)
{
    // Deterministic bytes, identical on every run, so a failing row can be reproduced.
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 2654435761u >> 13) & 0xff);
    return b;
}

} // namespace

class TestCliBadInput : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // A valid scene, the model on its marker 4, and the viewer archive exported from them. They
    // are built once here and reused by the bad-input table and the link tests.
    QString m_scene;
    QString m_model;
    QString m_archive;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_model = path("silla.qmd");
        // A resource model holding OBJ content "v 1 2 3" and one material under silla_resdir,
        // written with a backslash separator; neverWritesThroughALink compares the unpacked
        // silla.obj against that content.
        QVERIFY(quorvane::writeModelFile(m_model, quorvane::ResourceModel, "obj", qCompress("THUMB"),
                                         qCompress("v 1 2 3"), {{"silla_resdir\\mat0000.mtl", qCompress("newmtl a")}}));
        quorvane::Scene scene;
        // Marker 4 is what gives the archive its record "/model00004.qmd", which is renamed below.
        scene.markers[4].modelFile = m_model;
        m_scene = path("escena.qvs2");
        QVERIFY(quorvane::writeSceneFile(scene, m_scene));
        m_archive = path("escena.qvx2");
        // The tool must succeed on good input first; otherwise the failures in the table would
        // prove nothing.
        QCOMPARE(tool({"scene", "export", m_scene, "--viewer", m_archive}).code, 0);

        // Inputs of the table below.
        QDir().mkpath(path("in"));
        QDir().mkpath(path("outside"));
        QVERIFY(writeFile(path("in/empty.qvx2"), QByteArray()));
        QVERIFY(writeFile(path("in/random.qvx2"), noise(5000)));
        QVERIFY(writeFile(path("in/text.qvx"), "This is a letter, not an archive.\n"));
        // Keeps the first half of the valid archive's bytes.
        QVERIFY(writeFile(path("in/truncated.qvx2"), readFile(m_archive).left(readFile(m_archive).size() / 2)));
        QVERIFY(writeFile(path("in/random.qvs"), noise(3000)));
        QVERIFY(writeFile(path("in/text.qvs2"), "escena\n"));
        QVERIFY(writeFile(path("in/empty.obj"), QByteArray()));
        QVERIFY(writeFile(path("in/random.dae"), noise(4000)));
        QVERIFY(writeFile(path("in/text.stl"), "solid nothing here\nat all\n"));
        QVERIFY(writeFile(path("in/random.svg"), noise(300)));
        QVERIFY(writeFile(path("in/text.dxf"), "hello\n")); // the DXF reader talks about it on standard output
        QVERIFY(writeFile(path("in/random.qvm2"), noise(3000)));
        // A symbolic link to an endless device; the expected answer is "not a regular file" for
        // every command given it, rather than reading without end.
        QVERIFY(QFile::link("/dev/zero", path("in/zero.qvx2")));
        // The exported archive with its model record renamed to leave the folder it is extracted into.
        QByteArray payload = quorvane::unscramble(readFile(m_archive).mid(quorvane::kViewerArchiveMagicSize));
        QVERIFY(payload.contains(qstr("/model00004.qmd")));
        payload.replace(qstr("/model00004.qmd"), qstr("/../escape.qmd"));
        QVERIFY(writeFile(path("in/escape.qvx2"),
                          readFile(m_archive).left(quorvane::kViewerArchiveMagicSize) + quorvane::scramble(payload)));
        QVERIFY(writeFile(path("in/empty.png"), QByteArray()));
        QVERIFY(writeFile(path("in/random.png"), noise(2000)));
        QVERIFY(writeFile(path("in/text.png"), "not a picture\n"));
        QVERIFY(writeFile(path("in/huge.png"), pngClaiming(20000, 20000)));
        // These files are PNGs whose headers claim the stated sizes; the track row expects "too
        // large a picture" for the 100000 × 100000 claim, held in 74 bytes.
        QVERIFY(writeFile(path("in/giant.png"), pngClaiming(100000, 100000)));
        // A model file whose content declares 2 GB, one with no content, one whose size word lies.
        const QByteArray head = modelHeader() + be32(2) + qstr("png") + storedField("T");
        // 0xFFFFFFFF in null.qmd is the largest 32-bit length the size word can hold.
        QVERIFY(writeFile(path("in/huge.qmd"), head + be32(8) + hex("7FFFFFF0 789C0300") + be32(0)));
        QVERIFY(writeFile(path("in/null.qmd"), head + be32(0xFFFFFFFF) + be32(0)));
        QByteArray lying = storedField("abc");
        lying[3] = 9; // declares 9 bytes, holds 3
        QVERIFY(writeFile(path("in/lying.qmd"), head + qbytes(lying) + be32(0)));
        // Zip bombs of a few KiB: models whose fields declare 300 MiB each (nothing is inflated).
        QVERIFY(writeFile(path("in/bombs.qvx2"),
                          quorvane::kViewerArchiveMagic +
                              quorvane::scramble(viewerArchiveOf(QList<QByteArray>(4, declaringModel(0, k300MiB))))));
        QVERIFY(writeFile(path("in/bomb.qvx2"), quorvane::kViewerArchiveMagic +
                                                    quorvane::scramble(viewerArchiveOf({declaringModel(2, k300MiB)}))));
        QVERIFY(writeFile(path("in/bomb.qmd"), declaringModel(2, k300MiB)));
    }

    void answersEachCase_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        // Compared by containment, so a reason may be just part of the line.
        QTest::addColumn<QString>("reason"); // part of the one line on standard error
        const QString in = path("in");
        const QString oom = kModels + "/invalid/OutOfMemory.off";
        // Under the 4 GiB limit from tool(), a reader that followed this file's request would be
        // aborted and give -1, not the expected code 1.
        QTest::newRow("thumbnail: 309-byte OFF that asks for 15 GB")
            << QStringList{"thumbnail", oom, path("oom.png")} << 1 << "not a readable model";
        QTest::newRow("import: the same OFF")
            << QStringList{"import", "--to", path("lib"), oom} << 1 << "not a readable model";
        for (const char* name : {"empty.obj", "random.dae", "text.stl"})
            QTest::newRow(qPrintable(QStringLiteral("import: %1").arg(name)))
                << QStringList{"import", "--to", path("lib"), in + "/" + name} << 1 << "not a readable model";
        QTest::newRow("import: random .svg")
            << QStringList{"import", "--to", path("lib"), in + "/random.svg"} << 1 << "not a readable model";
        QTest::newRow("import: text .dxf")
            << QStringList{"import", "--to", path("lib"), in + "/text.dxf"} << 1 << "not a readable model";
        QTest::newRow("import: the test set's empty OBJ")
            << QStringList{"import", "--to", path("lib"), kModels + "/invalid/empty.obj"} << 1
            << "not a readable model";
        // Code 1 marks a bad file or target, code 2 marks a bad argument, as in the focal and
        // file-name rows.
        QTest::newRow("scene export: output is the scene")
            << QStringList{"scene", "export", m_scene, "--viewer", m_scene} << 1 << "would replace";
        QTest::newRow("scene export: output is a model")
            << QStringList{"scene", "export", m_scene, "--viewer", m_model} << 1 << "would replace";
        for (const char* logo : {"empty.png", "random.png", "text.png"})
            QTest::newRow(qPrintable(QStringLiteral("scene export: logo %1").arg(logo)))
                << QStringList{"scene", "export", m_scene, "--viewer", path("x.qvx2"), "--logo", in + "/" + logo} << 1
                << QStringLiteral("%1/%2: not a readable picture").arg(in, logo);
        QTest::newRow("scene export: logo of 20000 x 20000")
            << QStringList{"scene", "export", m_scene, "--viewer", path("x.qvx2"), "--logo", in + "/huge.png"} << 1
            << "huge.png: too large a picture";
        QTest::newRow("track: 74 bytes claiming 100000 x 100000")
            << QStringList{"track", in + "/giant.png"} << 1 << "giant.png: too large a picture";
        QTest::newRow("track: 20000 x 20000") << QStringList{"track", in + "/huge.png"} << 1 << "too large a picture";
        QTest::newRow("track: random PNG") << QStringList{"track", in + "/random.png"} << 1 << "not a readable picture";
        QTest::newRow("track: infinite focal")
            << QStringList{"track", "--focal", "inf", in + "/random.png"} << 2 << "--focal needs a positive number";
        QTest::newRow("synth: infinite focal")
            << QStringList{"synth", "--focal", "inf", "frame", path("f.png")} << 2 << "focal and seconds positive";
        // path("in") is an existing folder, and neither it nor the other two names ends in .png.
        for (const QString& out : {path("frame"), path("frame.xyz"), path("in")})
            QTest::newRow(qPrintable("synth frame " + QFileInfo(out).fileName()))
                << QStringList{"synth", "frame", out} << 2 << "the file name must end in .png";
        QTest::newRow("synth video to a picture name")
            << QStringList{"synth", "video", path("clip.png")} << 2 << "the file name must end in .avi";
        QTest::newRow("synth into a missing folder")
            << QStringList{"synth", "video", path("nowhere/clip.avi")} << 1 << "no such folder";
        QTest::newRow("archive: empty") << QStringList{"archive", "info", in + "/empty.qvx2"} << 1 << "not an archive";
        QTest::newRow("archive: random") << QStringList{"archive", "extract", in + "/random.qvx2", path("x")} << 1
                                         << "not an archive";
        QTest::newRow("archive: text .qvx")
            << QStringList{"archive", "info", in + "/text.qvx"} << 1 << "not an archive";
        QTest::newRow("archive: a link to /dev/zero")
            << QStringList{"archive", "info", in + "/zero.qvx2"} << 1 << "zero.qvx2: not a regular file";
        QTest::newRow("markers: scene linked to /dev/zero")
            << QStringList{"markers", "--pdf", path("m.pdf"), "--scene", in + "/zero.qvx2"} << 1
            << "zero.qvx2: not a regular file";
        const QString zero = in + "/zero.qvx2";
        for (const QStringList& args : {QStringList{"track", zero}, QStringList{"import", "--to", path("lib"), zero},
                                        QStringList{"thumbnail", zero, path("t.png")}})
            QTest::newRow(qPrintable(args[0] + ": a link to /dev/zero"))
                << args << 1 << "zero.qvx2: not a regular file";
        QTest::newRow("markers: random scene")
            << QStringList{"markers", "--pdf", path("m.pdf"), "--scene", in + "/random.qvx2"} << 1 << "not an archive";
        QTest::newRow("archive: random .qvm2")
            << QStringList{"archive", "info", in + "/random.qvm2"} << 1 << "not a mobile archive";
        QTest::newRow("archive: extract random .qvm2")
            << QStringList{"archive", "extract", in + "/random.qvm2", path("x")} << 1 << "not a mobile archive";
        QTest::newRow("archive: a record name that leaves the folder")
            << QStringList{"archive", "extract", in + "/escape.qvx2", path("escape/inside")} << 1
            << "not written, the names leave the folder: record 4 '/../escape.qmd'";
        QTest::newRow("archive: truncated")
            << QStringList{"archive", "info", in + "/truncated.qvx2"} << 1 << "truncated";
        QTest::newRow("scene: random .qvs")
            << QStringList{"scene", "info", in + "/random.qvs"} << 1 << "not a scene file";
        QTest::newRow("scene: text .qvs2")
            << QStringList{"scene", "info", in + "/text.qvs2"} << 1 << "not a scene file";
        QTest::newRow("archive info: models that together unpack 2.4 GiB")
            << QStringList{"archive", "info", in + "/bombs.qvx2"} << 1
            << "bombs.qvx2: refused, its models would unpack 2.34 GiB, more than 2.00 GiB an archive may";
        QTest::newRow("archive extract: the same")
            << QStringList{"archive", "extract", in + "/bombs.qvx2", path("bombs")} << 1 << "more than 2.00 GiB";
        QTest::newRow("archive extract: one model of 1.2 GiB")
            << QStringList{"archive", "extract", in + "/bomb.qvx2", path("bomb")} << 1
            << "bomb.qvx2: refused, the model of marker 0 would unpack more than 1.00 GiB";
        QTest::newRow("model unpack: a model of 1.2 GiB")
            << QStringList{"model", "unpack", in + "/bomb.qmd", path("u-bomb")} << 1
            << "bomb.qmd: refused, it would unpack more than 1.00 GiB";
        for (const char* model : {"huge.qmd", "null.qmd", "lying.qmd"})
            QTest::newRow(qPrintable(QStringLiteral("model unpack: %1").arg(model)))
                << QStringList{"model", "unpack", in + "/" + model, path(QStringLiteral("u-%1").arg(model))} << 1
                << "not written";
    }

    void answersEachCase()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, reason);
        const Run r = tool(args);
        QCOMPARE(r.code, code);
        // After trimming, an empty standard error still splits into one empty line, and that line
        // then fails the reason check.
        const QList<QByteArray> lines = r.err.trimmed().split('\n');
        QVERIFY2(lines.size() == 1, r.err.constData());
        QVERIFY2(QString::fromUtf8(lines[0]).contains(reason), r.err.constData());
        // What the readers say of a file is not the tool's output.
        if (args[0] == QLatin1String("import") || args[0] == QLatin1String("thumbnail"))
            QVERIFY2(r.out.isEmpty(), r.out.constData());
        // Checked after every row, so the escape cannot come from any case in the table.
        QVERIFY(!QFileInfo::exists(path("escape/escape.qmd")));
    }

    // 100,000 labels on one marker: the readers keep the first 64 and the tool says how many it left out.
    void labelsLeftOutAreSaid()
    {
        quorvane::Scene scene;
        scene.markers[2].labels = QList<quorvane::Label>(100000, quorvane::Label{});
        const QString sceneFile = path("labels.qvs2");
        const QString archive = path("labels.qvx2");
        QVERIFY(quorvane::writeSceneFile(scene, sceneFile));
        QByteArray data;
        QVERIFY(quorvane::buildViewerSceneData(scene, &data, quorvane::TempCleanup::Keep));
        QVERIFY(quorvane::writeViewerArchive(archive, data, quorvane::buildLogoPng({})));
        for (const QStringList& args :
             {QStringList{"scene", "info", sceneFile}, QStringList{"archive", "info", archive}}) {
            const Run r = tool(args);
            QCOMPARE(r.code, 0);
            // 100000 − 64 = 99936 labels are reported as left out.
            QVERIFY2(r.out.contains("labels left out: 99936 (at most 64 a marker, 1280 a scene)\n"), r.out.constData());
            // Exactly 64 labels are listed in the output, the per-marker cap.
            QCOMPARE(r.out.count("label \""), 64);
        }
        // An extracted archive's scene keeps what the viewer would show.
        const Run r = tool({"archive", "extract", archive, path("labels-out")});
        QCOMPARE(r.code, 0);
        // extract reports the count on standard error, as one line, rather than on standard
        // output.
        QVERIFY(r.err.contains("99936 labels left out"));
        quorvane::Scene extracted;
        QCOMPARE(quorvane::readSceneFile(path("labels-out/scene.qvs2"), &extracted), quorvane::SceneReadStatus::Ok);
        QCOMPARE(extracted.markers[2].labels.size(), 64);
    }

    // Links already in the target folder (a file, the logo, a marker folder) are replaced, not followed.
    void neverWritesThroughALink()
    {
        const QString outside = path("outside");
        QVERIFY(writeFile(outside + "/victim.txt", "keep me"));
        const QString target = path("linked");
        QDir().mkpath(target);
        // The names match the archive's model record, logo, and scene, so every file the tool
        // writes meets a link already sitting there.
        for (const char* name : {"model00004.qmd", "logo.png", "scene.qvs2"})
            QVERIFY(QFile::link(outside + "/victim.txt", target + "/" + QLatin1String(name)));
        QCOMPARE(tool({"archive", "extract", m_archive, target}).code, 0);
        QCOMPARE(readFile(outside + "/victim.txt"), QByteArray("keep me"));
        QVERIFY(!QFileInfo(target + "/logo.png").isSymLink());
        // The replaced link now holds the archive's model, byte for byte the original file.
        QCOMPARE(readFile(target + "/model00004.qmd"), readFile(m_model));

        const QString mobile = path("escena.qvm2");
        QCOMPARE(tool({"scene", "export", m_scene, "--mobile", mobile}).code, 0);
        const QString mobileTarget = path("linked-mobile");
        QDir().mkpath(mobileTarget);
        // A link in place of the marker folder points at "outside"; had extraction followed it,
        // extra files would show up there.
        QVERIFY(QFile::link(outside, mobileTarget + "/marker04"));
        QCOMPARE(tool({"archive", "extract", mobile, mobileTarget}).code, 0);
        QCOMPARE(filesBelow(outside), QStringList{"victim.txt"});
        QVERIFY(QFileInfo(mobileTarget + "/marker04").isDir() && !QFileInfo(mobileTarget + "/marker04").isSymLink());

        const QString unpacked = path("linked-model");
        QDir().mkpath(unpacked);
        // The unpacked OBJ and the resource folder both meet links; the material would land in
        // "outside" if silla_resdir were followed.
        QVERIFY(QFile::link(outside + "/victim.txt", unpacked + "/silla.obj"));
        QVERIFY(QFile::link(outside, unpacked + "/silla_resdir"));
        QCOMPARE(tool({"model", "unpack", m_model, unpacked}).code, 0);
        QCOMPARE(readFile(outside + "/victim.txt"), QByteArray("keep me"));
        QCOMPARE(filesBelow(outside), QStringList{"victim.txt"});
        QCOMPARE(readFile(unpacked + "/silla.obj"), QByteArray("v 1 2 3"));
    }

    // The tool's own lines on standard output, nothing of the readers'; the import's work files go.
    void outputAndLeftovers()
    {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path("in/red.png")));
        // The import's work folder; its entries are compared before and after so that the import
        // leaves nothing behind.
        const QString temp = QString::fromLocal8Bit(qgetenv("localappdata")) + "/QuorvaneTemp";
        const QStringList before = QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        Run r = tool({"import", "--to", path("lib"), path("in/red.png")});
        QCOMPARE(r.code, 0);
        // Exactly one line on standard output, the one naming the model it wrote.
        QCOMPARE(r.out.count('\n'), 1);
        QVERIFY(r.out.contains("red.qmd"));
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);

        r = tool({"thumbnail", kModels + "/OBJ/spider.obj", path("spider.png")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray());
        // The thumbnail is written at 256×256 for this model.
        QCOMPARE(QImage(path("spider.png")).size(), QSize(256, 256));
    }

    void usageLinesNameTheCommand_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* c : {"import", "thumbnail", "markers", "track", "synth"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }

    void usageLinesNameTheCommand()
    {
        QFETCH(QString, command);
        const Run r = tool({command, "--help"});
        QCOMPARE(r.code, 0);
        // Each command's help starts with its own name in the usage line and exits with 0.
        QVERIFY2(r.out.startsWith("Usage: quorvane " + command.toLatin1() + " [options]"), r.out.constData());
    }
};

// No window or GUI object is needed; QImage loads and saves without one.
QTEST_GUILESS_MAIN(TestCliBadInput)
#include "tst_cli_badinput.moc"
