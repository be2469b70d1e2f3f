// The main window's export, sharing and information commands. Each runs with the frame loop paused
// and restarts it on every way out.
#include "Quorvane.h"

#include "ui_Quorvane.h"

#include "Archive.h"
#include "MarkerBoard.h"
#include "Messages.h"
#include "OnlineHooks.h"
#include "OverrideCursor.h"
#include "SceneExport.h"
#include "ViewerWidget.h"
#include "aboutDlg.h"
#include "etiquetasInfoDlg.h"
#include "exportarEscenaDlg.h"
#include "shareInfoDlg.h"

#include <QApplication>

#include <memory>

void Quorvane::exportarEscena()
{
    runExportDialog(quorvane::ExportTarget::Viewer);
}

void Quorvane::exportarEscenaMovil()
{
    runExportDialog(quorvane::ExportTarget::Mobile);
}

void Quorvane::runExportDialog(quorvane::ExportTarget target)
{
    const bool mobile = target == quorvane::ExportTarget::Mobile;
    bool shown = false;
    paused([&] {
        const quorvane::Scene& scene = board->scene();
        if (mobile) {
            // For the mobile target, the check runs before any data is built: any unsuitable model
            // listed here stops the export with a single warning that names them all.
            const QStringList refused = quorvane::modelsUnsuitableForMobile(scene, board->contentFiles());
            if (!refused.isEmpty()) {
                warn(quorvane::mobileRefusalMessage(
                    QApplication::translate("Quorvane", quorvane::messages::kMobileOnlyObj), refused));
                return;
            }
        }
        QByteArray sceneData;
        bool built = false;
        {
            // The wait cursor lasts only while the data is built. The inner block ends it before
            // any warning or dialog appears.
            const quorvane::OverrideCursor wait(Qt::WaitCursor);
            // The temporary folder holds the content the markers show right now: it is kept.
            built = mobile ? quorvane::buildMobileSceneData(scene, &sceneData, quorvane::TempCleanup::Keep)
                           : quorvane::buildViewerSceneData(scene, &sceneData, quorvane::TempCleanup::Keep);
        }
        if (!built) {
            warn(QApplication::translate("Quorvane", quorvane::messages::kSceneBuildError));
            return;
        }
        // The mobile target gets the exportarEscenaMovilDlg subclass, held through the base-class
        // pointer, and both dialogs receive the same built data.
        const std::unique_ptr<exportarEscenaDlg> dialog =
            mobile ? std::make_unique<exportarEscenaMovilDlg>(sceneData, this)
                   : std::make_unique<exportarEscenaDlg>(sceneData, this);
        // The dialog gets the scene's file name, which is empty when the scene was never saved or
        // opened.
        dialog->setSceneFile(sceneFile);
        dialog->exec();
        shown = true;
    });
    // Usage is reported only when a dialog was shown, never after a refusal or a failed build, and
    // only once the loop has been resumed.
    if (shown)
        quorvane::onlineHooks().sendUsagePage(QString::fromLatin1(quorvane::exportKind(target).usagePage));
}

void Quorvane::onCompartirEscena()
{
    paused([&] {
        // The share information appears only while its "show again" setting is on. Closing it
        // without accepting cancels the share.
        if (quorvane::ShowAgainSetting::isOn(QString::fromLatin1(shareInfoDlg::kSettingKey))) {
            shareInfoDlg info(this);
            if (info.exec() != QDialog::Accepted)
                return;
        }
        // Sharing is the viewer export, which pauses the loop again from inside this paused call.
        exportarEscena();
    });
}

void Quorvane::about()
{
    paused([&] {
        aboutDlg dialog(this);
        dialog.exec();
    });
}

void Quorvane::showLabelsInfo(bool forced)
{
    // When not forced, it is skipped once its "show again" setting is off;
    // onMostrarEtiquetasInfoDlg always forces it.
    if (!forced && !quorvane::ShowAgainSetting::isOn(QString::fromLatin1(etiquetasInfoDlg::kSettingKey)))
        return;
    paused([&] {
        etiquetasInfoDlg dialog(this);
        dialog.exec();
    });
}

void Quorvane::onMostrarEtiquetasInfoDlg()
{
    showLabelsInfo(true);
}
