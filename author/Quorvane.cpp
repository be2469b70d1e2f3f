/*
 * The main window: it builds the interface, reads the user and machine settings, connects the
 * actions and panels, and creates the viewer, the frame loop that feeds it and the marker board
 * with its display. Tracking runs either on one picture or on a camera, both through the frame
 * loop, and the camera button's checked state is kept in step with the loop's mode. Dialogs opened
 * while the view runs go through paused, which hands the work to the frame loop. On close the
 * settings are written back and the parts are deleted in a fixed order.
 */
#include "Quorvane.h"

#include "ui_Quorvane.h"

#include "ImportRules.h"
#include "FileDialogs.h"
#include "LibraryScanner.h"
#include "MarkerBoard.h"
#include "MarcaPushButton.h"
#include "OnlineHooks.h"
#include "PlatformPaths.h"
#include "ProgramSetup.h"
#include "FrameLoop.h"
#include "PictureFile.h"
#include "ViewPicture.h"
#include "ViewerWidget.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QResizeEvent>
#include <QSettings>
#include <QTimer>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

// Parented to the active window, so the box lands over whatever dialog is on top.
void Quorvane::warn(const QString& text)
{
    QMessageBox::warning(QApplication::activeWindow(), tr("Error"), text, QMessageBox::Ok);
}

Quorvane::Quorvane(QWidget* parent, Qt::WindowFlags flags, const QStringList& arguments)
    : QMainWindow(parent, flags), ui(new Ui::QuorvaneClass)
{
    ui->setupUi(this);
    // The wait cursor covers the whole construction and is restored at its end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A filter on the whole application reaches every file dialog, including those of
    // QFileDialog's static calls; it is parented to the window.
    qApp->installEventFilter(new quorvane::FileDialogSizer(this));

    // Hidden, yet still set from the stored focal length below.
    ui->spinBox_distanciaFocal->hide();
    setWindowTitle(tr("Quorvane Author"));

    settings = quorvane::authorSettings();
    machineSettings = quorvane::machineSettings();

    // A first start imports into the user's documents (made on the way) and scans the models that come
    // with the program. The default folder is made only when there is no setting.
    importDir = quorvane::importDirectory();
    // The default list is used only when there is no setting; the destructor saves the list back.
    scanDirs =
        settings->value(QStringLiteral("scanDirs"), QStringList{quorvane::programDataPath(QStringLiteral("models"))})
            .toStringList();
    // The focal length is kept per machine, 500 when unset.
    focalLength = machineSettings->value(QStringLiteral("f"), 500.0f).toFloat();
    ui->spinBox_distanciaFocal->setValue(static_cast<int>(focalLength));

    setupMarkerPanel();

    connect(ui->btn_photocam, &QPushButton::clicked, this, &Quorvane::photoTrackingButtonClicked);
    connect(ui->btn_webcam, &QPushButton::clicked, this, &Quorvane::videoTrackingButtonClicked);
    connect(ui->actionCargar_escena, &QAction::triggered, this, &Quorvane::cargarEscena);
    connect(ui->actionGuardar_escena, &QAction::triggered, this, &Quorvane::guardarEscenaActual);
    connect(ui->actionExportar_escena, &QAction::triggered, this, &Quorvane::exportarEscena);
    connect(ui->actionExportar_para_movil, &QAction::triggered, this, &Quorvane::exportarEscenaMovil);
    connect(ui->actionBiblioteca_de_modelos, &QAction::triggered, this, &Quorvane::bibliotecaDeModelos);
    connect(ui->actionImportar_modelo, &QAction::triggered, this, &Quorvane::importarModelo);
    connect(ui->actionSalir, &QAction::triggered, this, &Quorvane::salirAplicacion);
    connect(ui->actionCamara_seleccionar, &QAction::triggered, this, &Quorvane::camaraSeleccionarSLOT);
    connect(ui->actionOcultar_paneles, &QAction::toggled, this, &Quorvane::ocultarPaneles);
    connect(ui->actionPantalla_completa, &QAction::triggered, this, &Quorvane::goFullscreen);
    connect(ui->actionEspanol, &QAction::triggered, this, &Quorvane::idiomaEspanol);
    connect(ui->actionIngles, &QAction::triggered, this, &Quorvane::idiomaIngles);
    connect(ui->actionChino, &QAction::triggered, this, &Quorvane::idiomaChino);
    connect(ui->actionEtiquetas, &QAction::triggered, this, &Quorvane::onMostrarEtiquetasInfoDlg);
    connect(ui->actionAcerca_de_Quorvane, &QAction::triggered, this, &Quorvane::about);
    connect(ui->actionManual_de_referencia, &QAction::triggered, this, &Quorvane::onManualDeReferencia);
    connect(ui->actionCompartir_escena, &QAction::triggered, this, &Quorvane::onCompartirEscena);
    connect(ui->pushButton_compartir, &QPushButton::clicked, ui->actionCompartir_escena, &QAction::trigger);
    connect(this, &Quorvane::NuevaVersionDisponible, this, &Quorvane::onNuevaVersionDisponible, Qt::QueuedConnection);
    connect(ui->btn_importarModelo, &QPushButton::clicked, this, &Quorvane::importarModelo);
    connect(ui->btn_eliminarModelo, &QPushButton::clicked, this, &Quorvane::eliminarModelo);
    connectMarkerPanel();

    setupLibraryList();
    // The library is scanned before the viewer exists.
    rescanLibrary();

    // The viewer comes first: the frame loop and the board's display both take it by reference.
    view = new quorvane::ViewerWidget(false, ui->actionInvertir->isChecked(), this);
    view->setFocalLength(focalLength);
    replacePlaceholder(ui->verticalLayout_frame3, view);
    loop = new quorvane::FrameLoop(*view, this);
    board = new quorvane::MarkerBoard(this);
    boardDisplay = std::make_unique<quorvane::ViewMarkerDisplay>(*view);
    // The board keeps a pointer to a display owned here; the destructor detaches it before freeing
    // it.
    board->setDisplay(boardDisplay.get());
    connectBoard();
    setupEditing();
    setupContextMenus();
    // Tracking in poor light, far and steep, unless the user wants the classic pass alone.
    ui->actionDeteccion_mejorada->setChecked(settings->value(QStringLiteral("trackerFallback"), true).toBool());
    view->setTrackerFallback(ui->actionDeteccion_mejorada->isChecked());
    connect(ui->actionDeteccion_mejorada, &QAction::toggled, this, [this](bool on) {
        view->setTrackerFallback(on);
        settings->setValue(QStringLiteral("trackerFallback"), on);
    });
    connect(ui->actionGuardar_imagen, &QAction::triggered, this,
            [this] { paused([this] { quorvane::saveViewPicture(*view, this); }); });
    ui->actionEstabilizar->setChecked(settings->value(QStringLiteral("steadyPose"), true).toBool());
    view->setSteadyPose(ui->actionEstabilizar->isChecked());
    connect(ui->actionEstabilizar, &QAction::toggled, this, [this](bool on) {
        view->setSteadyPose(on);
        settings->setValue(QStringLiteral("steadyPose"), on);
    });

    // Element 0 is the program, so a first argument is taken as a scene to open.
    if (arguments.size() > 1) {
        const QString scene = arguments.at(1);
        if (!QFileInfo::exists(scene))
            warn(tr("No se encontró el fichero indicado por línea de comandos: %1").arg(scene));
        else
            openSceneFile(scene);
    }

    // The check's callback only emits a signal, and the queued connection runs the slot later from
    // the event loop.
    quorvane::onlineHooks().startVersionCheck(this, [this] { emit NuevaVersionDisponible(); });
    quorvane::onlineHooks().sendUsagePage(QStringLiteral("start"));

    QApplication::restoreOverrideCursor();
}

