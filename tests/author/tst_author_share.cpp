// Sharing from Quorvane Author against the project's own share server, started by the test on a free
// loopback port: logging in, "Compartir" without a login, the whole round trip from the window's
// button to the scene's page under the scene's own name, the 50 MB limit, the online state following
// the service, the server's reasons, cancelling an upload from its display, and the version check at
// start.
#include "FrameLoop.h"
#include "ArchiveBytes.h"
#include "AuthorTestUtil.h"
#include "DialogAnswers.h"
#include "OnlineServiceHooks.h"
#include "ModelTestUtil.h"
#include "OpenedUrls.h"
#include "PlatformPaths.h"
#include "Quorvane.h"
#include "QuorvaneDotCom.h"
#include "RawListener.h"
#include "Resources.h"
#include "SceneExport.h"
#include "ShareServerProcess.h"
#include "TestFiles.h"
#include "VersionCheck.h"
#include "exportarEscenaDlg.h"
#include "MarcaPushButton.h"
#include "procesandoWidget.h"
#include "ui_Quorvane.h"
#include "ui_exportarEscenaDlg.h"
#include "ui_procesandoWidget.h"

#include <QtTest>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QTcpServer>

using namespace quorvane;

namespace {

// Opens the user-scope settings for organization "Quorvane" and application "Quorvane Author". The
// tests clear exportScene keys here and read the remembered session back from here.
QSettings userSettings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Quorvane Author"));
}

// Fetches a URL synchronously and waits up to 60 s. On a timeout or any network error it returns
// an empty array, so a comparison with expected bytes fails instead of hanging.
QByteArray download(const QUrl& url)
{
    QNetworkAccessManager manager;
    // The reply is declared after the manager, so it is deleted first when the function returns.
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    if (!done.wait(60000) || reply->error() != QNetworkReply::NoError)
        return {};
    return reply->readAll();
}

// Every dialog or window made afterwards talks to this address. A test switches the service by
// calling this before it builds a dialog, and init() points it back at the shared server.
void setService(const QUrl& url)
{
    qputenv("QUORVANE_SERVICE_URL", url.toString().toUtf8());
}

// A loopback port that nothing listens on.
QUrl deadService()
{
    // Listening on port 0 makes the system pick a free loopback port. Closing at once leaves
    // nobody on it, so connections there get no reply.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

// Counts the *.scene files in the server's data directory. Callers take it before and after a
// share to prove whether an upload was stored.
int storedScenes(const ShareServerProcess& server)
{
    return int(
        QDir(server.dataDir() + QStringLiteral("/scenes")).entryList({QStringLiteral("*.scene")}, QDir::Files).size());
}

QStringList shareFiles()
{
    // Lists files named shareMe_* in the local QuorvaneTemp data directory. A refused share is
    // expected to leave none here.
    return localDataDirectory(QStringLiteral("QuorvaneTemp")).entryList({QStringLiteral("shareMe_*")}, QDir::Files);
}

// Logs in through the dialog's own controls.
void logIn(exportarEscenaDlg* dialog, const QString& user, const QString& password)
{
    // Callers check sessionActive() right after this returns, so the login is expected to be
    // finished when the click returns.
    dialog->form()->lineEdit_user->setText(user);
    dialog->form()->lineEdit_password->setText(password);
    dialog->form()->pushButton_connect->click();
}

} // namespace

// QtTest runs initTestCase once, init before every test function, and each test once per row of
// its _data function.
class TestAuthorShare : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void shareWithoutLoginIsRefused();
    void loginStates_data();
    void loginStates();
    void roundTripFromTheWindow();
    void typedNameOfAnUnsavedScene();
    void onlineStateFollowsTheService();
    void serverReasonsShown_data();
    void serverReasonsShown();
    void sizeLimit();
    void cancelFromTheDisplay();
    void versionCheckAtStart_data();
    void versionCheckAtStart();

private:
    // One share server for the whole run. Its user must be added before it starts.
    ShareServerProcess m_server;
    // Holds the picture-model library and the saved scene files.
    QTemporaryDir m_dir;
    // Records the pages reported through the recording hooks. versionCheckAtStart replaces the
    // hooks, so it installs them again at its end.
    std::shared_ptr<testutil::RecordingHooks::Log> m_log;
};

void TestAuthorShare::initTestCase()
{
    initResources();
    testutil::skipLabelsInfo();
    m_log = testutil::RecordingHooks::install();
    // The password holds spaces, "&" and a non-ASCII letter, so the form encoding is exercised.
    // loginStates sends it and expects it to match as typed.
    QVERIFY(m_server.addUser(QStringLiteral("ana"), "la clave & más"));
    QVERIFY(m_server.start());
}

