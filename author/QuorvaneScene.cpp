// Scenes in the main window: saving and opening scene files.
#include "Quorvane.h"

#include "ui_Quorvane.h"

#include "Limits.h"
#include "MarkerBoard.h"
#include "Messages.h"
#include "OverrideCursor.h"
#include "Scene.h"
#include "ViewerWidget.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

void Quorvane::guardarEscenaSLOT()
{
    guardarEscena();
}

bool Quorvane::guardarEscena()
{
    bool saved = false;
    paused([&] {
        QFileDialog dialog(this, tr("Guardar Escena"), QStringLiteral("./"), tr("Escenas (*.qvs2)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without a suffix gets ".qvs2" (and the dialog asks before replacing that file):
        // a scene saved without it would be read back as the older format.
        dialog.setDefaultSuffix(QStringLiteral("qvs2"));
        const QString file = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                                 ? dialog.selectedFiles().constFirst()
                                 : QString();
        if (!file.isEmpty())
            saved = saveSceneFile(file);
    });
    return saved;
}

bool Quorvane::saveSceneFile(const QString& path)
{
    bool saved = false;
    paused([&] {
        {
            const quorvane::OverrideCursor wait(Qt::WaitCursor);
            saved = quorvane::writeSceneFile(board->scene(), path);
        }
        if (saved) {
            sceneFile = path;
            board->history()->setClean();
            rememberScene(path);
        } else
            warn(QApplication::translate("Quorvane", quorvane::messages::kCannotOpenForWriting).arg(path));
    });
    return saved;
}

void Quorvane::cargarEscena()
{
    if (!maySaveChanges())
        return;
    paused([&] {
        const QString file =
            QFileDialog::getOpenFileName(this, tr("Cargar Escena"), QStringLiteral("./"), tr("Escenas (*.qvs *.qvs2)"));
        if (!file.isEmpty())
            openSceneFile(file);
    });
}

bool Quorvane::openSceneFile(const QString& path)
{
    using quorvane::SceneReadStatus;
    SceneReadStatus status = SceneReadStatus::CannotOpen;
    QStringList missing;
    int whole = 0;
    int labelsLeftOut = 0;
    paused([&] {
        {
            const quorvane::OverrideCursor wait(Qt::WaitCursor);
            quorvane::Scene scene;
            status = quorvane::readSceneFile(path, &scene, &whole, &labelsLeftOut);
            // A scene of another version is not read: the markers are emptied all the same.
            if (status == SceneReadStatus::Ok)
                missing = board->setScene(scene);
            else if (status == SceneReadStatus::UnsupportedVersion)
                board->clearAll();
            updateControlesMarcaSeleccionada();
        }
        const qint64 size = QFileInfo(path).size();
        // Read as far as it goes, as ever, but said: otherwise an empty or cut file looks like a scene
        // someone emptied. Too short for even the format version is cut short, not another version.
        const bool cutShort = (status == SceneReadStatus::Ok && whole < quorvane::kMarkerCount) ||
                              (status == SceneReadStatus::UnsupportedVersion && size < qint64(sizeof(qint32)));
        if (status == SceneReadStatus::CannotOpen)
            warn(QApplication::translate("Quorvane", quorvane::messages::kCannotOpenForReading).arg(path));
        else if (cutShort && size == 0)
            warn(tr("El fichero de escena %1 está vacío: no contiene ninguna marca.").arg(path));
        else if (cutShort)
            warn(tr("El fichero de escena %1 está incompleto: solo %2 de las %3 marcas se leyeron enteras; las "
                    "demás quedan vacías o con valores a cero.")
                     .arg(path, QString::number(whole), QString::number(quorvane::kMarkerCount)));
        if (status == SceneReadStatus::Ok && labelsLeftOut > 0)
            warn(tr("Etiquetas omitidas: %1 (se admiten como mucho %2 por marca y %3 por escena).")
                     .arg(labelsLeftOut)
                     .arg(quorvane::kMaxLabelsPerMarker)
                     .arg(quorvane::kMaxLabelsPerScene));
        if (!missing.isEmpty())
            // One message for all the model files the scene names that cannot be opened here.
            warn(tr("No se pudieron abrir los siguientes modelos de la escena; sus marcas quedan vacías:\n\n%1")
                     .arg(missing.join(QLatin1Char('\n'))));
    });
    view->update();
    if (status == SceneReadStatus::Ok) {
        sceneFile = path;
        rememberScene(path);
    }
    return status == SceneReadStatus::Ok;
}
