#include "QuorvaneViewer.h"

#include "ui_QuorvaneViewer.h"

#include "ArchiveOpening.h"
#include "CameraList.h"
#include "MarkerSheet.h"
#include "Messages.h"
#include "PlatformPaths.h"
#include "ProgramSetup.h"
#include "SceneLookup.h"
#include "StartupDlg.h"
#include "UsageEvents.h"
#include "FrameLoop.h"
#include "OverrideCursor.h"
#include "ViewPicture.h"
#include "ViewSceneTarget.h"
#include "ViewerWidget.h"
#include "Warning.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTimer>

#include <vector>
#include <QUrl>

namespace {

// The one local viewer archive that a drag carries, or an empty string.
QString droppedArchive(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return QString();
    const QUrl url = data->urls().first();
    if (!url.isLocalFile() || !quorvane::isViewerArchiveName(url.toLocalFile()))
        return QString();
    return url.toLocalFile();
}

} // namespace

QuorvaneViewer::QuorvaneViewer(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), ui(new Ui::QuorvaneViewerClass), m_arguments(arguments)
{
    ui->setupUi(this);
    addAction(ui->actionShowStartupDialog);
    setAcceptDrops(true);

    machineSettings = quorvane::machineSettings();
    focalLength = machineSettings->value(QStringLiteral("f"), 700.0f).toFloat();

    connect(ui->actionPantalla_completa, &QAction::triggered, this, &QuorvaneViewer::goFullscreen);
    connect(ui->actionShowStartupDialog, &QAction::triggered, this, &QuorvaneViewer::showStartupDialog);

    // The viewer has no mirror setting: a webcam is shown like a mirror in front of the user, a video or
    // picture file the right way round (startVideoTracking).
    view = new quorvane::ViewerWidget(false, true, this);
    // Someone else's scene is for looking at: no label editing on double-click.
    view->setPickingEnabled(false);
    view->setFocalLength(focalLength);
    // Steady content, kept a moment when a hand passes over its marker; Ctrl+E or the right-click menu.
    ui->actionEstabilizar->setChecked(quorvane::viewerSettings()->value(QStringLiteral("steadyPose"), true).toBool());
    view->setSteadyPose(ui->actionEstabilizar->isChecked());
    connect(ui->actionEstabilizar, &QAction::toggled, this, [this](bool on) {
        view->setSteadyPose(on);
        quorvane::viewerSettings()->setValue(QStringLiteral("steadyPose"), on);
    });
    addAction(ui->actionEstabilizar);
    addAction(ui->actionPantalla_completa);
    addAction(ui->actionGuardar_imagen);
    connect(ui->actionGuardar_imagen, &QAction::triggered, this,
            [this] { loop->paused([this] { quorvane::saveViewPicture(*view, this); }); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(ui->actionEstabilizar);
        menu.addAction(ui->actionPantalla_completa);
        menu.addAction(ui->actionGuardar_imagen);
        menu.exec(mapToGlobal(at));
    });
    ui->mainLayout->addWidget(view);
    loop = new quorvane::FrameLoop(*view, this);
    loop->setCamera(0);
    // The form's placeholder only keeps the window's minimum size in the designer.
    ui->widget->hide();

    quorvane::sendUsagePage(QStringLiteral("start"));
}

QuorvaneViewer::~QuorvaneViewer()
{
    quorvane::sendUsagePage(QStringLiteral("finish"));
    delete loop; // before the view it feeds
    loop = nullptr;
    quorvane::emptyDirectory(quorvane::viewerTempDirectory());
    machineSettings->setValue(QStringLiteral("f"), focalLength);
    delete view;
    view = nullptr;
    delete ui;
}

void QuorvaneViewer::setStartupDialog(StartupDlg* dialog)
{
    startupDialog = dialog;
}

StartupDlg* QuorvaneViewer::startupDialogOf() const
{
    return startupDialog;
}

QString QuorvaneViewer::markerSheetPath()
{
    return QStringLiteral("%1/markers.pdf").arg(quorvane::viewerTempDirectory().canonicalPath());
}

QuorvaneViewer::TrackingMode QuorvaneViewer::trackingMode() const
{
    return loop->mode() == quorvane::FrameLoop::Mode::Video ? Video : None;
}

int QuorvaneViewer::cameraIndex() const
{
    return loop->cameraIndex();
}

bool QuorvaneViewer::showsMirror() const
{
    return view->isMirrored();
}

bool QuorvaneViewer::startVideoTracking()
{
    // A webcam is shown like a mirror in front of the user, a video or picture file the right way round.
    view->setMirrored(!isFileCamera(loop->cameraIndex()));
    return loop->startCamera(loop->cameraIndex());
}

bool QuorvaneViewer::isFileCamera(int cameraIndex)
{
    const std::vector<Vandrel::CameraEntry> cameras = Vandrel::listCameras();
    return cameraIndex >= 0 && size_t(cameraIndex) < cameras.size() && cameras[size_t(cameraIndex)].isFile();
}

