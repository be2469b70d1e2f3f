#include "OnlineServiceHooks.h"

#include "GoogleAnalyticsManager.h"
#include "QuorvaneDotCom.h"
#include "VersionCheck.h"

namespace quorvane {

void OnlineServiceHooks::sendUsagePage(const QString& page)
{
    GoogleAnalyticsManager::instance().sendPage(page);
}

void OnlineServiceHooks::startVersionCheck(QObject* owner, std::function<void()> newVersionAvailable)
{
    // The check belongs to the window: closing it abandons a check still running.
    auto* check = new VersionCheck(owner);
    QObject::connect(check, &VersionCheck::NuevaVersionDisponible, owner, [callback = std::move(newVersionAvailable)] {
        if (callback)
            callback();
    });
    check->start();
}

QUrl OnlineServiceHooks::downloadPage() const
{
    return QuorvaneDotCom::instance().downloadPageUrl();
}

} // namespace quorvane
