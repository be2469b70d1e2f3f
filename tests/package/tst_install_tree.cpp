// The install tree as `cmake --install` lays it out, and the programs at home in it: every file in its place
// and nothing else; a program there finding its sheets, sample library, default scene, manuals, translations
// and companion; the command-line tool importing through the installed companion and never through the
// build tree; the installed viewer opening its default scene with content on the demo desk's markers; and the
// desktop entries, file types and icons as the desktop reads them.
#include "DemoDesk.h"
#include "ProcessRun.h"
#include "TestFiles.h"

#include "MarkerCodes.h"
#include "Scene.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QtTest>

namespace {

// The build folder, given at compile time; everyFileInItsPlace reads it for what the build makes
// and toolImportsThroughTheInstalledCompanion for a demo source.
const QString kBuild = QStringLiteral(QUORVANE_BUILD_DIR);
// Every size is expected for both programs' icons, in the install list and on the desktop entries.
const QStringList kIconSizes{"16", "22", "24", "32", "48", "64", "128", "256", "512"};

// The names of the files matching `filter` in a build folder, to follow what the build makes there.
QStringList built(const QString& dir, const QString& filter)
{
    // Sorted file names only; a build folder that does not exist yields an empty list, so those
    // entries are simply not expected.
    return QDir(kBuild + QLatin1Char('/') + dir).entryList({filter}, QDir::Files, QDir::Name);
}

// The whole system environment, with each entry of `values` added or replacing the one already
// there.
QProcessEnvironment environmentWith(const QMap<QString, QString>& values)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = values.begin(); it != values.end(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

} // namespace

class TestInstallTree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyFileInItsPlace();
    void programsFindWhatComesWithThem_data();
    void programsFindWhatComesWithThem();
    void toolImportsThroughTheInstalledCompanion();
    void installedViewerOpensItsDefaultScene();
    void desktopReadsEntriesTypesAndIcons();

private:
    // The installed viewer's picture, started with `arguments` on the desk still; null when it did not come
    // up or said something in a window titled "Error".
    QImage installedViewerPicture(const QStringList& arguments);

    QTemporaryDir m_dir;
    QString m_prefix; // the install tree
    QString m_still;  // the demo desk, for the file camera
    // The desk layout drawn into m_still, later used to find where content should appear over each
    // marker.
    testutil::DemoDesk m_desk;
};

void TestInstallTree::initTestCase()
{
    m_prefix = m_dir.filePath(QStringLiteral("usr"));
    // Installs the build into a fresh prefix inside the temporary folder, so every test sees only
    // what `cmake --install` lays out.
    const testutil::ProcessRun install = testutil::runProcess(
        QStringLiteral(CMAKE_COMMAND), {QStringLiteral("--install"), kBuild, QStringLiteral("--prefix"), m_prefix});
    QVERIFY2(install.ok(), qPrintable(install.said()));
    m_desk = testutil::demoDesk();
    m_still = m_dir.filePath(QStringLiteral("desk.png"));
    QVERIFY(testutil::writeDemoDesk(m_still, m_desk));
}

void TestInstallTree::everyFileInItsPlace()
{
    QStringList expected{
        "bin/quorvane",
        "bin/quorvane-author",
        "bin/quorvane-share-server",
        "bin/quorvane-viewer",
        "lib/quorvane/quorvane-render",
        "share/applications/quorvane-author.desktop",
        "share/applications/quorvane-viewer.desktop",
        "share/doc/quorvane/LiberationSans-COPYRIGHT.txt",
        "share/doc/quorvane/changelog.gz",
        "share/doc/quorvane/copyright",
        "share/man/man1/quorvane-author.1.gz",
        "share/man/man1/quorvane-share-server.1.gz",
        "share/man/man1/quorvane-viewer.1.gz",
        "share/man/man1/quorvane.1.gz",
        "share/mime/packages/quorvane-author-scene.xml",
        "share/mime/packages/quorvane-viewer-scene.xml",
        "share/quorvane/models/cartel.qmd",
        "share/quorvane/models/dado.qmd",
        "share/quorvane/models/molino.qmd",
        "share/quorvane/models/reloj.qmd",
        "share/quorvane/scene.qvx2",
    };
    // One sheet per marker code, named by its code as four zero-padded hexadecimal digits: code 26
    // gives "pdf/001a.pdf".
    for (const int code : trk::kMarkerCodes)
        expected << QStringLiteral("share/quorvane/pdf/%1.pdf").arg(code, 4, 16, QLatin1Char('0'));
    for (const QString& size : kIconSizes)
        for (const char* program : {"quorvane-author", "quorvane-viewer"})
            expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size, QLatin1String(program));
    // The manuals and translations, as soon as the build makes them beside the programs.
    for (const QString& manual : built(QStringLiteral("author"), QStringLiteral("manual_*.pdf")))
        expected << QStringLiteral("share/quorvane/") + manual;
    for (const char* program : {"author", "viewer"})
        for (const QString& qm :
             built(QLatin1String(program) + QStringLiteral("/translations"), QStringLiteral("*.qm")))
            expected << QStringLiteral("share/quorvane/translations/") + qm;
    // The comparison below is order-sensitive and takes the whole tree, so an extra installed file
    // fails as surely as a missing one.
    expected.sort();
    QCOMPARE(testutil::filesBelow(m_prefix), expected);

    for (const QString& file : expected) {
        // Only files under bin/ and lib/ may be executable, and each of them must be.
        const bool program = file.startsWith(QLatin1String("bin/")) || file.startsWith(QLatin1String("lib/"));
        QVERIFY2(QFileInfo(m_prefix + QLatin1Char('/') + file).isExecutable() == program, qPrintable(file));
    }
    for (const QString& size : kIconSizes)
        for (const char* program : {"quorvane-author", "quorvane-viewer"}) {
            const QImage icon(
                QStringLiteral("%1/share/icons/hicolor/%2x%2/apps/%3.png").arg(m_prefix, size, QLatin1String(program)));
            // Each icon file must really have the pixel size its folder names, and have
            // transparency.
            QCOMPARE(icon.size(), QSize(size.toInt(), size.toInt()));
            QVERIFY(icon.hasAlphaChannel());
        }
}

