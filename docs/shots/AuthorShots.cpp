// Quorvane Author as the manual shows it: the sample library on three markers of the demo desk, over the
// file camera, the windmill selected; parts of the window, its menus and its dialogs.
#include "Shots.h"
#include "ShotKit.h"

#include "DemoScene.h"
#include "PlatformPaths.h"
#include "Quorvane.h"
#include "ViewerWidget.h"
#include "ui_Quorvane.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace shots {
namespace {

// A menu of the menu bar, opened as a click on its title opens it.
QImage grabMenu(Quorvane& w, QMenu* menu)
{
    QMenuBar* bar = w.menuBar();
    const QRect title = bar->actionGeometry(menu->menuAction());
    menu->popup(bar->mapToGlobal(title.bottomLeft()));
    settle(400);
    const QImage shot = grabScreen(menu);
    menu->hide();
    return shot;
}

} // namespace

int authorShots(const Run& run)
{
    useLanguage("Quorvane Author", "quorvane_", run.language, run.translations);
    // The library folders as a user's look: the sample library, and an import folder in a home folder (only
    // shown, nothing is imported).
    const auto settings = quorvane::authorSettings();
    settings->setValue(QStringLiteral("scanDirs"), QStringList{run.input});
    settings->setValue(QLatin1String(quorvane::kImportDirKey),
                       QStringLiteral("/home/ana/Documents/Mis modelos Quorvane"));
    settings->sync();
    // The dialogs as they look once a sharing service is set up; nothing is sent, as no login is made.
    qputenv("QUORVANE_SERVICE_URL", "http://127.0.0.1:8080");

    const QString desk = QDir(run.work).filePath(QStringLiteral("desk.png"));
    const QString scene = QDir(run.work).filePath(QStringLiteral("muestra.qvs2"));
    if (!writeDesk(desk, {0, 1, 2}) || !demo::writeSampleScene(run.input, scene)) {
        std::fprintf(stderr, "shots: no sample library in %s\n", qPrintable(run.input));
        return 1;
    }
    qputenv("QUORVANE_CAMERA", desk.toLocal8Bit());

    Quorvane w(nullptr, {}, {QStringLiteral("quorvane-author")});
    w.move(0, 0);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w) || !waitFor([&] { return !w.libraryScanRunning(); }, 20000))
        return 1;
    // The sample scene without its clock: content on three markers.
    if (!w.openSceneFile(scene))
        return 1;
    w.borrarMarcaIndice(3);
    // A camera that looks at a desk is not a mirror: the desk reads the right way round.
    w.form()->actionInvertir->setChecked(false);
    w.form()->btn_webcam->click();
    const bool seen = waitFor([&] { return w.viewWidget()->tracker().GetMarkers().size() == 3; }, 20000);
    if (!seen)
        std::fprintf(stderr, "shots: the author's view did not find the three markers\n");
    w.markerButton(1)->click();
    settle(1500);

    Ui::QuorvaneClass* ui = w.form();
    bool ok = seen && save(grabScreen(&w), run.out, QStringLiteral("author-window"));
    ok &= save(grabScreen(ui->groupBox), run.out, QStringLiteral("author-markers"));
    ok &= save(grabScreen(ui->groupBox_2), run.out, QStringLiteral("author-library"));
    ok &= save(grabScreen(ui->frame2), run.out, QStringLiteral("author-controls"));
    ok &= save(grabMenu(w, ui->menuFichero), run.out, QStringLiteral("author-menu-file"));
    ok &= save(grabMenu(w, ui->menuC_mara), run.out, QStringLiteral("author-menu-camera"));
    ok &= save(grabModal([&] { ui->actionBiblioteca_de_modelos->trigger(); }), run.out,
               QStringLiteral("author-library-dialog"));
    ok &= save(grabModal([&] { ui->actionExportar_escena->trigger(); }), run.out, QStringLiteral("author-export"));
    ok &= save(grabModal([&] { ui->pushButton_compartir->click(); }), run.out, QStringLiteral("author-share-info"));
    ok &= save(grabModal([&] { ui->actionEtiquetas->trigger(); }), run.out, QStringLiteral("author-labels-info"));
    return ok ? 0 : 1;
}

} // namespace shots
