// The main window of Quorvane Author.
#pragma once

#include "ViewMarkerDisplay.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class MarcaPushButton;
class myListWidget;
class QAction;
class QLabel;
class QSettings;
class QTimer;

namespace quorvane {
enum class ExportTarget;
class FrameLoop;
class LibraryScanner;
class MarkerBoard;
class MarkerContent;
class ViewerWidget;
} // namespace quorvane
namespace Ui {
class QuorvaneClass;
}

class Quorvane : public QMainWindow
{
    Q_OBJECT
public:
    enum TrackingMode { None = 0, Video = 1, Photo = 2 };

    // `arguments` is the program's command line: a second element names a scene to open.
    explicit Quorvane(QWidget* parent = nullptr, Qt::WindowFlags flags = {}, const QStringList& arguments = {});
    ~Quorvane() override;

    // Read access for the program's tests.
    TrackingMode trackingMode() const;
    int cameraIndex() const;
    quorvane::ViewerWidget* viewWidget() const { return view; }
    quorvane::FrameLoop& frameLoop() const { return *loop; }
    Ui::QuorvaneClass* form() const { return ui; }
    float focal() const { return focalLength; }

    // Shows a still photograph from a file, as choosing it in the photo dialog does. False when
    // the file is missing, not a picture or too large a picture; nothing changes then, and `problem`
    // (when given) says why in words for the user.
    bool showPhoto(const QString& file, QString* problem = nullptr);

    // The marker panel: the button of marker n (none outside 0..19), the selected marker (-1 when
    // none) and its button.
    MarcaPushButton* markerButton(int n) const;
    int selectedMarker() const;
    MarcaPushButton* selectedButton() const;
    const quorvane::MarkerButtons& markerButtons() const { return markerButtons_; }
    // What is on the markers; the panel and the view show it.
    quorvane::MarkerBoard& markerBoard() const { return *board; }

    // The model library.
    myListWidget* libraryWidget() const { return libraryList; }
    const QStringList& scanDirectories() const { return scanDirs; }
    const QString& importDirectory() const { return importDir; }
    // Rebuilds the list from the library folders; it fills in slices while the window runs.
    void rescanLibrary();
    // New library folders, as an accepted folders dialog gives them; the list is scanned again.
    void setLibraryDirectories(const QStringList& scanDirectories, const QString& importDirectory);
    bool libraryScanRunning() const;
    // The import of files already chosen, as "Importar..." does after its file dialog.
    void importChosenFiles(const QStringList& files);