void TestInstallTree::programsFindWhatComesWithThem_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected"); // relative to the install prefix
    QTest::addColumn<bool>("comesLater");  // made by the build later: stood in for by an empty file here
    QTest::newRow("sheet of marker 0")
        << QStringLiteral("data:pdf/%1.pdf").arg(trk::kMarkerCodes[0], 4, 16, QLatin1Char('0'))
        << QStringLiteral("share/quorvane/pdf/%1.pdf").arg(trk::kMarkerCodes[0], 4, 16, QLatin1Char('0')) << false;
    QTest::newRow("sample library") << "data:models"
                                    << "share/quorvane/models" << false;
    QTest::newRow("default scene") << "data:scene.qvx2"
                                   << "share/quorvane/scene.qvx2" << false;
    QTest::newRow("companion") << "program:quorvane-render"
                               << "lib/quorvane/quorvane-render" << false;
    QTest::newRow("manual") << "data:manual_es.pdf"
                            << "share/quorvane/manual_es.pdf" << true;
    QTest::newRow("translations") << "data:translations"
                                  << "share/quorvane/translations" << true;
}

void TestInstallTree::programsFindWhatComesWithThem()
{
    QFETCH(QString, item);
    QFETCH(QString, expected);
    QFETCH(bool, comesLater);
    // The probe prints absolute paths, so the expected path is rebuilt from the prefix.
    const QString target = m_prefix + QLatin1Char('/') + expected;
    const bool standIn = comesLater && !QFileInfo::exists(target);
    if (standIn) {
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        QVERIFY(item.endsWith(QLatin1String(".pdf")) ? testutil::writeFile(target, "%PDF-1.4\n")
                                                     : QDir().mkpath(target));
    }
    // The probe, copied beside the installed programs, answers as they do.
    const QString probe = m_prefix + QStringLiteral("/bin/data-lookup-probe");
    // QFile::copy() does not overwrite, so a probe left by an earlier row is removed first.
    QFile::remove(probe);
    QVERIFY(QFile::copy(QStringLiteral(PROBE), probe));
    const testutil::ProcessRun run = testutil::runProcess(probe, {item});
    QFile::remove(probe);
    if (standIn)
        QVERIFY(QFileInfo(target).isDir() ? QDir(target).removeRecursively() : QFile::remove(target));
    QVERIFY2(run.ok(), qPrintable(run.said()));
    QCOMPARE(QString::fromLocal8Bit(run.out).trimmed(), item + QLatin1Char('=') + target);
}