void TestAuthorShare::init()
{
    // Resets the service address that a previous row may have pointed elsewhere.
    setService(m_server.url());
    QSettings s = userSettings();
    // Removing the whole exportScene group forgets the last user and session state from earlier
    // tests.
    s.remove(QStringLiteral("exportScene"));
    // roundTripFromTheWindow sets this back to false for its own check of the logo.
    s.setValue(QStringLiteral("exportScene/noLogo"), true);
}

void TestAuthorShare::shareWithoutLoginIsRefused()
{
    // Precondition: this test runs first, before any login has stored a token.
    QVERIFY(QuorvaneDotCom::instance().token().isEmpty());
    exportarEscenaDlg dialog(testutil::emptyViewerSceneData(), nullptr);
    dialog.show();
    // Created before the click, because it collects the titles and texts of the message boxes
    // shown while it lives.
    DialogAnswers answers;
    dialog.form()->pushButton_compartir->click();
    QCOMPARE(answers.titles, QStringList{QStringLiteral("Error")});
    QVERIFY2(answers.texts.value(0).contains(QStringLiteral("\"Conectar\"")), qPrintable(answers.texts.value(0)));
    // The error names the configured service with its port, so the user can see which server
    // refused.
    QVERIFY(answers.texts.value(0).contains(QStringLiteral("127.0.0.1:%1").arg(m_server.port())));
    QVERIFY(shareFiles().isEmpty());
    QCOMPARE(storedScenes(m_server), 0);
    QVERIFY(dialog.isVisible());
}

void TestAuthorShare::loginStates_data()
{
    // A row with an empty warning is the one expected to log in.
    QTest::addColumn<QString>("service"); // "server" or "dead"
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("warning");
    QTest::newRow("wrong password") << "server"
                                    << "la clave" << QStringLiteral("Usuario o contraseña no válidos\n");
    QTest::newRow("no reply") << "dead"
                              << "la clave & más"
                              << QStringLiteral("No se obtuvo respuesta del servicio de autenticación.\nAsegurese "
                                                "de tener conexión a internet e inténtelo de nuevo\n");
    // "&" and "=" go as typed.
    QTest::newRow("right") << "server"
                           << "la clave & más" << QString();
}

