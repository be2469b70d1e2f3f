/*
 * Tries a bare 32-digit id first. Otherwise it accepts only an absolute address with a host whose
 * path ends in /s/ID, optionally followed by /download and a slash. A path alone such as "/s/ID"
 * has no host and yields empty.
 */
#include "SharedSceneId.h"

#include <QRegularExpression>
#include <QUrl>

namespace quorvane {

QString sharedSceneId(const QString& linkOrId)
{
    static const QRegularExpression bare(QStringLiteral("^[0-9a-fA-F]{32}$"));
    static const QRegularExpression page(QStringLiteral("/s/([0-9a-fA-F]{32})(/download)?/?$"));
    const QString text = linkOrId.trimmed();
    if (bare.match(text).hasMatch())
        return text.toLower();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QRegularExpressionMatch m = page.match(url.path());
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

} // namespace quorvane
