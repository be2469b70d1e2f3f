// The window's export, sharing and information commands: each restarts the frame loop on every way
// out; the labels information after an association and from "Etiquetas..."; the sharing information
// before the export dialog; the about dialog and its analytics switch; the processing display; the
// pictures the dialogs name.
#include "FrameLoop.h"
#include "AuthorTestUtil.h"
#include "DialogAnswers.h"
#include "GoogleAnalyticsManager.h"
#include "MarcaPushButton.h"
#include "PlatformPaths.h"
#include "Quorvane.h"
#include "Resources.h"
#include "aboutDlg.h"
#include "etiquetasInfoDlg.h"
#include "procesandoWidget.h"
#include "shareInfoDlg.h"
#include "ui_Quorvane.h"
#include "ui_aboutDlg.h"
#include "ui_etiquetasInfoDlg.h"
#include "ui_procesandoWidget.h"
#include "ui_shareInfoDlg.h"

#include <QtTest>

#include <QCheckBox>
#include <QSettings>
#include <QTextBrowser>

using namespace quorvane;

namespace {

// Each call builds a new QSettings object on the same user-scope store ("Quorvane" / "Quorvane
// Author"). A value written through one object is read back through the next, so the tests use it
// to preset the flags a window reads when it is built.
QSettings userSettings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Quorvane Author"));
}

} // namespace

class TestAuthorDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void commandsRestartTheFrameLoop_data();
    void commandsRestartTheFrameLoop();
    void labelsInfoAfterAssociation();
    void aboutDialog();
    void processingDisplay();
    void picturesTheDialogsName();

private:
    // The picture model's files are made under this temporary directory once per run, and the
    // directory goes when the test object is destroyed.
    QTemporaryDir m_dir;
    // This is shared with the recording hooks installed in initTestCase. Its pages list collects
    // the export page names that reach it, and init and the command test clear it.
    std::shared_ptr<testutil::RecordingHooks::Log> m_log;
    // The path of the picture model that every drop in these tests uses.
    QString m_picture;
};

void TestAuthorDialogs::initTestCase()
{
    // The resources are registered before any dialog or check loads a ":/Quorvane" picture.
    initResources();
    m_log = testutil::RecordingHooks::install();
    // With both variables unset there is no service and no analytics collector. aboutDialog relies
    // on this for its first, disabled checkbox.
    qunsetenv("QUORVANE_SERVICE_URL");
    qunsetenv("QUORVANE_ANALYTICS_URL");
    // A yellow model named "foto" is built under "lib". An empty path means it failed, hence the
    // check that follows.
    m_picture = testutil::pictureModel(m_dir.filePath(QStringLiteral("lib")), QStringLiteral("foto"), Qt::yellow);
    QVERIFY(!m_picture.isEmpty());
}

void TestAuthorDialogs::init()
{
    // Removing the key lets the sharing flag fall back to its default. Switching the labels flag
    // off keeps drops in other tests from bringing up the labels dialog, which would add an extra
    // title to the recorded answers.
    QSettings s = userSettings();
    s.remove(QStringLiteral("shareInfoDialogShowAgain"));
    s.setValue(QStringLiteral("EtiquetasDialogShowAgain"), false);
    m_log->pages.clear();
}