void TestAuthorShare::loginStates()
{
    QFETCH(QString, service);
    QFETCH(QString, password);
    QFETCH(QString, warning);
    // Only for this row; init() restores the server address for the next.
    if (service == QLatin1String("dead"))
        setService(deadService());
    const bool online = warning.isEmpty();
    {
        exportarEscenaMovilDlg dialog(testutil::emptyMobileArchive(), nullptr);
        dialog.show();
        QVERIFY(dialog.form()->label_4->isVisible());
        {
            // "Recuperar contraseña" opens the service's page in the browser.
            testutil::OpenedUrls opened;
            // Takes the text between the first pair of double quotes. For example, <a
            // href="X">Recuperar</a> splits into <a href=, X, >Recuperar</a>, and section 1 is X.
            const QString href = dialog.form()->label_4->text().section(QLatin1Char('"'), 1, 1);
            // Emitting the signal stands in for clicking the link.
            emit dialog.form()->label_4->linkActivated(href);
            QCOMPARE(opened.urls.size(), 1);
            QCOMPARE(opened.urls.value(0).path(), QStringLiteral("/"));
            QCOMPARE(opened.urls.value(0).query(), QStringLiteral("q=es/user/password"));
            // In the "no reply" row this is the dead port, so the page follows the configured
            // service rather than a fixed address.
            QCOMPARE(opened.urls.value(0).port(), QUrl(qEnvironmentVariable("QUORVANE_SERVICE_URL")).port());
        }
        DialogAnswers answers;
        logIn(&dialog, QStringLiteral("ana"), password);
        // Exactly one message with the row's warning, or none at all for the right password.
        QCOMPARE(answers.texts, warning.isEmpty() ? QStringList() : QStringList{warning});
        QCOMPARE(dialog.sessionActive(), online);
        QCOMPARE(dialog.form()->label_user_connected->text(),
                 online ? QStringLiteral("ana está online.") : QStringLiteral("Ningún usuario conectado."));
        QCOMPARE(dialog.form()->label_user_connected->styleSheet(),
                 online ? QStringLiteral("color: rgb(0, 127, 0);") : QStringLiteral("color: rgb(127, 0, 0);"));
        QVERIFY(dialog.isEnabled());
        // No busy cursor is left set after either outcome.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
    QCOMPARE(userSettings().value(QStringLiteral("exportScene/lastSessionActive")).toBool(), online);
    // Remembered by the next dialog, of either kind.
    exportarEscenaDlg next(testutil::emptyViewerSceneData(), nullptr);
    QCOMPARE(next.sessionActive(), online);
    if (online)
        QCOMPARE(next.form()->lineEdit_user->text(), QStringLiteral("ana"));
}

void TestAuthorShare::roundTripFromTheWindow()
{
    // Builds a model file in the library. An empty path means it could not be built.
    const QString model =
        testutil::pictureModel(m_dir.filePath(QStringLiteral("lib")), QStringLiteral("cartel"), QColor(30, 140, 220));
    QVERIFY(!model.isEmpty());
    // The logo goes into this share, and the share info dialog shows again, so it is the first
    // dialog answered.
    userSettings().setValue(QStringLiteral("exportScene/noLogo"), false);
    userSettings().remove(QStringLiteral("shareInfoDialogShowAgain"));
    testutil::OpenedUrls opened;
    Quorvane w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(testutil::dropModel(w.markerButton(3), model));
    // The name has a space and "ñ". The page must show it, while the uploaded file keeps a
    // shareMe_ name.
    QVERIFY(w.saveSceneFile(m_dir.filePath(QStringLiteral("Sistema solar ñ.qvs2"))));
    w.frameLoop().timer()->start(33);
    // Only pages reported during this share are counted.
    m_log->pages.clear();

    DialogAnswers answers;
    QString exported;
    // Runs for every dialog shown. It logs in and shares from inside the export dialog while that
    // dialog is still open.
    answers.onDialog = [&](QDialog* d) {
        auto* dialog = qobject_cast<exportarEscenaDlg*>(d);
        if (!dialog)
            return; // "Compartir...": "Continuar"
        logIn(dialog, QStringLiteral("ana"), QStringLiteral("la clave & más"));
        dialog->form()->pushButton_compartir->click();
        // Read while the dialog still exists.
        exported = dialog->lastShareFile();
    };
    w.form()->pushButton_compartir->click();

    // The info dialog comes first, then the export dialog, and no message box appears.
    QCOMPARE(answers.titles, (QStringList{QStringLiteral("Compartir..."), QStringLiteral("Exportar a viewer...")}));
    QCOMPARE(answers.texts, QStringList());
    QCOMPARE(opened.urls.size(), 1);
    const QUrl page = opened.urls.value(0);
    QVERIFY2(page.toString().startsWith(m_server.url().toString() + QStringLiteral("/s/")),
             qPrintable(page.toString()));
    // Exactly one page is reported for the whole share.
    QCOMPARE(m_log->pages, QStringList{QStringLiteral("exportarEscena")});
    QVERIFY(w.frameLoop().timer()->isActive());
    QCOMPARE(w.frameLoop().timer()->interval(), 33);
    QVERIFY(w.isEnabled());

    // What arrived is byte for byte what was written, and it is the scene with its model.
    // The file on disk keeps its safe name; the page names the scene as it was saved.
    QVERIFY(exported.endsWith(QStringLiteral("/shareMe_0000.qvx2")));
    const QByteArray sent = testutil::readFile(exported);
    QVERIFY(sent.size() > 1000);
    // The page's /download address returns exactly the bytes of the local file.
    QCOMPARE(download(QUrl(page.toString() + QStringLiteral("/download"))), sent);
    const QString shown = QString::fromUtf8(download(page));
    QVERIFY2(shown.contains(QStringLiteral("Sistema solar ñ.qvx2")), qPrintable(shown));
    QVERIFY(!shown.contains(QStringLiteral("shareMe_")));
    ViewerArchiveContents contents;
    QCOMPARE(parseViewerArchive(sent, true, &contents), ArchiveParseStatus::Ok);
    QCOMPARE(markersWithModels(contents), QList<int>{3});
    QCOMPARE(contents.models[3], testutil::readFile(model));
    QCOMPARE(contents.logoPng, buildLogoPng({true, QString()}));
    w.borrarMarcaTodas();
}

void TestAuthorShare::typedNameOfAnUnsavedScene()
{
    testutil::OpenedUrls opened;
    exportarEscenaDlg dialog(testutil::emptyViewerSceneData(), nullptr);
    dialog.show();
    // An unsaved scene offers "Escena" as its name.
    QCOMPARE(dialog.form()->lineEdit_sceneName->text(), QStringLiteral("Escena"));
    logIn(&dialog, QStringLiteral("ana"), QStringLiteral("la clave & más"));
    dialog.form()->lineEdit_sceneName->setText(QStringLiteral("Clase de física \"3ºB\""));
    DialogAnswers answers;
    dialog.form()->pushButton_compartir->click();
    QCOMPARE(answers.texts, QStringList());
    QCOMPARE(opened.urls.size(), 1);
    const QString shown = QString::fromUtf8(download(opened.urls.value(0)));
    // The double quotes of the typed name come back as underscores, so "3ºB" shows as _3ºB_, plus
    // the .qvx2 suffix.
    QVERIFY2(shown.contains(QStringLiteral("Clase de física _3ºB_.qvx2")), qPrintable(shown));
}

// "ana está online." only while the configured service knows the login: not for another address,
// and no more once the service has said the session is gone.
void TestAuthorShare::onlineStateFollowsTheService()
{
    // Online means both the text and the green colour.
    auto shownOnline = [](exportarEscenaDlg& d) {
        return d.form()->label_user_connected->text() == QStringLiteral("ana está online.") &&
               d.form()->label_user_connected->styleSheet() == QStringLiteral("color: rgb(0, 127, 0);");
    };
    {
        exportarEscenaDlg dialog(testutil::emptyViewerSceneData(), nullptr);
        dialog.show();
        logIn(&dialog, QStringLiteral("ana"), QStringLiteral("la clave & más"));
        // Logged in against the shared server.
        QVERIFY(shownOnline(dialog));
    }
    setService(deadService());
    {
        exportarEscenaMovilDlg dialog(testutil::emptyMobileArchive(), nullptr);
        dialog.show();
        // The stored login belongs to another address, so this service shows nobody connected.
        QVERIFY(!dialog.sessionActive());
        QCOMPARE(dialog.form()->label_user_connected->text(), QStringLiteral("Ningún usuario conectado."));
    }
    setService(m_server.url());
    exportarEscenaDlg dialog(testutil::emptyViewerSceneData(), nullptr);
    dialog.show();
    // Back on the server that knows the login, the new dialog shows it online without logging in
    // again.
    QVERIFY(shownOnline(dialog));

    // The server no longer knows the session (its token changed by hand): the upload says so and the
    // dialog, and the next one, show nobody connected.
    machineSettings()->setValue(QStringLiteral("dotcom/token"), QByteArray(64, 'f'));
    const int before = storedScenes(m_server);
    DialogAnswers answers;
    dialog.form()->pushButton_compartir->click();
    // The refused token gives exactly this one message, and the labels turn to nobody connected in
    // red.
    QCOMPARE(answers.texts, QStringList{QStringLiteral("La sesión no es válida o ha caducado: vuelva a conectar.")});
    QCOMPARE(dialog.form()->label_user_connected->text(), QStringLiteral("Ningún usuario conectado."));
    QCOMPARE(dialog.form()->label_user_connected->styleSheet(), QStringLiteral("color: rgb(127, 0, 0);"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(storedScenes(m_server), before);
    exportarEscenaDlg next(testutil::emptyViewerSceneData(), nullptr);
    // The lost session is also forgotten by the next dialog.
    QVERIFY(!next.sessionActive());
}

void TestAuthorShare::serverReasonsShown_data()
{
    // Each row gives the upload's status line, extra headers and body, and the text the user must
    // be told.
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("told");
    // The 413 text comes from the body's <message> element.
    QTest::newRow("413 by the headers")
        << QByteArray("413 Payload Too Large") << QByteArray("Content-Type: text/xml\r\n")
        << QByteArray("<response status=\"FAIL\"><message>La escena ocupa 12,0 KB; este servidor admite escenas de "
                      "hasta 1,0 KB.</message></response>")
        << QStringLiteral("La escena ocupa 12,0 KB; este servidor admite escenas de hasta 1,0 KB.");
    // The message uses the Retry-After value, so 5 becomes "dentro de 5 segundos". The English
    // body is not what is shown.
    QTest::newRow("503") << QByteArray("503 Service Unavailable")
                         << QByteArray("Content-Type: text/plain\r\nRetry-After: 5\r\n")
                         << QByteArray("The server is busy. Try again in a few seconds.\n")
                         << QStringLiteral("El servidor está ocupado: vuelva a intentarlo dentro de 5 segundos.");
}

void TestAuthorShare::serverReasonsShown()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, headers);
    QFETCH(QByteArray, body);
    QFETCH(QString, told);
    RawListener listener;
    // The first reply answers the login with success, and the row's reply answers the upload.
    listener.replyWith("<response status=\"OK\"><id>t</id></response>");
    listener.thenReplyWith(status, headers, body, true);
    setService(listener.url());
    exportarEscenaDlg dialog(testutil::emptyViewerSceneData(), nullptr);
    dialog.show();
    // Any password works here, since the listener answers the login with success.
    logIn(&dialog, QStringLiteral("ana"), QStringLiteral("x"));
    QVERIFY(dialog.sessionActive());
    DialogAnswers answers;
    dialog.form()->pushButton_compartir->click();
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY2(answers.texts.value(0).contains(told), qPrintable(answers.texts.value(0)));
    // Unlike an invalid token, a server refusal keeps the session.
    QVERIFY(dialog.sessionActive());
    QVERIFY(dialog.isVisible());
}

void TestAuthorShare::sizeLimit()
{
    // A real scene of exactly the limit: one marker's model record padded to fill it.
    const QByteArray logo = buildLogoPng(LogoChoice());
    // fixed is every byte that does not depend on the padding: the magic, the default logo, and
    // the archive around an empty model. Padding the model by the rest makes the written file
    // exactly kMaxShareBytes. For example, with fixed = 3000 the pad is kMaxShareBytes − 3000.
    const qsizetype fixed =
        kViewerArchiveMagicSize + logo.size() + testutil::viewerArchiveOf({testutil::paddedModel(0)}).size();
    const QByteArray data = testutil::viewerArchiveOf({testutil::paddedModel(int(kMaxShareBytes - fixed))});
    testutil::OpenedUrls opened;
    const int before = storedScenes(m_server);
    // Exactly at the limit must pass, and one byte over must be refused.
    for (const int extra : {0, 1}) {
        // The extra bytes are appended to the end of the data.
        exportarEscenaDlg dialog(data + QByteArray(extra, 'q'), nullptr);
        dialog.show();
        QVERIFY(dialog.form()->checkBox_blankLogo->isChecked());
        DialogAnswers answers;
        logIn(&dialog, QStringLiteral("ana"), QStringLiteral("la clave & más"));
        QVERIFY(dialog.sessionActive());
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.form()->pushButton_compartir->click();
        const QByteArray written = testutil::readFile(dialog.lastShareFile());
        // The written file is the limit plus the extra bytes, so the limit applies to what is
        // actually written.
        QCOMPARE(qint64(written.size()), kMaxShareBytes + extra);
        if (extra == 0) {
            QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join(QLatin1Char('\n'))));
            QCOMPARE(accepted.count(), 1);
            QCOMPARE(opened.urls.size(), 1);
            QCOMPARE(download(QUrl(opened.urls.value(0).toString() + QStringLiteral("/download"))), written);
        } else {
            // The size shown is rounded, so one byte over still reads "50 MB".
            QCOMPARE(answers.texts,
                     QStringList{QStringLiteral("Ha excedido el tamaño máximo de escena (max 50 MB).\n\nLa escena "
                                                "ocupa 50 MB.\n\nReduzca el tamaño de la escena y vuelva a "
                                                "intentarlo.")});
            QCOMPARE(accepted.count(), 0);
            QVERIFY(dialog.isVisible());
            // The refused share opens no page; only the first one remains.
            QCOMPARE(opened.urls.size(), 1);
        }
    }
    // Of the two attempts, only the one at the limit reached the server.
    QCOMPARE(storedScenes(m_server) - before, 1);
}

