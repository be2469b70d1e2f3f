// Quorvane Viewer: shows an exported scene over the camera.
#include "GoogleAnalyticsManager.h"
#include "PlatformPaths.h"
#include "ProgramSetup.h"
#include "Resources.h"
#include "UsageEvents.h"
#include "ViewerEntry.h"

#include <QApplication>
#include <QScreen>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    quorvane::initResources();
    const quorvane::ProgramIdentity id{quorvane::kViewerApplication, "quorvaneviewer_"};
    const QString language = quorvane::setupProgram(app, id);
    // The returned translators are kept in this variable until main returns.
    const auto translators = quorvane::installTranslators(app, id, language);
    GoogleAnalyticsManager& analytics = GoogleAnalyticsManager::instance();
    analytics.setProduct(QString::fromLatin1(GoogleAnalyticsManager::kViewerProduct),
                         QString::fromLatin1(GoogleAnalyticsManager::kViewerAccount),
                         QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize());
    // Usage pages sent by the viewer (start, finish, the scene choice) reach the analytics manager
    // through this sender.
    quorvane::setUsagePageSender([](const QString& page) { GoogleAnalyticsManager::instance().sendPage(page); });
    // The program's own name is dropped, so the first element is the argument that names the
    // scene.
    const int code = quorvane::runViewer(QCoreApplication::arguments().mid(1));
    analytics.flush(3000); // "finish" goes out before the program ends
    return code;
}
