// Editing in the main window: undo and redo of what the user did on the markers, the changed mark of the
// title, the save question before the scene is replaced or the window closes, new scenes, recent scenes
// and the status bar.
#include "Quorvane.h"

#include "ui_Quorvane.h"

#include "FrameLoop.h"
#include "MarkerBoard.h"
#include "RecentScenes.h"
#include "Scene.h"
#include "ViewerWidget.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>

void Quorvane::setupEditing()
{
    QUndoStack* history = board->history();
    QAction* undo = history->createUndoAction(this, tr("Deshacer"));
    undo->setObjectName(QStringLiteral("actionDeshacer"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = history->createRedoAction(this, tr("Rehacer"));
    redo->setObjectName(QStringLiteral("actionRehacer"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    ui->menuEditar->addAction(undo);
    ui->menuEditar->addAction(redo);
    connect(history, &QUndoStack::cleanChanged, this, [this](bool clean) { setWindowModified(!clean); });
    connect(history, &QUndoStack::indexChanged, this, [this] { updateStatus(); });

    // A dial turned, an arrow held or a value typed is one step: the gesture ends when the user lets go.
    gestureTimer = new QTimer(this);
    gestureTimer->setSingleShot(true);
    gestureTimer->setInterval(600);
    connect(gestureTimer, &QTimer::timeout, board, &quorvane::MarkerBoard::endGesture);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->dial_1, ui->dial_2, ui->dial_3, ui->doubleSpinBox_scale, ui->btn_up,
                                         ui->btn_down, ui->btn_front, ui->btn_back, ui->btn_left, ui->btn_right})
        w->installEventFilter(this);
    // The box applies a typed value when it is complete (Enter or leaving the box), not at every key.
    ui->doubleSpinBox_scale->setKeyboardTracking(false);

    connect(ui->actionNueva_escena, &QAction::triggered, this, &Quorvane::newScene);
    connect(ui->actionGuardar_escena_como, &QAction::triggered, this, &Quorvane::guardarEscenaSLOT);
    setupRecentScenes();

    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("label_estado"));
    statusBar()->addWidget(statusLabel, 1);
    statusTimer = new QTimer(this);
    statusTimer->setInterval(500);
    connect(statusTimer, &QTimer::timeout, this, &Quorvane::updateStatus);
    statusTimer->start();
    updateTitle();
    updateStatus();
}

bool Quorvane::eventFilter(QObject* watched, QEvent* event)
{
    // Ended once the control has taken the release: a dial takes its last value from where it is let go.
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        QTimer::singleShot(0, board, &quorvane::MarkerBoard::endGesture);
        break;
    case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            QTimer::singleShot(0, board, &quorvane::MarkerBoard::endGesture);
        break;
    case QEvent::FocusOut:
        board->endGesture();
        break;
    case QEvent::Wheel:
        gestureTimer->start();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool Quorvane::sceneModified() const
{
    return !board->history()->isClean();
}

bool Quorvane::maySaveChanges()
{
    if (!sceneModified())
        return true;
    int answer = QMessageBox::Cancel;
    paused([&] {
        QMessageBox box(QMessageBox::Question, tr("Guardar escena"),
                        tr("La escena tiene cambios sin guardar. ¿Desea guardarlos?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        box.button(QMessageBox::Yes)->setText(tr("Guardar"));
        box.button(QMessageBox::No)->setText(tr("No guardar"));
        box.button(QMessageBox::Cancel)->setText(tr("Cancelar"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        answer = box.exec();
    });
    if (answer == QMessageBox::Yes)
        return guardarEscenaActual();
    return answer == QMessageBox::No;
}

bool Quorvane::guardarEscenaActual()
{
    // An older ".qvs" scene is saved anew under a name of its own: its file keeps its format.
    if (!sceneFile.isEmpty() && QFileInfo(sceneFile).suffix().compare(QLatin1String("qvs2"), Qt::CaseInsensitive) == 0)
        return saveSceneFile(sceneFile);
    return guardarEscena();
}

bool Quorvane::newScene()
{
    if (!maySaveChanges())
        return false;
    board->setScene(quorvane::Scene());
    board->select(-1);
    sceneFile.clear();
    updateControlesMarcaSeleccionada();
    updateTitle();
    updateStatus();
    view->update();
    return true;
}

void Quorvane::closeEvent(QCloseEvent* event)
{
    if (maySaveChanges())
        event->accept();
    else
        event->ignore();
}

QStringList Quorvane::recentScenes() const
{
    return quorvane::existingScenes(settings->value(QLatin1String(quorvane::kRecentScenesKey)).toStringList());
}

void Quorvane::setupRecentScenes()
{
    // Filled when opened, so scenes moved or deleted meanwhile are not offered.
    connect(ui->menuRecientes, &QMenu::aboutToShow, this, [this] {
        ui->menuRecientes->clear();
        const QStringList recent = recentScenes();
        settings->setValue(QLatin1String(quorvane::kRecentScenesKey), recent);
        for (const QString& file : recent) {
            QAction* a = ui->menuRecientes->addAction(QDir::toNativeSeparators(file));
            connect(a, &QAction::triggered, this, [this, file] { openRecentScene(file); });
        }
        if (recent.isEmpty())
            ui->menuRecientes->addAction(tr("Ninguna escena reciente"))->setEnabled(false);
    });
}

void Quorvane::rememberScene(const QString& file)
{
    settings->setValue(
        QLatin1String(quorvane::kRecentScenesKey),
        quorvane::withRecentScene(settings->value(QLatin1String(quorvane::kRecentScenesKey)).toStringList(), file));
    updateTitle();
}

void Quorvane::openRecentScene(const QString& file)
{
    if (maySaveChanges())
        openSceneFile(file);
}

void Quorvane::updateTitle()
{
    const QString program = tr("Quorvane Author");
    setWindowTitle(sceneFile.isEmpty() ? program + QStringLiteral("[*]")
                                       : QStringLiteral("%1[*] - %2").arg(QFileInfo(sceneFile).fileName(), program));
    setWindowModified(sceneModified());
}

QString Quorvane::statusText() const
{
    if (loop->mode() == quorvane::FrameLoop::Mode::None)
        return tr("Pulsa el botón de vídeo para ver la cámara");
    if (!board->hasContent())
        return tr("Arrastra un modelo a una marca");
    int withContent = 0;
    const auto& found = view->tracker().GetMarkers();
    for (const auto& m : found) {
        for (int n = 0; n < quorvane::kMarkerCount; ++n) {
            if (board->isLoaded(n) && size_t(n) < view->markerCodes().size() &&
                int(view->markerCodes()[size_t(n)]) == m.code)
                ++withContent;
        }
    }
    return tr("Marcas a la vista: %1 (con modelo: %2)").arg(found.size()).arg(withContent);
}

void Quorvane::updateStatus()
{
    if (statusLabel && loop && view)
        statusLabel->setText(statusText());
}