void TestAuthorDialogs::commandsRestartTheFrameLoop_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("picture");       // a picture on marker 5
    QTest::addColumn<bool>("shareInfo");     // "shareInfoDialogShowAgain"
    QTest::addColumn<QStringList>("titles"); // every dialog is closed as it comes
    QTest::addColumn<QString>("page");
    const QStringList viewer{QStringLiteral("Exportar a viewer...")};
    // Each case appears twice, with the frame loop running and stopped. The tag's last word is the
    // only thing the test reads at run time to learn which state applies.
    for (const bool running : {true, false}) {
        const char* r = running ? "running" : "stopped";
        QTest::addRow("export, %s", r) << "actionExportar_escena" << true << true << viewer << "exportarEscena";
        QTest::addRow("mobile, %s", r) << "actionExportar_para_movil" << false << true
                                       << QStringList{QStringLiteral("Exportar a viewer para móviles...")}
                                       << "exportarEscenaMovil";
        // With the picture on marker 5, the mobile export shows "Error" instead of its dialog and
        // reaches no page. The test below checks that the model is named in that message.
        QTest::addRow("mobile refused, %s", r)
            << "actionExportar_para_movil" << true << true << QStringList{QStringLiteral("Error")} << "";
        // When the sharing information is shown and closed, nothing further opens. When the flag
        // is off (the next row), the export dialog comes straight away.
        QTest::addRow("share, information closed, %s", r)
            << "actionCompartir_escena" << false << true << QStringList{QStringLiteral("Compartir...")} << "";
        QTest::addRow("share, straight to export, %s", r)
            << "actionCompartir_escena" << false << false << viewer << "exportarEscena";
        QTest::addRow("about, %s", r) << "actionAcerca_de_Quorvane" << false << true
                                      << QStringList{QStringLiteral("Acerca de Quorvane Author")} << "";
        QTest::addRow("labels, %s", r) << "actionEtiquetas" << false << true << QStringList{QStringLiteral("Etiquetas")}
                                       << "";
    }
}

void TestAuthorDialogs::commandsRestartTheFrameLoop()
{
    QFETCH(QString, command);
    QFETCH(bool, picture);
    QFETCH(bool, shareInfo);
    QFETCH(QStringList, titles);
    QFETCH(QString, page);
    // For example, "about, stopped" ends with "stopped", so running is false.
    const bool running = QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("running"));
    // This is set before the window is built, so the window and the sharing command find it.
    userSettings().setValue(QStringLiteral("shareInfoDialogShowAgain"), shareInfo);
    Quorvane w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (picture)
        QVERIFY(testutil::dropModel(w.markerButton(5), m_picture));
    // Pending events from the drop are handled before the timer is set and the page log is
    // cleared.
    QApplication::processEvents();
    if (running)
        w.frameLoop().timer()->start(33);
    else
        w.frameLoop().timer()->stop();
    // Only the pages reached by the command itself should be compared.
    m_log->pages.clear();

    auto* action = w.findChild<QAction*>(command);
    QVERIFY(action && action->isEnabled());
    // The flag starts true and is ANDed with "timer inactive" at every dialog. One dialog shown
    // while the loop runs leaves it false for good.
    bool paused = true;
    DialogAnswers answers({}, false);
    answers.onDialog = [&](QDialog*) { paused = paused && !w.frameLoop().timer()->isActive(); };
    // By the time trigger returns, all the command's dialogs have come and gone, so the checks
    // below see the final state.
    action->trigger();

    QCOMPARE(answers.titles, titles);
    QVERIFY(paused);
    // The loop ends as it started: restarted when it was running, still stopped otherwise.
    QCOMPARE(w.frameLoop().timer()->isActive(), running);
    if (running)
        QCOMPARE(w.frameLoop().timer()->interval(), 33);
    // Each case expects either exactly one page or none.
    QCOMPARE(m_log->pages, page.isEmpty() ? QStringList() : QStringList{page});
    // Only the refused mobile export shows "Error". Its text must begin with the fixed explanation
    // and end with a newline, a space and marker 5's model file.
    if (titles == QStringList{QStringLiteral("Error")}) {
        QVERIFY(answers.texts.value(0).startsWith(
            QStringLiteral("Por ahora únicamente funcionan en móvil los modelos 3D importados de tipo OBJ.\n\nLos "
                           "siguientes modelos de la escena NO son válidos:\n")));
        QVERIFY(answers.texts.value(0).endsWith(QStringLiteral("\n ") + w.markerButton(5)->modelFile()));
    }
    // No override cursor may be left behind, whichever way the command ended.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // The content the markers show is still there after an export.
    if (picture)
        QVERIFY(QFileInfo::exists(w.markerButton(5)->mainFile()));
    w.borrarMarcaTodas();
}

