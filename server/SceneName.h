// The name a shared scene is shown and offered under, from the file name its uploader sent.
#pragma once

#include "SceneKind.h"

#include <QString>

// The last component of the name (either slash), without control characters or the invisible
// characters that reorder text (so "\u202Eexe.2xvq.qvx2" cannot show as another file type), at most
// 200 characters; "escena" plus the kind's suffix when nothing is left.
QString cleanSceneName(const QString& uploadedName, SceneKind kind);