// Saves the settings first, then deletes the parts in order: loop before view, board display
// detached before it is freed, ui last.
Quorvane::~Quorvane()
{
    quorvane::onlineHooks().sendUsagePage(QStringLiteral("finish"));
    settings->setValue(QStringLiteral("scanDirs"), scanDirs);
    settings->setValue(QLatin1String(quorvane::kImportDirKey), importDir);
    machineSettings->setValue(QStringLiteral("f"), focalLength);
    delete loop; // before the view it feeds
    loop = nullptr;
    delete libraryScanner;
    libraryScanner = nullptr;
    settings.reset();
    machineSettings.reset();
    // The board still holds a pointer to the display; detaching it first leaves none dangling once
    // it is freed.
    board->setDisplay(nullptr);
    boardDisplay.reset();
    delete view;
    view = nullptr;
    delete ui;
}

// Removes every item of the layout and deletes its widget, the placeholder from the form, then
// adds the new widget.
void Quorvane::replacePlaceholder(QLayout* layout, QWidget* widget)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->addWidget(widget);
}

void Quorvane::paused(const std::function<void()>& work, bool redrawLater)
{
    loop->paused(work, redrawLater);
}

// None falls out of the switch to the return below, so each enum value is still listed.
Quorvane::TrackingMode Quorvane::trackingMode() const
{
    switch (loop->mode()) {
    case quorvane::FrameLoop::Mode::Video:
        return Video;
    case quorvane::FrameLoop::Mode::Photo:
        return Photo;
    case quorvane::FrameLoop::Mode::None:
        break;
    }
    return None;
}

