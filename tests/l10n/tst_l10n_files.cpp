// The translation files of both programs: every source text has a finished translation in English and
// Chinese that keeps its placeholders, line breaks, markup and edges; a text added to the sources
// without one is caught by running lupdate on the sources; the compiled files beside the programs say
// what the kept files say; and the programs' translators pick the right files in each language.
#include "ProgramSetup.h"
#include "TsFile.h"

#include <QtTest>

#include <QProcess>
#include <QRegularExpression>
#include <QTranslator>

#include <set>

using namespace l10n;

namespace {

// One program under test. It ties the paths the build passes in to the identity that the
// translator installer takes.
struct Program
{
    const char* name;
    quorvane::ProgramIdentity id;
    QStringList tsFiles;
    QStringList sources;
    QString compiled; // the folder of .qm files beside the program
};

std::vector<Program> programs()
{
    // Author is index 0 and viewer is index 1. The int column of translatorsOfEachLanguage_data
    // indexes this order, so reordering changes which program each row uses.
    return {{"author",
             {"Quorvane Author", "quorvane_"},
             splitList(AUTHOR_TS),
             splitList(AUTHOR_SOURCES),
             QStringLiteral(AUTHOR_TRANSLATIONS)},
            {"viewer",
             {"Quorvane Viewer", "quorvaneviewer_"},
             splitList(VIEWER_TS),
             splitList(VIEWER_SOURCES),
             QStringLiteral(VIEWER_TRANSLATIONS)}};
}

// Sorts a copy, so the order of placeholders doesn't matter: the placeholders of "%2 de %1" and
// "%1 of %2" compare equal.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

QStringList matches(const QString& text, const QRegularExpression& re)
{
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured(0);
    return found;
}

// What a translation must keep of its source text; empty when it keeps everything.
QString lostFromSource(const QString& source, const QString& translation)
{
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    // Matches only up to the tag name, so attributes may differ. The tags themselves are compared
    // in order at the markup check: "<b>x</b>" against "<i>x</i>" is reported.
    static const QRegularExpression tag(QStringLiteral("</?[a-zA-Z0-9]+"));
    // Compares placeholders as sorted lists, so their counts matter: "%1 %1" against "%1" is
    // reported.
    if (sorted(matches(source, placeholder)) != sorted(matches(translation, placeholder)))
        return QStringLiteral("placeholders");
    if (source.count(QLatin1Char('\n')) != translation.count(QLatin1Char('\n')))
        return QStringLiteral("line breaks");
    if (source.count(QLatin1Char('\t')) != translation.count(QLatin1Char('\t')))
        return QStringLiteral("tabs");
    // Counts every '&', so an escaped "&&" counts as two on both sides.
    if (source.count(QLatin1Char('&')) != translation.count(QLatin1Char('&')))
        return QStringLiteral("accelerators");
    if (matches(source, tag) != matches(translation, tag))
        return QStringLiteral("markup");
    // Only whether a space stands at each edge is compared, not how many spaces there are.
    if (source.startsWith(QLatin1Char(' ')) != translation.startsWith(QLatin1Char(' ')) ||
        source.endsWith(QLatin1Char(' ')) != translation.endsWith(QLatin1Char(' ')))
        return QStringLiteral("the spaces at its edges");
    // The checks run in this order, and only the first difference found is named.
    return {};
}

using Key = std::pair<QString, QString>; // context, source

// Duplicate sources within one context collapse into a single key.
std::set<Key> keys(const TsFile& ts)
{
    std::set<Key> k;
    for (const TsMessage& m : ts.messages)
        k.insert({m.context, m.source});
    return k;
}

} // namespace

class TestL10nFiles : public QObject
{
    Q_OBJECT
private slots:
    void keptFilesAreFinished_data();
    void keptFilesAreFinished();
    void everySourceTextIsTranslated_data();
    void everySourceTextIsTranslated();
    void compiledFilesBesideThePrograms_data();
    void compiledFilesBesideThePrograms();
    void translatorsOfEachLanguage_data();
    void translatorsOfEachLanguage();
};

void TestL10nFiles::keptFilesAreFinished_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("language");
    for (const Program& p : programs()) {
        // Each program must have exactly two .ts files. A file whose name ends in "_zh.ts" must
        // declare zh_CN, and any other must declare en_US.
        QCOMPARE(p.tsFiles.size(), 2);
        for (const QString& path : p.tsFiles)
            QTest::newRow(qPrintable(QFileInfo(path).fileName()))
                << path << (path.endsWith(QLatin1String("_zh.ts")) ? QStringLiteral("zh_CN") : QStringLiteral("en_US"));
    }
}

