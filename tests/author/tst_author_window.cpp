// The main window of Quorvane Author: its first start, its menus and the order of its commands,
// hiding the panels and full screen around the frame loop, the language and manual commands, the
// offer of a new version, and the usage pages of a run.
#include "ActiveWindow.h"
#include "FrameLoop.h"
#include "AuthorTestUtil.h"
#include "DialogAnswers.h"
#include "OpenedUrls.h"
#include "PlatformPaths.h"
#include "Quorvane.h"
#include "Resources.h"
#include "TestFiles.h"
#include "ViewerWidget.h"
#include "ui_Quorvane.h"

#include <QtTest>

#include <QMenuBar>
#include <QMetaMethod>
#include <QSettings>

using namespace quorvane;

namespace {

// Builds a window at a fixed size and waits until it is exposed and then active. Both failures
// only warn, so a test that needs key events fails later at its own checks. The unique_ptr owns
// the window, and dropping it runs the window's shut-down, which the first test relies on for the
// written settings and the "finish" page.
std::unique_ptr<Quorvane> shownWindow()
{
    auto w = std::make_unique<Quorvane>();
    w->resize(1180, 760);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        qWarning("window not exposed");
    // Shortcuts reach the active window; on a loaded machine the X server may take more than one request.
    if (!testutil::makeActive(w.get()))
        qWarning("window not active");
    return w;
}

QSettings userSettings()
{
    // Each call opens a fresh QSettings on the same user-scope store. A value written through one
    // handle is seen by the next, and a sync before the next window starts makes it reach storage.
    return QSettings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Quorvane Author"));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase. That order
// lets firstStartAndItsSettings see a home with no settings and no library folder.
class TestAuthorWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstStartAndItsSettings(); // first: the test's home starts without settings
    void menusInTheirOrder();
    void commandsInTheirOrder();
    void hidingThePanelsTwice();
    void fullScreenAndBack();
    void languageBoxes_data();
    void languageBoxes();
    void manualOfTheLanguage_data();
    void manualOfTheLanguage();
    void newVersionOffer();

private:
    // Filled by the hooks that initTestCase installs, and never reset between tests. The page list
    // and the single version check in the first test hold only because no window was made before
    // it.
    std::shared_ptr<testutil::RecordingHooks::Log> m_log;
};

void TestAuthorWindow::initTestCase()
{
    initResources();
    testutil::skipLabelsInfo();
    // Installed once for the whole run, so every window made by every test reports to the same
    // log.
    m_log = testutil::RecordingHooks::install();
}

// Two window lifetimes in separate scopes. The first checks the defaults and what its destruction
// writes. The second seeds the stores with other values and checks that a new window reads them
// back.
void TestAuthorWindow::firstStartAndItsSettings()
{
    // The folder must not exist yet, so that the first window can be seen creating it.
    const QString library = documentsDirectory() + QStringLiteral("/Mis modelos Quorvane");
    QVERIFY(!QFileInfo::exists(library));
    QVERIFY(!userSettings().contains(QStringLiteral("importDir")));
    {
        auto w = shownWindow();
        QVERIFY(QFileInfo(library).isDir());
        // canonicalPath is empty for a folder that does not exist, which is why the folder's
        // existence is checked first. It also resolves links, so the comparison holds where the
        // documents folder is reached through one.
        QCOMPARE(w->importDirectory(), QDir(library).canonicalPath());
        QCOMPARE(w->scanDirectories(), QStringList{QCoreApplication::applicationDirPath() + QStringLiteral("/models")});
        QCOMPARE(w->focal(), 500.0f);
        // The "start" page and the single version check are logged while the window is being
        // built, before the test does anything.
        QCOMPARE(m_log->pages, QStringList{QStringLiteral("start")});
        QCOMPARE(m_log->versionChecks, 1);
        // No busy cursor may be left behind by start-up.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The tracker's second look is on at first; switching it off reaches the view and is remembered.
        QVERIFY(w->form()->actionDeteccion_mejorada->isChecked() && w->viewWidget()->trackerFallback());
        w->form()->actionDeteccion_mejorada->trigger();
        QVERIFY(!w->viewWidget()->trackerFallback());
    }
    // Leaving the scope destroyed the window, and its shut-down appended "finish" after "start".
    QCOMPARE(m_log->pages, (QStringList{QStringLiteral("start"), QStringLiteral("finish")}));
    // Written at shut-down, and read at the next start.
    QSettings settings = userSettings();
    QCOMPARE(settings.value(QStringLiteral("importDir")).toString(), QDir(library).canonicalPath());
    QCOMPARE(settings.value(QStringLiteral("scanDirs")).toStringList(),
             QStringList{QCoreApplication::applicationDirPath() + QStringLiteral("/models")});
    // The focal value lives in the machine settings under "f", not in the user store, so it is
    // written and checked there.
    QCOMPARE(machineSettings()->value(QStringLiteral("f")).toFloat(), 500.0f);
    settings.setValue(QStringLiteral("scanDirs"), QStringList{QStringLiteral("/uno"), QStringLiteral("/dos")});
    settings.setValue(QStringLiteral("importDir"), QStringLiteral("/tres"));
    // Flushes the seeded values to storage before the next window reads them.
    settings.sync();
    machineSettings()->setValue(QStringLiteral("f"), 640.0f);
    {
        auto w = shownWindow();
        QCOMPARE(w->scanDirectories(), (QStringList{QStringLiteral("/uno"), QStringLiteral("/dos")}));
        QCOMPARE(w->importDirectory(), QStringLiteral("/tres"));
        QCOMPARE(w->focal(), 640.0f);
        // The tracker choice switched off in the first window is still off after the restart, both
        // on the action and in the view.
        QVERIFY(!w->form()->actionDeteccion_mejorada->isChecked() && !w->viewWidget()->trackerFallback());
        // Sets the directories again before the window closes, so the made-up /uno, /dos and /tres
        // are not what its shut-down writes.
        w->setLibraryDirectories({}, QDir(library).canonicalPath());
    }
}

// Each menu's actions are turned into names and compared to the expected list. For example,
// menuFichero's sixth entry reads "menu:menuExportar" because that action carries a submenu, and
// separators read as "-".
void TestAuthorWindow::menusInTheirOrder()
{
    auto w = shownWindow();
    struct Entry
    {
        const char* menu;
        QStringList items; // action object names, "-" a separator, "menu:" a submenu
    };
    const std::vector<Entry> expected = {
        {"menuFichero",
         {"actionNueva_escena", "actionCargar_escena", "menu:menuRecientes", "actionGuardar_escena",
          "actionGuardar_escena_como", "menu:menuExportar", "-", "actionBiblioteca_de_modelos", "actionImportar_modelo",
          "-", "actionSalir"}},
        {"menuExportar", {"actionExportar_escena", "actionExportar_para_movil"}},
        {"menuEditar", {"actionDeshacer", "actionRehacer"}},
        {"menuVer", {"actionOcultar_paneles", "actionPantalla_completa", "-", "actionGuardar_imagen"}},
        {"menuIdioma", {"actionEspanol", "actionIngles", "actionChino"}},
        {"menuSobre", {"actionEtiquetas", "actionAcerca_de_Quorvane", "-", "actionManual_de_referencia"}},
    };
    for (const Entry& e : expected) {
        // findChild searches the whole tree, so submenus such as menuExportar are found the same
        // way as top-level menus.
        auto* menu = w->findChild<QMenu*>(QString::fromLatin1(e.menu));
        QVERIFY2(menu, e.menu);
        QStringList items;
        for (QAction* a : menu->actions())
            items << (a->isSeparator() ? QStringLiteral("-")
                      : a->menu()      ? QStringLiteral("menu:") + a->menu()->objectName()
                                       : a->objectName());
        QCOMPARE(items, e.items);
    }
    // The menu bar is checked by visible text. Only the first entry ("Fichero") and the last
    // ("Ayuda") are pinned, and the others are only required to be present, so menus may be added
    // between them.
    QStringList bar;
    for (QAction* a : w->menuBar()->actions())
        bar << a->text();
    QCOMPARE(bar.mid(0, 1), QStringList{QStringLiteral("Fichero")});
    QVERIFY(bar.contains(QStringLiteral("Cámara")) && bar.contains(QStringLiteral("Ver")) &&
            bar.contains(QStringLiteral("Idioma")) && bar.last() == QStringLiteral("Ayuda"));
    auto* ui = w->form();
    QCOMPARE(ui->actionOcultar_paneles->shortcut(), QKeySequence(QStringLiteral("Alt+H")));
    // The shortcuts every desktop editor has.
    QCOMPARE(ui->actionNueva_escena->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(ui->actionCargar_escena->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(ui->actionGuardar_escena->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(ui->actionGuardar_escena_como->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    auto* undo = w->findChild<QAction*>(QStringLiteral("actionDeshacer"));
    auto* redo = w->findChild<QAction*>(QStringLiteral("actionRehacer"));
    QVERIFY(undo && redo);
    QCOMPARE(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                                     QKeySequence(QStringLiteral("Ctrl+Y"))}));
    QCOMPARE(ui->actionPantalla_completa->shortcut(), QKeySequence(QStringLiteral("Alt+Return")));
    // Also checks that actionInvertir starts out checked.
    QVERIFY(ui->actionOcultar_paneles->isCheckable() && ui->actionInvertir->isChecked());
    QCOMPARE(ui->actionBiblioteca_de_modelos->toolTip(), QStringLiteral("Gestionar la biblioteca de modelos"));
    QCOMPARE(ui->actionImportar_modelo->toolTip(), QStringLiteral("Importar modelo a la biblioteca"));
    // The mark shows once the scene changes.
    QCOMPARE(w->windowTitle(), QStringLiteral("Quorvane Author[*]"));
    QVERIFY(!w->isWindowModified());
}

// Checks the window's reflective method table, not its behaviour, so the order of declarations is
// kept stable.
void TestAuthorWindow::commandsInTheirOrder()
{
    // A reflective call numbers the window's own signal and slots in this order.
    const QStringList expected = {"NuevaVersionDisponible()",
                                  "updateDistanciaFocal(int)",
                                  "borrarMarcaSeleccionada()",
                                  "borrarMarcaTodas()",
                                  "borrarMarcaIndice(int)",
                                  "photoTrackingButtonClicked()",
                                  "videoTrackingButtonClicked()",
                                  "InvertirCamaraToggle(bool)",
                                  "camaraSeleccionarSLOT()",
                                  "newFrame()",
                                  "nuevaAsociacionMarcaModeloSLOT(MarcaPushButton*)",
                                  "updateControlesMarcaSeleccionada()",
                                  "escalaModelo(int)",
                                  "escalaModelo(double)",
                                  "rotaModelo1(int)",
                                  "rotaModelo2(int)",
                                  "rotaModelo3(int)",
                                  "posicionModelo1_up()",
                                  "posicionModelo1_down()",
                                  "posicionModelo1_front()",
                                  "posicionModelo1_back()",
                                  "posicionModelo1_left()",
                                  "posicionModelo1_right()",
                                  "resetPosicion()",
                                  "autoTrasladarModeloSeleccionado()",
                                  "resetEscala()",
                                  "autoEscalarModeloSeleccionado()",
                                  "resetRotacion()",
                                  "guardarEscenaSLOT()",
                                  "cargarEscena()",
                                  "exportarEscena()",
                                  "exportarEscenaMovil()",
                                  "about()",
                                  "bibliotecaDeModelos()",
                                  "importarModelo()",
                                  "eliminarModelo()",
                                  "imprimirMarcaSeleccionada()",
                                  "ocultarPaneles(bool)",
                                  "goFullscreen()",
                                  "salirAplicacion()",
                                  "onCompartirEscena()",
                                  "idiomaEspanol()",
                                  "idiomaIngles()",
                                  "idiomaChino()",
                                  "onManualDeReferencia()",
                                  "onAnimacionPlay()",
                                  "onAnimacionStop()",
                                  "onNuevaVersionDisponible()",
                                  "onMostrarEtiquetasInfoDlg()"};
    const QMetaObject& mo = Quorvane::staticMetaObject;
    QStringList actual;
    // methodOffset skips every method inherited from QMainWindow and its bases, so index 0 is the
    // first one Quorvane itself declares.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i)
        actual << QString::fromLatin1(mo.method(i).methodSignature());
    // Later commands may follow; these come first, in this order.
    QCOMPARE(actual.mid(0, expected.size()), expected);
}

// Runs twice, once with the frame timer ticking every 33 ms and once with it stopped. Hiding and
// showing the panels must leave the timer exactly as it found it.
void TestAuthorWindow::hidingThePanelsTwice()
{
    auto w = shownWindow();
    auto* ui = w->form();
    for (bool running : {true, false}) {
        if (running)
            w->frameLoop().timer()->start(33);
        else
            w->frameLoop().timer()->stop();
        // The shortcut is delivered only to the active window, which is why shownWindow waits for
        // activation.
        QTest::keySequence(w.get(), QKeySequence(QStringLiteral("Alt+H")));
        QVERIFY(!ui->frame1->isVisible() && !ui->frame2->isVisible());
        QVERIFY(ui->actionOcultar_paneles->isChecked());
        QCOMPARE(w->frameLoop().timer()->isActive(), running);
        QTest::keySequence(w.get(), QKeySequence(QStringLiteral("Alt+H")));
        QVERIFY(ui->frame1->isVisible() && ui->frame2->isVisible());
        QCOMPARE(w->frameLoop().timer()->isActive(), running);
    }
}

void TestAuthorWindow::fullScreenAndBack()
{
    auto w = shownWindow();
    w->frameLoop().timer()->start(33);
    QTest::keySequence(w.get(), QKeySequence(QStringLiteral("Alt+Return")));
    // Polls because the window system switches to full screen asynchronously.
    QTRY_VERIFY(w->isFullScreen());
    QVERIFY(w->frameLoop().timer()->isActive());
    // Leaves full screen through the action rather than the shortcut, so both paths to the same
    // command are exercised, with the timer still running.
    w->form()->actionPantalla_completa->trigger();
    QTRY_VERIFY(!w->isFullScreen());
    QVERIFY(w->frameLoop().timer()->isActive());
}

void TestAuthorWindow::languageBoxes_data()
{
    // Columns are the action's object name, the value it must store under "language", and the
    // title and text of the one box it must show.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("Español") << "actionEspanol"
                             << "quorvane_es"
                             << "Idioma"
                             << "Idioma cambiado a español.\nReinicie la aplicación para hacer efectivo el cambio.";
    QTest::newRow("English") << "actionIngles"
                             << "quorvane_en"
                             << "Language"
                             << "Language changed to English.\nRestart the application to apply changes.";
    QTest::newRow("中文") << "actionChino"
                          << "quorvane_zh"
                          << "Language"
                          << "Language changed to Chinese.\nRestart the application to apply changes.";
}

void TestAuthorWindow::languageBoxes()
{
    QFETCH(QString, action);
    QFETCH(QString, value);
    QFETCH(QString, title);
    QFETCH(QString, text);
    auto w = shownWindow();
    // A value that no row stores, so a match after the trigger can only come from the action.
    userSettings().setValue(QStringLiteral("language"), QStringLiteral("quorvane_xx"));
    // Lives only for this test function; its titles and texts are what the comparisons below read.
    DialogAnswers catcher;
    w->findChild<QAction*>(action)->trigger();
    QCOMPARE(catcher.titles, QStringList{title});
    QCOMPARE(catcher.texts, QStringList{text});
    QCOMPARE(userSettings().value(QStringLiteral("language")).toString(), value);
}

void TestAuthorWindow::manualOfTheLanguage_data()
{
    // Rows cover the cases: "quorvane_zh" falls back to the English manual, "quorvane_ES" maps to
    // the Spanish one (so the match ignores case), and a missing key also gives English.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("manual");
    QTest::newRow("Spanish") << "quorvane_es"
                             << "manual_es.pdf";
    QTest::newRow("English") << "quorvane_en"
                             << "manual_en.pdf";
    QTest::newRow("Chinese opens the English one") << "quorvane_zh"
                                                   << "manual_en.pdf";
    QTest::newRow("upper case") << "quorvane_ES"
                                << "manual_es.pdf";
    QTest::newRow("nothing set") << QString() << "manual_en.pdf";
}

void TestAuthorWindow::manualOfTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, manual);
    // The manual is looked for next to the executable, under the name that the row's language
    // selects.
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + manual;
    // Created before the window, so URLs opened by the window from then on are recorded.
    testutil::OpenedUrls opened;
    auto w = shownWindow();
    QSettings settings = userSettings();
    // An empty row means the key is removed, not stored as an empty string.
    if (language.isEmpty())
        settings.remove(QStringLiteral("language"));
    else
        settings.setValue(QStringLiteral("language"), language);
    // Flushes the change so the running window reads the same language.
    settings.sync();

    // Not there: nothing opens and nothing is said.
    DialogAnswers catcher;
    w->form()->actionManual_de_referencia->trigger();
    QVERIFY(opened.urls.isEmpty());
    QCOMPARE(catcher.dialogs, 0);

    // The file holds only a PDF header line. It is removed right after the trigger so it does not
    // remain for the next row.
    QVERIFY(testutil::writeFile(path, "%PDF-1.4\n"));
    w->form()->actionManual_de_referencia->trigger();
    QFile::remove(path);
    // Exactly one URL, opened by the second trigger, as a local file URL.
    QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
}

// The first window is offered the new version and refuses, and must stay open with nothing opened.
// A second window accepts, and must close and open the download page.
void TestAuthorWindow::newVersionOffer()
{
    testutil::OpenedUrls opened;
    {
        auto w = shownWindow();
        // The window has handed its new-version callback to the hooks while it was being built.
        QVERIFY(m_log->newVersion);
        DialogAnswers no({QMessageBox::No});
        m_log->newVersion(); // from the check's thread, queued to the window
        // Polls because the call reaches the window queued, not at once.
        QTRY_COMPARE(no.dialogs, 1);
        QCOMPARE(no.titles, QStringList{QStringLiteral("Nueva versión")});
        QCOMPARE(no.texts, QStringList{QStringLiteral("Existe una nueva versión de Quorvane Author, ¿quieres ir a la "
                                                      "página a descargarla? Se cerrará Quorvane Author.")});
        QVERIFY(w->isVisible());
        QVERIFY(opened.urls.isEmpty());
    }
    // Made after the refused window's scope ended, so the hooks now hold this window's callback.
    auto w = shownWindow();
    DialogAnswers yes({QMessageBox::Yes});
    m_log->newVersion();
    QTRY_VERIFY(!w->isVisible());
    // Accepting opens exactly this address, and the wait above shows the window closed after it.
    QCOMPARE(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://downloads.invalid/quorvane"))});
}

// QtWidgets is included, so this creates a QApplication, which the widget tests need, and runs the
// slots in order.
QTEST_MAIN(TestAuthorWindow)
#include "tst_author_window.moc"
