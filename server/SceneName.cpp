#include "SceneName.h"

namespace {

// Controls, and the format characters that steer bidirectional text or hide line breaks; the
// joiners emoji and some scripts need stay.
bool isUnsafe(QChar c)
{
    const char16_t u = c.unicode();
    if (c.category() == QChar::Other_Control || u == 0x7f)
        return true;
    if (u == 0x200e || u == 0x200f || u == 0x061c) // marks
        return true;
    if ((u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069)) // embeddings, overrides, isolates
        return true;
    return u == 0x2028 || u == 0x2029 || u == 0xfeff; // separators, byte order mark
}

} // namespace

QString cleanSceneName(const QString& uploadedName, SceneKind kind)
{
    QString name = uploadedName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    name.removeIf(isUnsafe);
    name = name.trimmed().left(200);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = kind == SceneKind::Mobile ? QStringLiteral("escena.qvm2") : QStringLiteral("escena.qvx2");
    return name;
}