void TestAuthorDialogs::labelsInfoAfterAssociation()
{
    // The flag is switched on so that the first association offers the labels information.
    userSettings().setValue(QStringLiteral("EtiquetasDialogShowAgain"), true);
    Quorvane w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    bool shownChecked = false;
    DialogAnswers answers;
    // The callback records whether "Volver a mostrar" was ticked when the dialog appeared, then
    // flips it.
    answers.onDialog = [&](QDialog* d) {
        auto* box = d->findChild<QCheckBox*>(QStringLiteral("checkBox_showAgain"));
        shownChecked = box && box->isChecked();
        if (box)
            box->setChecked(!box->isChecked()); // the user flips "Volver a mostrar"
    };
    // Offered after the association, once the drop is over.
    QVERIFY(testutil::dropModel(w.markerButton(2), m_picture));
    // The dialog comes only after the drop has finished, so the count is polled rather than read
    // at once.
    QTRY_COMPARE(answers.dialogs, 1);
    QCOMPARE(answers.titles, QStringList{QStringLiteral("Etiquetas")});
    QVERIFY(shownChecked);
    // The box was flipped from ticked to unticked, and that choice is stored as false.
    QCOMPARE(userSettings().value(QStringLiteral("EtiquetasDialogShowAgain")).toBool(), false);
    // Switched off: the next association offers nothing.
    QVERIFY(testutil::dropModel(w.markerButton(4), m_picture));
    // A 300 ms wait gives a late dialog the chance to appear; the count must stay at 1.
    QTest::qWait(300);
    QCOMPARE(answers.dialogs, 1);
    // "Etiquetas..." shows it all the same, with the box as it was left; ticked again, it is on again.
    w.form()->actionEtiquetas->trigger();
    QCOMPARE(answers.dialogs, 2);
    QVERIFY(!shownChecked);
    QCOMPARE(userSettings().value(QStringLiteral("EtiquetasDialogShowAgain")).toBool(), true);
    w.borrarMarcaTodas();
}

void TestAuthorDialogs::aboutDialog()
{
    {
        // The analytics URL is still unset here, so the checkbox is disabled and unticked.
        aboutDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Acerca de Quorvane Author"));
        QVERIFY(dialog.form()->textBrowser->toHtml().contains(QStringLiteral(":/Quorvane/Resources/about_es.png")));
        const QString notes = dialog.form()->textBrowser_2->toPlainText();
        for (const QString& part :
             {QStringLiteral("Quorvane Author"), QStringLiteral("Qt"), QString::fromLatin1(qVersion()),
              QStringLiteral("OpenSceneGraph"), QStringLiteral("OpenCV"), QStringLiteral("Apache 2.0"),
              QStringLiteral("assimp"), QStringLiteral("BSD 3-Clause"), QStringLiteral("lib3ds"),
              QStringLiteral("zlib"), QStringLiteral("SIL Open Font License")})
            QVERIFY2(notes.contains(part), qPrintable(part));
        // No collector: nothing to switch.
        QVERIFY(!dialog.form()->checkBox_analytics->isEnabled());
        QVERIFY(!dialog.form()->checkBox_analytics->isChecked());
    }
    // Setting a URL makes a collector available to dialogs built from now on.
    qputenv("QUORVANE_ANALYTICS_URL", "http://127.0.0.1:9");
    // The manager is a singleton, so its state carries from one dialog to the next.
    GoogleAnalyticsManager& analytics = GoogleAnalyticsManager::instance();
    {
        aboutDlg dialog;
        QCheckBox* box = dialog.form()->checkBox_analytics;
        QVERIFY(box->isEnabled());
        // Ticked on first showing. A click turns the manager off and stores false under
        // "analytics/enabled" in the machine settings.
        QVERIFY(box->isChecked());
        box->click();
        QVERIFY(!analytics.isEnabled());
        QCOMPARE(machineSettings()->value(QStringLiteral("analytics/enabled")).toBool(), false);
    }
    {
        // A new dialog reads the stored choice as unticked, and clicking turns analytics back on.
        aboutDlg dialog;
        QVERIFY(!dialog.form()->checkBox_analytics->isChecked());
        dialog.form()->checkBox_analytics->click();
        QVERIFY(analytics.isEnabled());
    }
    // The URL is unset so that later tests again have no collector.
    qunsetenv("QUORVANE_ANALYTICS_URL");
}

