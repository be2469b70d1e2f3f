// Quorvane Viewer under a real window manager (openbox on an X server of the test's own): a warning at
// start, while the start-up dialog stays on top of every other window, stands above that dialog, so the
// user can read it and close it.
#include <QtTest>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// A command's standard output on the test's display.
QString on(const QString& display, const QString& program, const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

struct Window
{
    QString id;
    QString name;
    bool above = false;
};

// The managed windows, bottom of the stack first.
QList<Window> stacking(const QString& display)
{
    QList<Window> windows;
    const QString list =
        on(display, tool("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    const QRegularExpression idPattern(QStringLiteral("0x[0-9a-f]+"));
    for (auto it = idPattern.globalMatch(list.section(QLatin1Char('#'), 1)); it.hasNext();) {
        Window w;
        w.id = it.next().captured();
        const QString props =
            on(display, tool("xprop"),
               {QStringLiteral("-id"), w.id, QStringLiteral("WM_NAME"), QStringLiteral("_NET_WM_STATE")});
        w.name = props.section(QLatin1Char('"'), 1, 1);
        w.above = props.contains(QLatin1String("_NET_WM_STATE_ABOVE"));
        windows << w;
    }
    return windows;
}

} // namespace

class TestViewerWindowManager : public QObject
{
    Q_OBJECT
private slots:
    void warningAtStartStandsAboveTheStartupDialog();
};

void TestViewerWindowManager::warningAtStartStandsAboveTheStartupDialog()
{
    for (const char* needed : {"Xvfb", "openbox", "xprop", "xdotool"}) {
        if (tool(needed).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(needed))));
    }
    // A display of the test's own, so its window manager manages no other test's windows.
    int number = 140;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
           QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
        ++number;
    const QString display = QStringLiteral(":%1").arg(number);
    QProcess server;
    server.start(tool("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24"),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(server.waitForStarted());
    // The server answers once it is up (its socket may come first).
    QTRY_VERIFY_WITH_TIMEOUT(
        on(display, tool("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
            .contains(QLatin1String("_NET_SUPPORTING_WM_CHECK")),
        20000);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    QTemporaryDir home;
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QProcess wm;
    wm.setProcessEnvironment(env);
    const auto managed = [&] {
        // A window manager that gave up on a busy server is started again.
        if (wm.state() == QProcess::NotRunning) {
            wm.start(tool("openbox"), {});
            wm.waitForStarted();
        }
        return on(display, tool("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
            .contains(QLatin1String("window id"));
    };
    QTRY_VERIFY_WITH_TIMEOUT(managed(), 30000);

    // A first start (the start-up dialog shows) with a scene that is not there.
    env.insert(QStringLiteral("localappdata"), home.filePath(QStringLiteral("local")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("es"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("es_ES.UTF-8"));
    env.remove(QStringLiteral("QUORVANE_CAMERA"));
    QProcess viewer;
    viewer.setProcessEnvironment(env);
    viewer.start(QStringLiteral(QUORVANE_VIEWER), {home.filePath(QStringLiteral("no-esta.qvx2"))});
    QVERIFY(viewer.waitForStarted());

    // Each warning (the scene, then the camera this machine lacks) is managed above the dialog that stays on
    // top, and the user closes it with the keyboard.
    bool above = false;
    const auto warningShown = [&]() -> QString {
        const QList<Window> windows = stacking(display);
        int dialog = -1, warning = -1;
        for (int i = 0; i < windows.size(); ++i) {
            if (windows[i].name == QLatin1String("Error"))
                warning = i;
            else if (windows[i].above)
                dialog = i;
        }
        above = warning > dialog && dialog >= 0;
        return warning >= 0 ? windows[warning].id : QString();
    };
    // A busy machine may take a moment to stack a new window: a warning left beneath stays there.
    QString warning;
    QTRY_VERIFY_WITH_TIMEOUT(!(warning = warningShown()).isEmpty() && above, 20000);
    for (int shown = 0; shown < 3 && !warning.isEmpty(); ++shown) {
        on(display, tool("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), warning});
        on(display, tool("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        const QString closed = warning;
        QTRY_VERIFY_WITH_TIMEOUT(warningShown() != closed, 10000);
        QTest::qWait(1500); // a next warning may follow
        warning = warningShown();
        if (!warning.isEmpty())
            QTRY_VERIFY2_WITH_TIMEOUT((warning = warningShown(), above), "a warning beneath the start-up dialog",
                                      10000);
    }
    QVERIFY2(warning.isEmpty(), "warnings keep coming");
    QCOMPARE(viewer.state(), QProcess::Running);

    viewer.kill();
    viewer.waitForFinished();
    wm.kill();
    wm.waitForFinished();
    server.kill();
    server.waitForFinished();
}

QTEST_GUILESS_MAIN(TestViewerWindowManager)
#include "tst_viewer_wm.moc"
