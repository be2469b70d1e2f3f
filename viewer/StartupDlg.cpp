/*
 * A frameless, always-on-top start-up panel over the viewer window. It keeps in the viewer
 * settings whether to appear at start, centres itself on the primary screen, and shows only its
 * loading label until enableUI brings up its controls. Its print-markers and camera buttons run
 * commands on the window set by setMainWindow.
 */
#include "StartupDlg.h"

#include "ui_StartupDlg.h"

#include "ArialFont.h"
#include "PlatformPaths.h"
#include "QuorvaneViewer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

// The dialog's pictures are compiled into this library, which the linker would otherwise leave out.
static void initViewerResources()
{
    Q_INIT_RESOURCE(viewer);
}

namespace {

const char kShowKey[] = "MostrarDialogoInicio";

} // namespace

StartupDlg::StartupDlg(QWidget* parent) : QWidget(parent), ui(new Ui::StartupDlg)
{
    initViewerResources();
    quorvane::registerArialFont();
    ui->setupUi(this);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The form closes the dialog ("Empezar", Esc); the rest goes to this class.
    connect(ui->checkBox_showOnStartup, &QCheckBox::toggled, this, &StartupDlg::mostrarAlInicio);
    connect(ui->pushButton_printMarkers, &QPushButton::clicked, this, &StartupDlg::onPrintMarkersClicked);
    connect(ui->pushButton_selectCamera, &QPushButton::clicked, this, &StartupDlg::onSelectCameraClicked);

    // Hidden until enableUI, which also hides label_loading.
    ui->checkBox_showOnStartup->hide();
    ui->label_f14Help->hide();
    ui->pushButton_continue->hide();

    const bool show = showOnStartup();
    {
        const QSignalBlocker quiet(ui->checkBox_showOnStartup); // reading is not a change
        ui->checkBox_showOnStartup->setChecked(show);
    }
    // A stored false only hides the panel here; showStartupDialog still shows it again on F1.
    if (!show)
        hide();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QPoint centre = screen->geometry().center();
        // Centred once from the form's size, e.g. a 400-wide panel on a screen centred at x 960
        // starts at 960 - 200 = 760.
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    }
}

StartupDlg::~StartupDlg()
{
    delete ui;
}

bool StartupDlg::showOnStartup()
{
    return quorvane::viewerSettings()->value(QLatin1String(kShowKey), true).toBool();
}

void StartupDlg::mostrarAlInicio(bool mostrar)
{
    auto settings = quorvane::viewerSettings();
    settings->setValue(QLatin1String(kShowKey), mostrar);
    settings->sync(); // the choice holds even if the program is stopped right after
}

void StartupDlg::enableUI()
{
    ui->checkBox_showOnStartup->show();
    ui->pushButton_continue->show();
    ui->label_f14Help->show();
    ui->label_loading->hide();
    repaint();
}

void StartupDlg::onPrintMarkersClicked()
{
    runOutOfTheWay(&QuorvaneViewer::printSceneMarkersSLOT);
}

void StartupDlg::onSelectCameraClicked()
{
    runOutOfTheWay(&QuorvaneViewer::camaraSeleccionarSLOT);
}

void StartupDlg::runOutOfTheWay(void (QuorvaneViewer::*command)())
{
    // With no main window set the buttons do nothing. The panel is hidden while the command runs,
    // so this stay-on-top window does not cover the camera chooser or the marker sheet, then shown
    // again.
    if (!mainWindow)
        return;
    hide();
    (mainWindow->*command)();
    show();
}
