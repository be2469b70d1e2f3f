// Quorvane Author: put content on printed markers and see it over the camera.
#include "GoogleAnalyticsManager.h"
#include "OnlineServiceHooks.h"
#include "PlatformPaths.h"
#include "ProgramSetup.h"
#include "Quorvane.h"
#include "Resources.h"

#include <QApplication>
#include <QScreen>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Resources are registered right after the QApplication is created, before setup.
    quorvane::initResources();
    const quorvane::ProgramIdentity id{quorvane::kAuthorApplication, "quorvane_"};
    const QString language = quorvane::setupProgram(app, id);
    // The translators are held in a local until main returns, so they last as long as the window
    // runs.
    const auto translators = quorvane::installTranslators(app, id, language);
    GoogleAnalyticsManager& analytics = GoogleAnalyticsManager::instance();
    analytics.setProduct(QString::fromLatin1(GoogleAnalyticsManager::kAuthorProduct),
                         QString::fromLatin1(GoogleAnalyticsManager::kAuthorAccount),
                         QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize());
    // The online hooks are installed before the main window is created.
    quorvane::setOnlineHooks(std::make_unique<quorvane::OnlineServiceHooks>());

    auto window = std::make_unique<Quorvane>(nullptr, Qt::WindowFlags(), QApplication::arguments());
    window->show();
    const int code = QApplication::exec();
    // The window is destroyed before the flush, so whatever it queues while closing is included in
    // what flush sends.
    window.reset();
    analytics.flush(3000); // "finish" goes out before the program ends
    return code;
}
