#include "SceneStore.h"

#include "Archive.h"
#include "SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 kMaxInfoBytes = 64 * 1024;

QString newId()
{
    quint32 words[4];
    QRandomGenerator::system()->generate(std::begin(words), std::end(words));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

QString kindName(SceneKind kind)
{
    return kind == SceneKind::Mobile ? QStringLiteral("mobile") : QStringLiteral("viewer");
}

} // namespace

SceneStore::SceneStore(const QDir& dataDir)
    : m_dir(dataDir.filePath(QStringLiteral("scenes"))), m_spool(dataDir.filePath(QStringLiteral("spool")))
{
    QDir().mkpath(m_dir.path());
    // What is left there was cut short by a stop of the server: no upload
    // finishes across a restart.
    if (m_spool.exists())
        m_spool.removeRecursively();
    QDir().mkpath(m_spool.path());
}

bool SceneStore::isUsable() const
{
    return m_dir.exists() && m_spool.exists();
}

QString SceneStore::spoolDir() const
{
    return m_spool.path();
}

bool SceneStore::isValidId(const QString& id)
{
    static const QRegularExpression re(QStringLiteral("^[0-9a-f]{32}$"));
    return re.match(id).hasMatch();
}

QString SceneStore::cleanName(const QString& uploadedName, SceneKind kind)
{
    QString name = uploadedName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c == QChar(0x7f); });
    name = name.trimmed().left(200);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = kind == SceneKind::Mobile ? QStringLiteral("escena.qvm2") : QStringLiteral("escena.qvx2");
    return name;
}

namespace {

SharedScene newScene(const QDir& dir, const QString& uploadedName, SceneKind kind, const QString& user)
{
    SharedScene s;
    do
        s.id = newId();
    while (QFile::exists(dir.filePath(s.id + QStringLiteral(".json"))) ||
           QFile::exists(dir.filePath(s.id + QStringLiteral(".scene"))));
    s.name = SceneStore::cleanName(uploadedName, kind);
    s.uploaded = QDateTime::currentDateTimeUtc();
    s.kind = kind;
    s.user = user;
    return s;
}

} // namespace

bool SceneStore::add(QByteArrayView data, const QString& uploadedName, SceneKind kind, const QString& user,
                     SharedScene* stored)
{
    SharedScene s = newScene(m_dir, uploadedName, kind, user);
    s.size = data.size();
    const QString scenePath = m_dir.filePath(s.id + QStringLiteral(".scene"));
    if (!quorvane::saveFile(scenePath, data))
        return false;
    return record(s, scenePath, stored);
}

bool SceneStore::addFile(const QString& completedFile, const QString& uploadedName, SceneKind kind, const QString& user,
                         SharedScene* stored)
{
    SharedScene s = newScene(m_dir, uploadedName, kind, user);
    s.size = QFileInfo(completedFile).size();
    const QString scenePath = m_dir.filePath(s.id + QStringLiteral(".scene"));
    if (!QFile::rename(completedFile, scenePath)) {
        QFile::remove(completedFile);
        return false;
    }
    return record(s, scenePath, stored);
}

bool SceneStore::record(SharedScene s, const QString& scenePath, SharedScene* stored)
{
    const QJsonObject info{{QStringLiteral("name"), s.name},
                           {QStringLiteral("size"), double(s.size)},
                           {QStringLiteral("uploaded"), s.uploaded.toString(Qt::ISODateWithMs)},
                           {QStringLiteral("kind"), kindName(s.kind)},
                           {QStringLiteral("user"), s.user}};
    // The description is written last: a scene without one is not listed or
    // served.
    if (!quorvane::saveFile(m_dir.filePath(s.id + QStringLiteral(".json")), QJsonDocument(info).toJson())) {
        QFile::remove(scenePath);
        return false;
    }
    *stored = s;
    return true;
}

bool SceneStore::find(const QString& id, SharedScene* scene) const
{
    if (!isValidId(id))
        return false;
    QFile f(m_dir.filePath(id + QStringLiteral(".json")));
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxInfoBytes)
        return false;
    const QJsonObject info = QJsonDocument::fromJson(f.readAll()).object();
    if (info.isEmpty() || !QFile::exists(m_dir.filePath(id + QStringLiteral(".scene"))))
        return false;
    scene->id = id;
    scene->name = info.value(QStringLiteral("name")).toString();
    scene->size = qint64(info.value(QStringLiteral("size")).toDouble());
    scene->uploaded = QDateTime::fromString(info.value(QStringLiteral("uploaded")).toString(), Qt::ISODateWithMs);
    scene->kind = info.value(QStringLiteral("kind")).toString() == QLatin1String("mobile") ? SceneKind::Mobile
                                                                                           : SceneKind::Viewer;
    scene->user = info.value(QStringLiteral("user")).toString();
    return true;
}

QString SceneStore::filePath(const SharedScene& scene) const
{
    return m_dir.filePath(scene.id + QStringLiteral(".scene"));
}

QList<SharedScene> SceneStore::all() const
{
    QList<SharedScene> scenes;
    const QStringList infos = m_dir.entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString& info : infos) {
        SharedScene s;
        if (find(info.chopped(5), &s))
            scenes.append(s);
    }
    std::sort(scenes.begin(), scenes.end(),
              [](const SharedScene& a, const SharedScene& b) { return a.uploaded > b.uploaded; });
    return scenes;
}

QList<SharedScene> SceneStore::ownedBy(const QString& user) const
{
    QList<SharedScene> scenes = all();
    scenes.removeIf([&user](const SharedScene& s) { return s.user != user; });
    return scenes;
}

SceneStore::Usage SceneStore::usage(const QString& user) const
{
    Usage u;
    for (const SharedScene& s : ownedBy(user)) {
        ++u.scenes;
        u.bytes += s.size;
    }
    return u;
}

bool SceneStore::remove(const QString& id)
{
    SharedScene s;
    if (!find(id, &s))
        return false;
    // The description goes first: a file without one is neither listed nor
    // served.
    if (!QFile::remove(m_dir.filePath(id + QStringLiteral(".json"))))
        return false;
    QFile::remove(filePath(s));
    return true;
}