void TestAuthorShare::cancelFromTheDisplay()
{
    // A service that lets the user in, then takes the upload and never answers.
    RawListener silent;
    // The login gets its answer, then the upload connection is taken and left waiting.
    silent.replyWith("<response status=\"OK\"><id>t</id></response>");
    silent.thenNeverReply();
    setService(silent.url());
    exportarEscenaDlg dialog(testutil::emptyViewerSceneData(), nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog, 20000));
    logIn(&dialog, QStringLiteral("ana"), QStringLiteral("la clave & más"));
    QVERIFY(dialog.sessionActive());
    silent.clear();

    // What the watcher saw, kept for the checks after the share ends.
    struct Seen
    {
        bool displayed = false, dialogDisabled = false, displayUsable = false;
        QString text;
        qreal firstAngle = -1, laterAngle = -1;
    } seen;
    // Polled from a timer, because the share runs in its own event loop and the test cannot act
    // between steps.
    QTimer watcher;
    watcher.setInterval(50);
    connect(&watcher, &QTimer::timeout, this, [&] {
        procesandoWidget* display = nullptr;
        // Finds a visible busy display among the top-level widgets.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<procesandoWidget*>(top); p && p->isVisible())
                display = p;
        if (!display)
            return;
        // The first sighting records the state and returns, so a later angle can be compared with
        // this one.
        if (!seen.displayed) {
            seen.displayed = true;
            seen.dialogDisabled = !dialog.isEnabled();
            seen.displayUsable = display->isEnabled() && display->form()->pushButton_cancelar->isEnabled();
            seen.text = display->text();
            seen.firstAngle = display->angle();
            return;
        }
        // Waits until the upload has reached the listener, either as a request or as a second
        // connection.
        if (silent.requests().isEmpty() && silent.connections() < 2) // the first was the login
            return;
        // A different angle later on shows the display kept animating while it waited.
        seen.laterAngle = display->angle();
        watcher.stop();
        QTest::mouseClick(display->form()->pushButton_cancelar, Qt::LeftButton);
    });
    watcher.start();
    DialogAnswers answers;
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    // Queued so the click runs inside the wait below, not here before the watcher can act.
    QTimer::singleShot(0, dialog.form()->pushButton_compartir, &QPushButton::click);
    // The watcher stops only once it has pressed cancel.
    QTRY_VERIFY_WITH_TIMEOUT(!watcher.isActive(), 30000);
    QTRY_VERIFY(dialog.isEnabled());

    QVERIFY(seen.displayed);
    QVERIFY(seen.dialogDisabled);
    QVERIFY(seen.displayUsable);
    QCOMPARE(seen.text, QStringLiteral("Subiendo escena"));
    QVERIFY(seen.laterAngle != seen.firstAngle);
    // Cancelled by the user: nothing to report, the dialog stays for another try.
    QCOMPARE(answers.dialogs, 0);
    QCOMPARE(accepted.count(), 0);
    QVERIFY(dialog.isVisible());
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<procesandoWidget*>(top) || !top->isVisible());
}