int Quorvane::cameraIndex() const
{
    return loop->cameraIndex();
}

void Quorvane::newFrame()
{
    loop->newFrame();
}

// The dialog gives an empty name on cancel.
void Quorvane::photoTrackingButtonClicked()
{
    QString file;
    // A cancelled or unreadable choice leaves everything as it was, the frame loop included; a file that
    // is no picture is said.
    paused([&] {
        file =
            QFileDialog::getOpenFileName(this, tr("Abrir imagen"), QStringLiteral("."), quorvane::pictureFileFilter());
    });
    QString problem;
    // A cancel gives an empty name and no warning; only a chosen file that cannot be shown is
    // reported.
    if (!showPhoto(file, &problem) && !file.isEmpty())
        paused([&] { warn(problem); });
}

// An empty name counts as NotAPicture without touching the disk.
bool Quorvane::showPhoto(const QString& file, QString* problem)
{
    cv::Mat image;
    // Bounded memory: the picture's size is checked before it is decoded.
    const Vandrel::PictureRead read =
        file.isEmpty() ? Vandrel::PictureRead::NotAPicture : Vandrel::readPictureFile(file.toStdString(), image);
    if (read != Vandrel::PictureRead::Ok) {
        if (problem)
            *problem = read == Vandrel::PictureRead::TooLarge
                           ? tr("La imagen %1 es demasiado grande (más de %2 × %2 píxeles).")
                                 .arg(file)
                                 .arg(Vandrel::kLargestPictureSide)
                           : tr("El fichero %1 no es una imagen que se pueda abrir.").arg(file);
        return false;
    }
    // A picture replaces the camera, so the camera button must show unchecked.
    if (loop->mode() == quorvane::FrameLoop::Mode::Video)
        ui->btn_webcam->setChecked(false);
    loop->showPicture(image);
    return true;
}

void Quorvane::videoTrackingButtonClicked()
{
    // A click while the camera runs stops it.
    if (loop->mode() == quorvane::FrameLoop::Mode::Video) {
        loop->stopCamera();
        return;
    }
    // With no camera chosen yet, the user is asked; a cancel unchecks the button that the click
    // checked.
    if (loop->cameraIndex() < 0) {
        int chosen = -1;
        paused([&] { chosen = quorvane::FrameLoop::chooseCamera(this, false); });
        if (chosen < 0) {
            ui->btn_webcam->setChecked(false);
            return;
        }
        loop->setCamera(chosen);
    }
    // A camera that fails to start leaves the button unchecked.
    if (!loop->startCamera(loop->cameraIndex()))
        ui->btn_webcam->setChecked(false);
}

void Quorvane::camaraSeleccionarSLOT()
{
    int chosen = -1;
    paused([&] { chosen = quorvane::FrameLoop::chooseCamera(this, true); });
    // A cancel or the same camera changes nothing.
    if (chosen < 0 || chosen == loop->cameraIndex())
        return;
    const bool showing = loop->mode() == quorvane::FrameLoop::Mode::Video;
    loop->setCamera(chosen);
    // Starts the new camera only when one was already showing; otherwise the choice waits for the
    // next click.
    if (showing && !loop->startCamera(chosen))
        ui->btn_webcam->setChecked(false);
}

void Quorvane::InvertirCamaraToggle(bool /*checked*/)
{
    // Guards the calls made while no viewer exists.
    if (!view)
        return;
    view->setMirrored(ui->actionInvertir->isChecked());
    view->update();
}

void Quorvane::updateDistanciaFocal(int value)
{
    focalLength = static_cast<float>(value);
    if (view)
        view->setFocalLength(focalLength);
}

void Quorvane::ocultarPaneles(bool hide)
{
    // Passes true to paused, since hiding panels changes the layout.
    paused(
        [&] {
            ui->frame1->setVisible(!hide);
            ui->frame2->setVisible(!hide);
        },
        true);
}

void Quorvane::goFullscreen()
{
    paused(
        [&] {
            if (isFullScreen())
                showNormal();
            else
                showFullScreen();
        },
        true);
}

void Quorvane::salirAplicacion()
{
    close();
}

void Quorvane::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The loop is null while the window is built and after it is torn down.
    if (event->type() == QEvent::WindowStateChange && loop)
        loop->redrawSoon();
}

void Quorvane::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (loop)
        loop->redrawSoon();
}
