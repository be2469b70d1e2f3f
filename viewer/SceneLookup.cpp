/*
 * Chooses the scene opened at start-up and how to report it: each SceneChoice holds the path to
 * open (empty when there is none), a translated warning (empty when all is well) and a usage page
 * name, which openStartScene warns with, sends and opens in that order.
 */
#include "SceneLookup.h"

#include "PlatformPaths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quorvane {

QString defaultScenePath()
{
    return programDataPath(QStringLiteral("scene.qvx2"));
}

SceneChoice findStartScene(const QStringList& arguments, const QString& defaultScene)
{
    SceneChoice choice;
    if (!arguments.isEmpty()) {
        const QString& named = arguments.first();
        // isFile is false for a folder as well as for a path that does not exist, so either gives
        // the not-found warning.
        if (QFileInfo(named).isFile()) {
            choice.scene = named;
            choice.usagePage = QStringLiteral("customScene");
        } else {
            choice.warning = QCoreApplication::translate("QuorvaneViewer",
                                                         "No se encontró el fichero indicado por línea de comandos: %1")
                                 .arg(named);
            choice.usagePage = QStringLiteral("ERRORcustomSceneNotFound");
        }
        // A named file that is missing returns here with no scene: the default scene is not tried
        // in its place.
        return choice;
    }
    if (QFileInfo(defaultScene).isFile()) {
        choice.scene = defaultScene;
        choice.usagePage = QStringLiteral("defaultScene");
    } else {
        choice.warning =
            QCoreApplication::translate("QuorvaneViewer", "No se encontró el fichero de escena por defecto: %1")
                .arg(defaultScene);
        choice.usagePage = QStringLiteral("ERRORdefaultSceneNotFound");
    }
    return choice;
}

} // namespace quorvane