void TestAuthorShare::versionCheckAtStart_data()
{
    // The release the server reports, and the answer given to the new-version prompt. NoButton is
    // for the row where no prompt is expected.
    QTest::addColumn<int>("release");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("4, no") << 4 << QMessageBox::No;
    QTest::newRow("4, yes") << 4 << QMessageBox::Yes;
    QTest::newRow("3") << 3 << QMessageBox::NoButton;
}

void TestAuthorShare::versionCheckAtStart()
{
    QFETCH(int, release);
    QFETCH(QMessageBox::StandardButton, answer);
    // A separate server for this test, reporting the given release.
    ShareServerProcess server;
    QVERIFY(server.start({QStringLiteral("--release"), QString::number(release)}));
    setService(server.url());
    setOnlineHooks(std::make_unique<OnlineServiceHooks>());
    testutil::OpenedUrls opened;
    // Answers the prompt with the row's button.
    DialogAnswers answers({answer});
    {
        Quorvane w;
        w.show();
        auto* check = w.findChild<VersionCheck*>();
        QVERIFY(check);
        QSignalSpy finished(check, &VersionCheck::finished);
        QVERIFY(finished.wait(20000));
        // The first argument of finished is the release the server reported.
        QCOMPARE(finished.value(0).value(0).toInt(), release);
        // Whether a prompt is expected depends on the program's own release constant, not on the
        // row.
        if (release > VersionCheck::kOwnRelease) {
            QTRY_COMPARE(answers.dialogs, 1);
            QCOMPARE(answers.titles, QStringList{QStringLiteral("Nueva versión")});
        } else {
            // Gives a late prompt time to appear before asserting there was none.
            QTest::qWait(300);
            QCOMPARE(answers.dialogs, 0);
        }
        // Answering Yes closes the window; otherwise it stays open.
        QTRY_COMPARE(w.isVisible(), answer != QMessageBox::Yes);
    }
    // Only Yes opens the server's /download page.
    QCOMPARE(opened.urls,
             answer == QMessageBox::Yes ? QList<QUrl>{server.url(QStringLiteral("/download"))} : QList<QUrl>());
    m_log = testutil::RecordingHooks::install();
}

QTEST_MAIN(TestAuthorShare)
#include "tst_author_share.moc"
