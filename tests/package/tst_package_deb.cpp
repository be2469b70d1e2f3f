// The Debian package as CPack writes it: its control file (name, version, architecture, the runtime packages
// it depends on and never a -dev one), its contents (everything under /usr, owned by root, programs
// executable, no build paths), lintian's verdict, and the package unpacked into a throw-away root, where the
// command-line tool starts and every program finds all its libraries.
#include "ProcessRun.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// The build tree is fixed at compile time, and initTestCase reads CPackConfig.cmake from it.
const QString kBuild = QStringLiteral(QUORVANE_BUILD_DIR);
// Paths are relative to the package root, without the leading "./". They are keys into the map in
// contents(), and runsFromAThrowAwayRoot appends them to the extracted root.
const QStringList kPrograms{"usr/bin/quorvane", "usr/bin/quorvane-author", "usr/bin/quorvane-viewer",
                            "usr/bin/quorvane-share-server", "usr/lib/quorvane/quorvane-render"};

// The package names of a Depends-like field, without versions or alternatives' parentheses.
QStringList packageNames(const QString& field)
{
    // Splitting on both comma and bar makes each alternative a separate name. The first
    // space-separated word drops any version, so "libc6 (>= 2.34), libfoo1 | libbar1" gives libc6,
    // libfoo1, libbar1. An empty field gives an empty list.
    QStringList names;
    for (const QString& part : field.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts))
        names << part.trimmed().section(QLatin1Char(' '), 0, 0);
    return names;
}

} // namespace

// initTestCase builds the single package into m_dir, and every other slot inspects that one file
// through m_deb, so they depend on QtTest running initTestCase first.
class TestPackageDeb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void controlFile();
    void contents();
    void lintianFindsNothing();
    void runsFromAThrowAwayRoot();

private:
    QString field(const QString& name) const;

    // Holds both the package and the extracted root, and is deleted with the test object.
    QTemporaryDir m_dir;
    QString m_deb;
};

void TestPackageDeb::initTestCase()
{
    // Passing -B with the temporary directory keeps packages from other runs out of the search
    // below.
    const testutil::ProcessRun cpack =
        testutil::runProcess(QStringLiteral(CPACK_COMMAND),
                             {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                              kBuild + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), m_dir.path()},
                             1200000);
    QVERIFY2(cpack.ok(), qPrintable(cpack.said()));
    const QStringList debs = QDir(m_dir.path()).entryList({QStringLiteral("quorvane_*.deb")}, QDir::Files);
    // Exactly one match is required, so a second package written by the same run also fails.
    QCOMPARE(debs.size(), 1);
    m_deb = m_dir.filePath(debs.first());
    qInfo("%s: %lld bytes", qPrintable(debs.first()), QFileInfo(m_deb).size());
}

// Starts dpkg-deb for each lookup and does not check ok(), so a failed run yields whatever it
// printed, trimmed of the trailing newline.
QString TestPackageDeb::field(const QString& name) const
{
    return QString::fromUtf8(
               testutil::runProcess(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_deb, name}).out)
        .trimmed();
}

void TestPackageDeb::controlFile()
{
    // The host's architecture; with version 1.2.0 on amd64 the expected name is
    // quorvane_1.2.0_amd64.deb.
    const QString arch =
        QString::fromLatin1(testutil::runProcess(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).out)
            .trimmed();
    QCOMPARE(QFileInfo(m_deb).fileName(),
             QStringLiteral("quorvane_%1_%2.deb").arg(QStringLiteral(PROJECT_VERSION), arch));
    QCOMPARE(field(QStringLiteral("Package")), QStringLiteral("quorvane"));
    QCOMPARE(field(QStringLiteral("Version")), QStringLiteral(PROJECT_VERSION));
    QCOMPARE(field(QStringLiteral("Architecture")), arch);
    QCOMPARE(field(QStringLiteral("Section")), QStringLiteral("graphics"));
    // Only the address is fixed; the name before it may be anything.
    QVERIFY(field(QStringLiteral("Maintainer")).endsWith(QLatin1String("<devel@quorvane.org>")));
    // Because the value was trimmed, the newline after the synopsis survives only if an extended
    // description follows it.
    QVERIFY(field(QStringLiteral("Description"))
                .startsWith(QLatin1String("augmented reality on printed square markers\n")));

    // The runtime libraries the programs link, found by dpkg-shlibdeps, and those they load themselves; never
    // a development package.
    const QStringList depends = packageNames(field(QStringLiteral("Depends")));
    for (const char* needed : {"libc6", "libqt6widgets6", "libqt6openglwidgets6", "libqt6network6", "libqt6httpserver6",
                               "libopenscenegraph161", "libassimp5", "libopencv-videoio406", "libopencv-imgproc406",
                               "libqrencode4", "zlib1g",
                               // not linked but loaded with dlopen, where dpkg-shlibdeps cannot see it: the 3DS import
                               "lib3ds-1-3"})
        QVERIFY2(depends.contains(QLatin1String(needed)), needed);
    for (const QString& name : depends)
        QVERIFY2(!name.endsWith(QLatin1String("-dev")), qPrintable(name));
    const QStringList recommends = packageNames(field(QStringLiteral("Recommends")));
    for (const char* wanted : {"qt6-image-formats-plugins", "xdg-utils", "fonts-wqy-zenhei"})
        QVERIFY2(recommends.contains(QLatin1String(wanted)), wanted);
}