void TestInstallTree::toolImportsThroughTheInstalledCompanion()
{
    const QString tool = m_prefix + QStringLiteral("/bin/quorvane");
    const testutil::ProcessRun help = testutil::runProcess(tool, {QStringLiteral("--help")});
    QVERIFY2(help.ok() && help.out.startsWith("Usage: quorvane COMMAND"), qPrintable(help.said()));

    // The die's source from the build's demo folder, imported by the installed tool into a fresh
    // library.
    const QString die = kBuild + QStringLiteral("/demo/sources/dado.obj");
    const QString library = m_dir.filePath(QStringLiteral("biblioteca"));
    const testutil::ProcessRun import =
        testutil::runProcess(tool, {QStringLiteral("import"), QStringLiteral("--to"), library, die});
    QVERIFY2(import.ok(), qPrintable(import.said()));
    // More than 1000 bytes shows the import produced real content, not just an empty file.
    QVERIFY(QFileInfo(library + QStringLiteral("/dado.qmd")).size() > 1000);

    // Without its companion the installed tool says so; it never falls back on the build tree's.
    const QString bare = m_dir.filePath(QStringLiteral("sin-companero/bin"));
    // A folder holding only the tool, with no lib/quorvane beside it, so its companion cannot be
    // found where the install would put it.
    QVERIFY(QDir().mkpath(bare));
    QVERIFY(QFile::copy(tool, bare + QStringLiteral("/quorvane")));
    const testutil::ProcessRun orphan =
        testutil::runProcess(bare + QStringLiteral("/quorvane"), {QStringLiteral("import"), QStringLiteral("--to"),
                                                                  library, QStringLiteral("--force"), die});
    QCOMPARE(orphan.exitCode, 1);
    QVERIFY2(orphan.err.contains("quorvane-render cannot be started"), orphan.err.constData());
}

QImage TestInstallTree::installedViewerPicture(const QStringList& arguments)
{
    QProcess viewer;
    // The viewer reads its camera picture from the demo desk still and is forced onto the X11
    // platform, so xdotool can find and grab its window.
    viewer.setProcessEnvironment(environmentWith(
        {{QStringLiteral("QUORVANE_CAMERA"), m_still}, {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}}));
    viewer.start(m_prefix + QStringLiteral("/bin/quorvane-viewer"), arguments);
    if (!viewer.waitForStarted(10000))
        return QImage();
    // --sync keeps xdotool waiting until a visible window of this process with exactly that title
    // appears, for at most 30 seconds.
    const testutil::ProcessRun window = testutil::runProcess(
        QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
         QStringLiteral("--pid"), QString::number(viewer.processId()), QStringLiteral("--name"),
         QStringLiteral("^Quorvane Viewer$")},
        30000);
    QImage picture;
    if (window.ok()) {
        // The scene opens and the camera starts once the window is up; then a few frames.
        QTest::qWait(4000);
        // Any visible window of this process titled "Error" makes the picture null.
        const bool warned =
            testutil::runProcess(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--pid"), QString::number(viewer.processId()),
                                  QStringLiteral("--name"), QStringLiteral("^Error$")})
                .ok();
        // xdotool prints one window id per line; the first is grabbed.
        const WId id = WId(QString::fromLatin1(window.out).split(QLatin1Char('\n')).first().toULongLong());
        if (!warned)
            picture = QGuiApplication::primaryScreen()->grabWindow(id).toImage();
        else
            qWarning() << "the installed viewer warned";
    } else {
        qWarning() << "no window of the installed viewer:" << window.said() << viewer.readAllStandardError();
    }
    // Asks the viewer to end, and kills it if it has not finished within 5 seconds.
    viewer.terminate();
    if (!viewer.waitForFinished(5000)) {
        viewer.kill();
        viewer.waitForFinished(5000);
    }
    return picture;
}

void TestInstallTree::installedViewerOpensItsDefaultScene()
{
    // Sets MostrarDialogoInicio to false in the viewer's user settings before either run.
    QSettings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Quorvane Viewer"))
        .setValue(QStringLiteral("MostrarDialogoInicio"), false);
    // The same desk with a scene without content, for comparison.
    const QString emptyScene = m_dir.filePath(QStringLiteral("vacia.qvs2"));
    // An empty scene, exported by the installed tool into a viewer archive, gives the same desk
    // with nothing drawn on it.
    QVERIFY(quorvane::writeSceneFile(quorvane::Scene(), emptyScene));
    const QString emptyArchive = m_dir.filePath(QStringLiteral("vacia.qvx2"));
    const testutil::ProcessRun none = testutil::runProcess(
        m_prefix + QStringLiteral("/bin/quorvane"),
        {QStringLiteral("scene"), QStringLiteral("export"), emptyScene, QStringLiteral("--viewer"), emptyArchive});
    QVERIFY2(none.ok(), qPrintable(none.said()));

    // No argument opens the installed default scene; the empty archive opens the comparison
    // picture.
    const QImage scene = installedViewerPicture({});
    const QImage empty = installedViewerPicture({emptyArchive});
    QVERIFY(!scene.isNull() && !empty.isNull());
    if (qEnvironmentVariableIsSet("QUORVANE_SCREENSHOTS"))
        scene.save(qEnvironmentVariable("QUORVANE_SCREENSHOTS") + QStringLiteral("/installed-viewer.png"));
    QVERIFY(testutil::bluePatchIn(scene).center().x() < 320); // a picture file is no mirror
    // Every marker's area must differ by more than 0.15 between the default scene and the empty
    // one.
    for (const auto& [marker, changed] : testutil::contentOverMarkers(m_desk, scene, empty))
        QVERIFY2(changed > 0.15, qPrintable(QStringLiteral("marker %1: %2").arg(marker).arg(changed)));
}

