// The real programs started as a user starts them, from a folder other than theirs: each comes up in the
// language of its "language" setting, or, without one, of the locale (LANG, LC_ALL), and writes that
// language back. Which language a program speaks is read off the title of a dialog opened with the
// display's keyboard or pointer: Quorvane Author's "Cargar escena..." (second item of the first menu) and
// Quorvane Viewer's camera chooser (the start-up dialog's "Ajusta la cámara").
#include <QtTest>

#include <QProcess>
#include <QSettings>

namespace {

struct Run
{
    int code = -1;
    QString out;
};

Run xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(20000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()).trimmed()};
}

QString windowNames()
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("."),
                    QStringLiteral("getwindowname"), QStringLiteral("%@")})
        .out;
}

// Whether a window named `name` comes up within `ms`. The names are compared as text: xdotool's own name
// search matches bytes, which misses names that are not ASCII.
bool waitForWindow(const QString& name, int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        if (windowNames().split(QLatin1Char('\n')).contains(name))
            return true;
        QThread::msleep(200);
    } while (t.elapsed() < ms);
    return false;
}

} // namespace

class TestL10nStart : public QObject
{
    Q_OBJECT
private slots:
    void startsInItsLanguage_data();
    void startsInItsLanguage();
};

void TestL10nStart::startsInItsLanguage_data()
{
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<QString>("setting"); // empty: no setting, the locale decides
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language"); // the value in force, written back
    QTest::addColumn<QString>("title");    // the dialog's title in that language
    struct Language
    {
        const char* code;
        const char* locale;
        const char* otherLocale; // a locale the setting wins over
        const char* authorTitle;
        const char* viewerTitle;
    };
    const Language languages[] = {{"es", "es_ES.UTF-8", "zh_CN.UTF-8", "Cargar Escena", "Selección"},
                                  {"en", "en_US.UTF-8", "es_ES.UTF-8", "Open Scene", "Choose"},
                                  {"zh", "zh_CN.UTF-8", "en_US.UTF-8", "打开场景", "选择"}};
    for (bool viewer : {false, true}) {
        const QString prefix = viewer ? QStringLiteral("quorvaneviewer_") : QStringLiteral("quorvane_");
        for (const Language& l : languages) {
            const QString language = prefix + QLatin1String(l.code);
            const QString title = QString::fromUtf8(viewer ? l.viewerTitle : l.authorTitle);
            const char* program = viewer ? "viewer" : "author";
            QTest::addRow("%s %s from the setting", program, l.code)
                << viewer << language << QString::fromLatin1(l.otherLocale) << language << title;
            QTest::addRow("%s %s from the locale", program, l.code)
                << viewer << QString() << QString::fromLatin1(l.locale) << language << title;
        }
    }
}

void TestL10nStart::startsInItsLanguage()
{
    QFETCH(bool, viewer);
    QFETCH(QString, setting);
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QFETCH(QString, title);
    const QString application = viewer ? QStringLiteral("Quorvane Viewer") : QStringLiteral("Quorvane Author");
    {
        QSettings settings(QSettings::UserScope, QStringLiteral("Quorvane"), application);
        settings.clear(); // the viewer's start-up dialog shows, no language unless the row gives one
        if (!setting.isEmpty())
            settings.setValue(QStringLiteral("language"), setting);
    }

    QTemporaryDir elsewhere; // the user's folder, not the program's
    QProcess program;
    program.setWorkingDirectory(elsewhere.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LANG"), locale);
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("QUORVANE_CAMERA"), QStringLiteral(CAMERA_PICTURE));
    program.setProcessEnvironment(env);
    program.setProgram(viewer ? QStringLiteral(VIEWER_PROGRAM) : QStringLiteral(AUTHOR_PROGRAM));
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start();
    QVERIFY(program.waitForStarted());
    auto stop = qScopeGuard([&] {
        program.kill();
        program.waitForFinished(10000);
    });

    QVERIFY2(waitForWindow(application, 60000), qPrintable(windowNames()));
    QThread::msleep(2500); // the window settles (the viewer opens its scene and camera)
    if (viewer) {
        // The start-up dialog stands in the middle of the screen; its camera button 1 px left of the
        // middle, 99 px below.
        const QStringList size = xdotool({QStringLiteral("getdisplaygeometry")}).out.split(QLatin1Char(' '));
        QCOMPARE(size.size(), 2);
        const int x = size[0].toInt() / 2 - 1;
        const int y = size[1].toInt() / 2 + 99;
        QCOMPARE(xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
                          QStringLiteral("1")})
                     .code,
                 0);
    } else {
        // The pointer over the window (at the top left of a display without a window manager), then Alt
        // to the menu bar, down into the first menu, past "Nueva escena", Return on "Cargar escena...".
        QCOMPARE(xdotool({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("300")}).code, 0);
        for (const char* key : {"alt", "Down", "Down", "Return"}) {
            QCOMPARE(xdotool({QStringLiteral("key"), QString::fromLatin1(key)}).code, 0);
            QThread::msleep(400);
        }
    }
    QVERIFY2(waitForWindow(title, 20000),
             qPrintable(QStringLiteral("no window \"%1\"; there are:\n").arg(title) + windowNames()));

    QSettings settings(QSettings::UserScope, QStringLiteral("Quorvane"), application);
    QCOMPARE(settings.value(QStringLiteral("language")).toString(), language);
}

QTEST_GUILESS_MAIN(TestL10nStart)
#include "tst_l10n_start.moc"
