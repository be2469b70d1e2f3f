// The id of a shared scene: 32 hexadecimal digits, the last part of its page's address
// ("http://host/s/ID", also ".../s/ID/download").
#pragma once

#include <QString>

namespace quorvane {

// The id in `linkOrId` (a page's address or the id alone), in lower case; empty when it holds none.
QString sharedSceneId(const QString& linkOrId);

} // namespace quorvane