void TestPackageDeb::contents()
{
    const testutil::ProcessRun list =
        testutil::runProcess(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), m_deb});
    QVERIFY(list.ok());
    QMap<QString, QString> modes; // path -> permissions
    // Each line reads as permissions, owner/group, size, date, time and path. simplified()
    // collapses the column padding so that single spaces separate fields. Anything after the path,
    // such as a symlink target, is ignored.
    for (const QString& line : QString::fromUtf8(list.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        QVERIFY2(f.size() >= 6, qPrintable(line));
        QCOMPARE(f[1], QStringLiteral("root/root"));
        QString path = f[5];
        QVERIFY2(path.startsWith(QLatin1String("./usr/")) || path == QLatin1String("./"), qPrintable(path));
        // Removing "./" turns "./usr/bin/quorvane" into "usr/bin/quorvane", and the root entry
        // "./" into an empty key.
        modes.insert(path.mid(2), f[0]);
    }
    // A program absent from the package maps to an empty string, which fails the comparison.
    for (const QString& program : kPrograms)
        QCOMPARE(modes.value(program), QStringLiteral("-rwxr-xr-x"));
    for (const char* data :
         {"usr/share/quorvane/scene.qvx2", "usr/share/quorvane/models/molino.qmd",
          "usr/share/applications/quorvane-author.desktop", "usr/share/mime/packages/quorvane-viewer-scene.xml",
          "usr/share/icons/hicolor/512x512/apps/quorvane-viewer.png", "usr/share/doc/quorvane/copyright"})
        QCOMPARE(modes.value(QLatin1String(data)), QStringLiteral("-rw-r--r--"));
    // Exactly 20 PDFs, each named by four lowercase hex digits.
    QCOMPARE(
        modes.keys().filter(QRegularExpression(QStringLiteral("^usr/share/quorvane/pdf/[0-9a-f]{4}\\.pdf$"))).size(),
        20);
}

void TestPackageDeb::lintianFindsNothing()
{
    // --fail-on makes lintian exit non-zero for a warning as well as an error, and a display limit
    // of 0 lists every tag found.
    const testutil::ProcessRun lintian =
        testutil::runProcess(QStringLiteral("lintian"),
                             {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                              QStringLiteral("--tag-display-limit"), QStringLiteral("0"), m_deb},
                             1200000);
    QVERIFY2(lintian.ok(), qPrintable(lintian.said()));
}

void TestPackageDeb::runsFromAThrowAwayRoot()
{
    // The package is only unpacked into the temporary directory, never installed, so no root
    // rights are needed.
    const QString root = m_dir.filePath(QStringLiteral("root"));
    QVERIFY(testutil::runProcess(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), m_deb, root}).ok());
    const testutil::ProcessRun help =
        testutil::runProcess(root + QStringLiteral("/usr/bin/quorvane"), {QStringLiteral("--help")});
    QVERIFY2(help.ok() && help.out.startsWith("Usage: quorvane COMMAND"), qPrintable(help.said()));
    for (const QString& program : kPrograms) {
        const QString file = root + QLatin1Char('/') + program;
        const testutil::ProcessRun ldd = testutil::runProcess(QStringLiteral("ldd"), {file});
        // ldd resolves against the host's libraries and prints "not found" for any it cannot find.
        QVERIFY2(ldd.ok() && !ldd.out.contains("not found"), qPrintable(ldd.said()));
        // No search path into the build tree, or anywhere else.
        const testutil::ProcessRun dynamic =
            testutil::runProcess(QStringLiteral("readelf"), {QStringLiteral("-d"), file});
        QVERIFY(dynamic.ok());
        // Any RPATH or RUNPATH entry in the dynamic section fails, so every library must come from
        // the system's default search.
        QVERIFY2(!dynamic.out.contains("RPATH") && !dynamic.out.contains("RUNPATH"), qPrintable(program));
    }
}

// The tests only run processes and read files, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestPackageDeb)
#include "tst_package_deb.moc"
