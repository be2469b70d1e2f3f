// What both programs do before their windows: style, language value and translation files, the
// shared machine settings.
#include "PlatformPaths.h"
#include "ProgramSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QStyle>
#include <QtTest>

#include <sys/stat.h>

class TestProgramSetup : public QObject
{
    Q_OBJECT
private slots:
    void languageFromLocaleAndTranslationOrder();
    void storedLanguageWins();
    void machineSettingsArePrivate();
};

void TestProgramSetup::languageFromLocaleAndTranslationOrder()
{
    // The test runs under a Chinese locale (see main): the default is the prefix + "zh".
    QSettings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Quorvane Author")).clear();
    const quorvane::ProgramIdentity id{"Quorvane Author", "quorvane_"};
    const QString language = quorvane::setupProgram(*qApp, id);
    QCOMPARE(language, QStringLiteral("quorvane_zh"));
    QCOMPARE(QSettings().value(QStringLiteral("language")).toString(), language); // written straight back
    QCOMPARE(qApp->style()->name().toLower(), QStringLiteral("fusion"));

    // With a Chinese file among the program's translations, Qt's own speaks Chinese too: "qt_zh" beside
    // the program, else Qt's own folder, which names it with its territory.
    QTemporaryDir folder;
    QFile chinese(folder.filePath(QStringLiteral("quorvane_zh.qm")));
    QVERIFY(chinese.open(QIODevice::WriteOnly));
    chinese.close();
    const auto files = quorvane::translationFiles(id, language, folder.path());
    QCOMPARE(files.size(), size_t(3));
    using Candidate = std::pair<QString, QString>;
    QCOMPARE(files[0].candidates.at(0), Candidate(QStringLiteral("qt_zh"), QCoreApplication::applicationDirPath()));
    QCOMPARE(files[0].candidates.at(1),
             Candidate(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCOMPARE(files[1].candidates.at(0), Candidate(QStringLiteral("quorvane_en"), folder.path()));
    QCOMPARE(files[2].candidates.at(0), Candidate(QStringLiteral("quorvane_zh"), folder.path()));
    // No translation files here: the program keeps its Spanish texts.
    const auto translators = quorvane::installTranslators(*qApp, id, language);
    QCOMPARE(QCoreApplication::translate("QuorvaneClass", "Cámara"), QStringLiteral("Cámara"));
}

void TestProgramSetup::storedLanguageWins()
{
    const quorvane::ProgramIdentity id{"Quorvane Viewer", "quorvaneviewer_"};
    QSettings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Quorvane Viewer"))
        .setValue(QStringLiteral("language"), QStringLiteral("quorvaneviewer_es"));
    QCOMPARE(quorvane::setupProgram(*qApp, id), QStringLiteral("quorvaneviewer_es"));
    // Spanish is the source language: no English fallback, which would replace its texts.
    const auto files = quorvane::translationFiles(id, QStringLiteral("quorvaneviewer_es"));
    QVERIFY(files[1].candidates.empty());
    QCOMPARE(files[0].candidates.at(0).first, QStringLiteral("qt_es"));
    QCOMPARE(files[2].candidates.at(0).first, QStringLiteral("quorvaneviewer_es"));
}

void TestProgramSetup::machineSettingsArePrivate()
{
    {
        auto s = quorvane::machineSettings();
        s->setValue(QStringLiteral("f"), 640.0f);
    }
    auto s = quorvane::machineSettings();
    QCOMPARE(s->value(QStringLiteral("f")).toFloat(), 640.0f);
    struct stat st
    {};
    QCOMPARE(::stat(QFileInfo(s->fileName()).absolutePath().toLocal8Bit().constData(), &st), 0);
    QCOMPARE(st.st_mode & 0077, 0u); // nobody else may enter the folder
}

int main(int argc, char* argv[])
{
    qputenv("LC_ALL", "zh_CN.UTF-8");
    qputenv("LANG", "zh_CN.UTF-8");
    QApplication app(argc, argv);
    TestProgramSetup t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_programsetup.moc"