void TestAuthorDialogs::processingDisplay()
{
    procesandoWidget display;
    // The defaults are the upload title and the note about how long it may take.
    QCOMPARE(display.text(), QStringLiteral("Subiendo escena"));
    QCOMPARE(display.subtext(), QStringLiteral("Este proceso puede tardar varios minutos dependiendo del tamaño de "
                                               "la escena y de la velocidad de su conexión"));
    const QString shown = display.form()->elTexto->text();
    // The label holds rich text at 16pt in orange.
    QVERIFY(shown.contains(QStringLiteral("font-size:16pt")) && shown.contains(QStringLiteral("#ff5500")));
    display.setText(QStringLiteral("Título <1>"));
    display.setSubtext(QStringLiteral("Más abajo"));
    // Markup in the title is escaped, so "<1>" shows as entities rather than as a tag.
    QVERIFY(display.form()->elTexto->text().contains(QStringLiteral("Título &lt;1&gt;")));
    QVERIFY(display.form()->elTexto->text().contains(QStringLiteral("Más abajo")));
    QCOMPARE(display.form()->widget->minimumSize(), QSize(101, 101));
    QCOMPARE(display.form()->widget->maximumSize(), QSize(101, 101));
    const qreal before = display.angle();
    // Each step turns the spin by 18 degrees.
    display.siguiente();
    QCOMPARE(display.angle(), before + 18.0);
    // The spin runs by itself and draws the radar picture.
    display.show();
    QVERIFY(QTest::qWaitForWindowExposed(&display));
    // Once shown, the spin advances by itself, so the angle moves past the single manual step.
    QTRY_VERIFY(display.angle() != before + 18.0);
    const QImage radar = display.form()->widget->grab().toImage();
    QCOMPARE(radar.size(), QSize(101, 101));
    // Pixel (50, 50) is the centre of the 101×101 picture.
    const QColor centre = radar.pixelColor(50, 50);
    QVERIFY2(centre.red() > 200 && centre.blue() < 120, qPrintable(centre.name())); // the orange hub
    // How far the upload has come; once all is sent, the bar says that the answer is awaited.
    display.setProgress(250, 1000);
    QCOMPARE(display.form()->progressBar->value(), 250);
    // When everything is sent, a maximum of 0 turns the bar into a busy indicator while the answer
    // is awaited.
    display.setProgress(1000, 1000);
    QCOMPARE(display.form()->progressBar->maximum(), 0);
    QSignalSpy cancelled(&display, &procesandoWidget::cancelClicked);
    // One click emits cancelClicked exactly once and leaves cancelRequested set.
    display.form()->pushButton_cancelar->click();
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(display.cancelRequested());
}

void TestAuthorDialogs::picturesTheDialogsName()
{
    // Every resource path that the dialogs use must load as a non-null image.
    for (const char* name :
         {":/Quorvane/Resources/redessociales/juntos2.png", ":/Quorvane/radar.png", ":/Quorvane/Resources/about_es.png",
          ":/Quorvane/Resources/logos quorvane/logo-color-50_.png", ":/Quorvane/QuorvaneShare.png",
          ":/Quorvane/logotex.png"})
        QVERIFY2(!QImage(QString::fromUtf8(name)).isNull(), name);
    shareInfoDlg share;
    QCOMPARE(share.windowTitle(), QStringLiteral("Compartir..."));
    QVERIFY(!share.form()->label_picture->pixmap().isNull());
    QCOMPARE(share.form()->checkBox_mostrar->text(), QStringLiteral("Volver a mostrar"));
    QCOMPARE(share.form()->pushButton_continuar->text(), QStringLiteral("Continuar"));
    share.show();
    QVERIFY(QTest::qWaitForWindowExposed(&share));
    const QLabel* text = share.form()->label_text;
    // The label's height is at least its height for its width, so the wrapped sharing text fits
    // without being clipped.
    QVERIFY2(text->height() >= text->heightForWidth(text->width()), "the sharing text is cut off");
    // The labels dialog has a logo and read-only text that mentions "doble clic".
    etiquetasInfoDlg labels;
    QVERIFY(!labels.form()->label_logo->pixmap().isNull());
    QVERIFY(labels.form()->textBrowser->toPlainText().contains(QStringLiteral("doble clic")));
    QVERIFY(labels.form()->textBrowser->isReadOnly());
}

QTEST_MAIN(TestAuthorDialogs)
#include "tst_author_dialogs.moc"