void QuorvaneViewer::stopVideoTracking()
{
    loop->stop();
}

void QuorvaneViewer::newFrame()
{
    loop->newFrame();
}

void QuorvaneViewer::goFullscreen()
{
    // The camera keeps running: only the window changes.
    loop->paused([this] {
        if (isFullScreen())
            showNormal();
        else
            showFullScreen();
    });
}

void QuorvaneViewer::camaraSeleccionarSLOT()
{
    int chosen = -1;
    loop->paused([&] { chosen = quorvane::FrameLoop::chooseCamera(this, true); });
    if (chosen < 0 || chosen == loop->cameraIndex())
        return;
    const bool showing = loop->mode() == quorvane::FrameLoop::Mode::Video;
    loop->setCamera(chosen);
    if (showing)
        startVideoTracking();
}

void QuorvaneViewer::cargarEscenaExportadaSLOT(QString filenameQVX)
{
    // Files that are no archive, or cannot be read, leave the current scene alone.
    if (!quorvane::isViewerArchiveName(filenameQVX)) {
        warn(quorvane::openingProblems(filenameQVX, {}));
        return;
    }
    if (QFile file(filenameQVX); !file.open(QIODevice::ReadOnly)) {
        quorvane::ViewerSceneOpening unreadable;
        unreadable.status = quorvane::ViewerOpenStatus::CannotOpen;
        warn(quorvane::openingProblems(filenameQVX, unreadable));
        return;
    }

    // The loop waits for the opening and its message.
    loop->paused([&] {
        quorvane::ViewerSceneOpening opening;
        {
            const quorvane::OverrideCursor wait(Qt::WaitCursor);
            // The new scene replaces the one before, content, labels and logo.
            usedMarkers.clear();
            logo = QImage();
            view->resetAllMarkers();
            view->clearLogo();
            quorvane::ViewSceneTarget target(*view, true);
            opening = quorvane::openViewerScene(filenameQVX, target);
            if (opening.status == quorvane::ViewerOpenStatus::Opened) {
                usedMarkers = opening.usedMarkers;
                if (!opening.logo.isNull()) {
                    logo = opening.logo;
                    view->setLogo(logo);
                }
                setWindowTitle(tr("Quorvane Viewer"));
                view->setLogoVisible(true);
            }
        }
        view->update();
        const QString problems = quorvane::openingProblems(filenameQVX, opening);
        if (!problems.isEmpty())
            warn(problems);
    });
}

void QuorvaneViewer::printSceneMarkersSLOT()
{
    const QString path = markerSheetPath();
    bool written = false;
    {
        const quorvane::OverrideCursor wait(Qt::WaitCursor);
        written = quorvane::writeMarkerSheet(path, usedMarkers);
    }
    if (!written) {
        warn(tr("No se pudo escribir la hoja de marcas %1").arg(path));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        warn(tr("No se encontró ningún programa para abrir la hoja de marcas %1").arg(path));
}

void QuorvaneViewer::showStartupDialog()
{
    if (!startupDialog) {
        ownStartupDialog = std::make_unique<StartupDlg>();
        startupDialog = ownStartupDialog.get();
    }
    startupDialog->enableUI();
    startupDialog->setMainWindow(this);
    startupDialog->show();
    startupDialog->raise();
    startupDialog->activateWindow();
}

void QuorvaneViewer::warn(const QString& text)
{
    quorvane::warnUser(this, text);
}

void QuorvaneViewer::openStartScene()
{
    const quorvane::SceneChoice choice = quorvane::findStartScene(m_arguments, quorvane::defaultScenePath());
    if (!choice.warning.isEmpty())
        warn(choice.warning);
    quorvane::sendUsagePage(choice.usagePage);
    if (!choice.scene.isEmpty())
        cargarEscenaExportadaSLOT(choice.scene);
}

void QuorvaneViewer::startCameraAtFirstShow()
{
    startVideoTracking();
}

void QuorvaneViewer::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (firstShowDone)
        return;
    firstShowDone = true;
    // Once the window is on screen: the scene, then camera 0 with the view set up on its frames.
    QTimer::singleShot(0, this, [this] {
        openStartScene();
        startCameraAtFirstShow();
        emit startupFinished();
    });
}

void QuorvaneViewer::closeEvent(QCloseEvent* event)
{
    if (startupDialog)
        startupDialog->close();
    QMainWindow::closeEvent(event);
}

void QuorvaneViewer::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedArchive(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void QuorvaneViewer::dropEvent(QDropEvent* event)
{
    const QString archive = droppedArchive(event->mimeData());
    if (archive.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is finished, so that the program the file came from is not kept waiting.
    QTimer::singleShot(0, this, [this, archive] { cargarEscenaExportadaSLOT(archive); });
}
