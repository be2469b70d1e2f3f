#include "ImportRules.h"

#include <QFileInfo>

namespace quorvane {

ContentKind contentKindOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("mpg") || suffix == QLatin1String("avi") || suffix == QLatin1String("mp4"))
        return ContentKind::Video;
    if (suffix == QLatin1String("bmp") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ||
        suffix == QLatin1String("png"))
        return ContentKind::Picture;
    return ContentKind::Model;
}

QString importTarget(const QString& importDir, const QString& source)
{
    return QStringLiteral("%1/%2.qmd").arg(importDir, QFileInfo(source).baseName());
}

} // namespace quorvane