    // Scenes, as the save and open commands do after their file dialogs. False when nothing was
    // written or read (the user was told why).
    bool saveSceneFile(const QString& path);
    bool openSceneFile(const QString& path);
    const QString& currentSceneFile() const { return sceneFile; }
    // Whether the scene changed since it was opened, saved or begun (the title's mark).
    bool sceneModified() const;
    // The scenes last opened or saved, newest first, those still on disk ("Abrir reciente").
    QStringList recentScenes() const;
    // Starts an empty scene, after the save question when the scene changed; false when the user cancelled.
    bool newScene();
    // What the status bar says now.
    QString statusText() const;

signals:
    void NuevaVersionDisponible();

public slots:
    void updateDistanciaFocal(int value);
    void borrarMarcaSeleccionada();
    void borrarMarcaTodas();
    void borrarMarcaIndice(int n);
    void photoTrackingButtonClicked();
    void videoTrackingButtonClicked();
    void InvertirCamaraToggle(bool checked);
    void camaraSeleccionarSLOT();
    void newFrame();
    void nuevaAsociacionMarcaModeloSLOT(MarcaPushButton* button);
    void updateControlesMarcaSeleccionada();
    void escalaModelo(int value);
    void escalaModelo(double value);
    void rotaModelo1(int value);
    void rotaModelo2(int value);
    void rotaModelo3(int value);
    void posicionModelo1_up();
    void posicionModelo1_down();
    void posicionModelo1_front();
    void posicionModelo1_back();
    void posicionModelo1_left();
    void posicionModelo1_right();
    void resetPosicion();
    void autoTrasladarModeloSeleccionado();
    void resetEscala();
    void autoEscalarModeloSeleccionado();
    void resetRotacion();
    void guardarEscenaSLOT();
    void cargarEscena();
    void exportarEscena();
    void exportarEscenaMovil();
    void about();
    void bibliotecaDeModelos();
    void importarModelo();
    void eliminarModelo();
    void imprimirMarcaSeleccionada();
    void ocultarPaneles(bool hide);
    void goFullscreen();
    void salirAplicacion();
    void onCompartirEscena();
    void idiomaEspanol();
    void idiomaIngles();
    void idiomaChino();
    void onManualDeReferencia();
    void onAnimacionPlay();
    void onAnimacionStop();
    void onNuevaVersionDisponible();
    void onMostrarEtiquetasInfoDlg();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void replacePlaceholder(class QLayout* layout, QWidget* widget);
    void setupMarkerPanel();
    void connectMarkerPanel();
    void setupLibraryList();
    // Moves the selected marker's content by one step along an axis (content units).
    void moveSelected(float dx, float dy, float dz);
    // Shows the controls' values without applying them back to the content.
    void showControls(const std::array<float, 3>& angles, float scale);
    // The board's changes, shown on the panel.
    void connectBoard();
    // Asks for a scene file and saves it there; false when no file was chosen or writing failed.
    bool guardarEscena();
    // Saves to the scene's own file; asks for one when it has none yet.
    bool guardarEscenaActual();
    // Before the scene is replaced: when it changed, asks whether to save it (Guardar, No guardar,
    // Cancelar). False when the user cancelled or the save failed: the scene stays as it is.
    bool maySaveChanges();
    // The undo and redo commands, the changed mark and where a gesture on the controls ends.
    void setupEditing();
    void setupRecentScenes();
    void rememberScene(const QString& file);
    void openRecentScene(const QString& file);
    void updateTitle();
    void updateStatus();
    // The right-click menus of the marker buttons and the library, files dropped on the library.
    void setupContextMenus();
    void markerMenu(int n, const QPoint& globalPos);
    void libraryMenu(const QPoint& globalPos);
    // Opens a label on marker n's content, as a double-click on it does.
    void addLabelTo(int n);
    // Shows the dials' angles beside them.
    void showAngles();
    void setLanguage(const QString& value, const QString& title, const QString& text);
    // The labels information; unless forced, only while its "Volver a mostrar" is on.
    void showLabelsInfo(bool forced);
    // Builds the scene data of this archive and runs its export dialog (the mobile one refuses
    // content other than OBJ models first).
    void runExportDialog(quorvane::ExportTarget target);
    // Runs work with the frame loop paused; when the loop was not running, redraws once a moment
    // later if redrawLater (a still picture at a new size).
    void paused(const std::function<void()>& work, bool redrawLater = false);
    // A warning box titled "Error" over the active window.
    static void warn(const QString& text);

    Ui::QuorvaneClass* ui;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<QSettings> machineSettings;
    quorvane::ViewerWidget* view = nullptr;
    quorvane::FrameLoop* loop = nullptr;
    float focalLength = 500.0f;

    quorvane::MarkerBoard* board = nullptr;
    std::unique_ptr<quorvane::ViewMarkerDisplay> boardDisplay;
    quorvane::MarkerButtons markerButtons_{};
    myListWidget* libraryList = nullptr;
    quorvane::LibraryScanner* libraryScanner = nullptr;
    QStringList scanDirs;
    QString importDir;
    // The scene file last saved or opened (empty: none yet): a shared scene goes by its name.
    QString sceneFile;
    QLabel* statusLabel = nullptr;
    QTimer* statusTimer = nullptr;
    // Ends a gesture on the controls made with the wheel, which has no release.
    QTimer* gestureTimer = nullptr;
};