void TestInstallTree::desktopReadsEntriesTypesAndIcons()
{
    const QString share = m_prefix + QStringLiteral("/share");
    for (const char* entry : {"quorvane-author", "quorvane-viewer"}) {
        const QString file = QStringLiteral("%1/applications/%2.desktop").arg(share, QLatin1String(entry));
        const testutil::ProcessRun valid = testutil::runProcess(QStringLiteral("desktop-file-validate"), {file});
        // desktop-file-validate must succeed and print nothing, so warnings fail as well as
        // errors.
        QVERIFY2(valid.ok() && valid.out.isEmpty(), qPrintable(valid.said()));
        QSettings desktop(file, QSettings::IniFormat);
        desktop.beginGroup(QStringLiteral("Desktop Entry"));
        // Exec is the program's bare name with %f, so it is found on the PATH, and the program
        // itself must exist under bin/.
        QCOMPARE(desktop.value(QStringLiteral("Exec")).toString(), QLatin1String(entry) + QStringLiteral(" %f"));
        QVERIFY(QFileInfo::exists(m_prefix + QStringLiteral("/bin/") + QLatin1String(entry)));
        const QString icon = desktop.value(QStringLiteral("Icon")).toString();
        for (const QString& size : kIconSizes)
            QVERIFY(QFileInfo::exists(QStringLiteral("%1/icons/hicolor/%2x%2/apps/%3.png").arg(share, size, icon)));
    }

    // The desktop's databases over a copy of the installed types and entries, asked as a file manager asks.
    const QString data = m_dir.filePath(QStringLiteral("xdg-data"));
    QVERIFY(QDir().mkpath(data + QStringLiteral("/mime/packages")) &&
            QDir().mkpath(data + QStringLiteral("/applications")));
    for (const QString& xml : QDir(share + QStringLiteral("/mime/packages")).entryList(QDir::Files))
        QVERIFY(QFile::copy(share + QStringLiteral("/mime/packages/") + xml,
                            data + QStringLiteral("/mime/packages/") + xml));
    for (const QString& entry : QDir(share + QStringLiteral("/applications")).entryList(QDir::Files))
        QVERIFY(QFile::copy(share + QStringLiteral("/applications/") + entry,
                            data + QStringLiteral("/applications/") + entry));
    QVERIFY(testutil::runProcess(QStringLiteral("update-mime-database"), {data + QStringLiteral("/mime")}).ok());
    QVERIFY(
        testutil::runProcess(QStringLiteral("update-desktop-database"), {data + QStringLiteral("/applications")}).ok());
    QProcessEnvironment env = environmentWith(
        {{QStringLiteral("XDG_DATA_HOME"), data}, {QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/share")}});
    // Without these variables xdg-mime does not hand the question to a desktop-specific tool, and
    // it answers from the databases built above.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        env.remove(QString::fromLatin1(name));
    // Runs xdg-mime in that environment for up to 60 seconds and returns its trimmed output.
    const auto ask = [&env](const QStringList& args) {
        return QString::fromLocal8Bit(testutil::runProcess(QStringLiteral("xdg-mime"), args, 60000, env).out).trimmed();
    };

    // The installed default scene, as it comes, and renamed past recognition; a scene saved by the author.
    const QString archive = m_dir.filePath(QStringLiteral("feria.qvx2"));
    // The copy has no extension, so its type can be found only from the file's content.
    const QString renamed = m_dir.filePath(QStringLiteral("feria (copia)"));
    QVERIFY(QFile::copy(share + QStringLiteral("/quorvane/scene.qvx2"), archive));
    QVERIFY(QFile::copy(archive, renamed));
    const QString viewerType = QStringLiteral("application/x-quorvane-viewer-scene");
    const QString authorType = QStringLiteral("application/x-quorvane-scene");
    QCOMPARE(ask({QStringLiteral("query"), QStringLiteral("filetype"), archive}), viewerType);
    QCOMPARE(ask({QStringLiteral("query"), QStringLiteral("filetype"), renamed}), viewerType);
    // A scene saved by the author must come out as the author's type, apart from the viewer's
    // archives.
    QCOMPARE(ask({QStringLiteral("query"), QStringLiteral("filetype"), QStringLiteral(SAMPLE_SCENE)}), authorType);
    // The default program for each type comes from the copied desktop entries through
    // update-desktop-database.
    QCOMPARE(ask({QStringLiteral("query"), QStringLiteral("default"), viewerType}),
             QStringLiteral("quorvane-viewer.desktop"));
    QCOMPARE(ask({QStringLiteral("query"), QStringLiteral("default"), authorType}),
             QStringLiteral("quorvane-author.desktop"));
}

QTEST_MAIN(TestInstallTree)
#include "tst_install_tree.moc"
