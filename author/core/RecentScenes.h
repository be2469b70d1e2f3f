// The list behind "Abrir reciente": the scenes last opened or saved, newest first, each once.
#pragma once

#include <QStringList>

namespace quorvane {

inline constexpr int kRecentScenesMax = 8;
// User settings key of the list.
inline constexpr char kRecentScenesKey[] = "recentScenes";

// The list with `file` in front (as an absolute path, once), cut to kRecentScenesMax.
QStringList withRecentScene(const QStringList& list, const QString& file);
// The files of the list that are still there, in order.
QStringList existingScenes(const QStringList& list);

} // namespace quorvane