void TestL10nFiles::keptFilesAreFinished()
{
    QFETCH(QString, path);
    QFETCH(QString, language);
    const TsFile ts = readTs(path);
    // Fails on a file that can't be opened, can't be parsed or has no messages; the path is shown
    // in the message.
    QVERIFY2(ts.ok, qPrintable(path));
    QCOMPARE(ts.language, language);
    QStringList problems;
    for (const TsMessage& m : ts.messages) {
        // Only the first 60 characters of the source are shown, to keep each report line short.
        const QString where = m.context + QStringLiteral(" / ") + m.source.left(60);
        // A message with any type attribute (for example unfinished) is reported by that type
        // before its translation is looked at. Otherwise an empty translation is reported, and
        // only then the kept parts.
        if (!m.type.isEmpty())
            problems << QStringLiteral("%1: %2").arg(m.type, where);
        else if (m.translation.isEmpty())
            problems << QStringLiteral("empty: %1").arg(where);
        else if (const QString lost = lostFromSource(m.source, m.translation); !lost.isEmpty())
            problems << QStringLiteral("%1 differ: %2").arg(lost, where);
    }
    // Problems of the whole file are gathered first, so one failure lists every bad message.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestL10nFiles::everySourceTextIsTranslated_data()
{
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QStringList>("sources");
    for (const Program& p : programs())
        for (const QString& path : p.tsFiles)
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path << p.sources;
}

void TestL10nFiles::everySourceTextIsTranslated()
{
    // lupdate on today's sources, into a copy of the kept file: a new text comes in unfinished, a text that
    // is gone leaves.
    QFETCH(QString, kept);
    QFETCH(QStringList, sources);
    QTemporaryDir dir;
    // The copy keeps the kept file's name in a temporary folder, so lupdate works on it and leaves
    // the kept file untouched.
    const QString fresh = dir.filePath(QFileInfo(kept).fileName());
    QVERIFY(QFile::copy(kept, fresh));
    QProcess lupdate;
    // -no-obsolete removes texts that are gone from the sources. The stale check below then finds
    // them missing from the copy instead of seeing them marked vanished.
    lupdate.start(QStringLiteral(QUORVANE_LUPDATE),
                  QStringList{QStringLiteral("-silent"), QStringLiteral("-no-obsolete")} + sources +
                      QStringList{QStringLiteral("-ts"), fresh});
    // Gives lupdate two minutes. On a timeout the test fails before the exit code is checked.
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);

    const TsFile now = readTs(fresh);
    const TsFile before = readTs(kept);
    QVERIFY(now.ok && before.ok);
    QStringList untranslated;
    // Translations already in the copy survive lupdate, so only texts that are new in the sources
    // show up unfinished or empty here.
    for (const TsMessage& m : now.messages)
        if (!m.type.isEmpty() || m.translation.isEmpty())
            untranslated << m.context + QStringLiteral(" / ") + m.source;
    QVERIFY2(untranslated.isEmpty(), qPrintable(QStringLiteral("texts without a translation (refresh with "
                                                               "`cmake --build build --target quorvane_lupdate` "
                                                               "and translate):\n") +
                                                untranslated.join(QLatin1Char('\n'))));
    QStringList stale;
    const std::set<Key> current = keys(now);
    // Stale texts are keys of the kept file that lupdate dropped from the copy.
    for (const Key& k : keys(before))
        if (!current.count(k))
            stale << k.first + QStringLiteral(" / ") + k.second;
    QVERIFY2(stale.isEmpty(),
             qPrintable(QStringLiteral("texts no longer in the sources:\n") + stale.join(QLatin1Char('\n'))));
}

void TestL10nFiles::compiledFilesBesideThePrograms_data()
{
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("compiled");
    for (const Program& p : programs())
        for (const QString& path : p.tsFiles)
            QTest::newRow(qPrintable(QFileInfo(path).fileName()))
                << path << p.compiled + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".qm");
}

void TestL10nFiles::compiledFilesBesideThePrograms()
{
    QFETCH(QString, kept);
    QFETCH(QString, compiled);
    QTranslator translator;
    // load fails when the .qm is absent, and the path is shown.
    QVERIFY2(translator.load(compiled), qPrintable(compiled));
    for (const TsMessage& m : readTs(kept).messages)
        QCOMPARE(translator.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData()), m.translation);
}

void TestL10nFiles::translatorsOfEachLanguage_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("folder");
    // Spanish shows the source texts (no English fallback over them) with Qt's Spanish; a language without
    // files of its own is shown in English, Qt's buttons too.
    QTest::newRow("author es") << 0 << "quorvane_es"
                               << "QuorvaneClass"
                               << "Cámara"
                               << "Cámara"
                               << "Cancelar"
                               << "Carpeta";
    QTest::newRow("author en") << 0 << "quorvane_en"
                               << "QuorvaneClass"
                               << "Cámara"
                               << "Camera"
                               << "Cancel"
                               << "Folder";
    QTest::newRow("author zh") << 0 << "quorvane_zh"
                               << "QuorvaneClass"
                               << "Cámara"
                               << "摄像头"
                               << "取消"
                               << "文件夹";
    // fr has no files of its own, so the expected texts are the same as in the en row.
    QTest::newRow("author fr") << 0 << "quorvane_fr"
                               << "QuorvaneClass"
                               << "Cámara"
                               << "Camera"
                               << "Cancel"
                               << "Folder";
    QTest::newRow("viewer es") << 1 << "quorvaneviewer_es"
                               << "StartupDlg"
                               << "Empezar"
                               << "Empezar"
                               << "Cancelar"
                               << "Carpeta";
    QTest::newRow("viewer en") << 1 << "quorvaneviewer_en"
                               << "StartupDlg"
                               << "Empezar"
                               << "Start"
                               << "Cancel"
                               << "Folder";
    QTest::newRow("viewer zh") << 1 << "quorvaneviewer_zh"
                               << "StartupDlg"
                               << "Empezar"
                               << "开始"
                               << "取消"
                               << "文件夹";
}

void TestL10nFiles::translatorsOfEachLanguage()
{
    QFETCH(int, program);
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, shown);
    QFETCH(QString, cancel);
    QFETCH(QString, folder);
    // The program column indexes programs(): 0 is the author and 1 is the viewer.
    const Program p = programs()[size_t(program)];
    const auto translators = quorvane::installTranslators(*QCoreApplication::instance(), p.id, language, p.compiled);
    // The same count of three is expected in every row, whether or not the language has files of
    // its own.
    QCOMPARE(translators.size(), size_t(3));
    QCOMPARE(QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()), shown);
    // Qt's own: the standard buttons, and the file dialogs' type names.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    // The third argument must match the disambiguation of this text exactly, or translate hands
    // back the source "Folder" unchanged.
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"), folder);
}

QTEST_GUILESS_MAIN(TestL10nFiles)
#include "tst_l10n_files.moc"
