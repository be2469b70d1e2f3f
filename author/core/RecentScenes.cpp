/*
 * Maintains the recent-scenes list: one function moves a file to the front and drops its older
 * entries, and the other keeps only the entries that are still files on disk.
 */
#include "RecentScenes.h"

#include <QDir>
#include <QFileInfo>

namespace quorvane {

QStringList withRecentScene(const QStringList& list, const QString& file)
{
    const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    QStringList recent{path};
    for (const QString& f : list) {
        // The new path already takes one slot, so at most kRecentScenesMax - 1 older entries
        // follow it.
        if (recent.size() >= kRecentScenesMax)
            break;
        // Paths are compared cleaned and absolute, so "dir/../a.qvs2" matches "a.qvs2" in the same
        // folder; kept entries stay as they were stored.
        if (QDir::cleanPath(QFileInfo(f).absoluteFilePath()) != path)
            recent << f;
    }
    return recent;
}

QStringList existingScenes(const QStringList& list)
{
    QStringList there;
    for (const QString& f : list) {
        if (QFileInfo(f).isFile())
            there << f;
    }
    return there;
}

} // namespace quorvane
