// The window's online hooks over the real services: usage pages through the analytics sender, the
// version check on the sharing service, and the service's download page.
#pragma once

#include "OnlineHooks.h"

namespace quorvane {

class OnlineServiceHooks : public OnlineHooks
{
public:
    void sendUsagePage(const QString& page) override;
    void startVersionCheck(QObject* owner, std::function<void()> newVersionAvailable) override;
    QUrl downloadPage() const override;
};

} // namespace quorvane
