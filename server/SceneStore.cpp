/*
 * Keeps each shared scene as a file named by a random 32-digit hexadecimal id in the scenes
 * folder, plus one database row holding its metadata. add and addFile both get a fresh id and
 * cleaned name from newScene, put the file in place, and then call record, which inserts the row
 * in a transaction and deletes the file again if the insert fails. Every read goes through select,
 * which prefixes the shared column list so that sceneAt can read fixed positions 0 to 5. remove
 * works the other way round: it deletes the row first and the file second.
 */
#include "SceneStore.h"

#include "Database.h"
#include "SaveFile.h"
#include "SceneName.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// An upload still arriving is written to at least every few seconds (the connection limits close a
// slower one); a file untouched this long is what a stopped server left behind.
constexpr qint64 kStaleSpoolSeconds = 24 * 3600;

QString newId()
{
    // Four 32-bit words from the system generator make 16 bytes, and toHex turns them into 32
    // lowercase digits, exactly the form isValidId accepts.
    quint32 words[4];
    QRandomGenerator::system()->generate(std::begin(words), std::end(words));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

QString kindName(SceneKind kind)
{
    // sceneAt maps this text back, and any stored value other than "mobile" reads as Viewer.
    return kind == SceneKind::Mobile ? QStringLiteral("mobile") : QStringLiteral("viewer");
}

const QString& columns()
{
    // The column order must match the indices sceneAt reads; the trailing space lets select append
    // a WHERE or ORDER BY clause directly.
    static const QString c = QStringLiteral("SELECT id, name, size, uploaded, kind, user_name FROM scenes ");
    return c;
}

SharedScene sceneAt(const QSqlQuery& q)
{
    SharedScene s;
    s.id = q.value(0).toString();
    s.name = q.value(1).toString();
    s.size = q.value(2).toLongLong();
    // The database keeps the upload time as milliseconds since the epoch, in UTC.
    s.uploaded = QDateTime::fromMSecsSinceEpoch(q.value(3).toLongLong(), Qt::UTC);
    s.kind = q.value(4).toString() == QLatin1String("mobile") ? SceneKind::Mobile : SceneKind::Viewer;
    s.user = q.value(5).toString();
    return s;
}

} // namespace

SceneStore::SceneStore(Database& db, const QDir& dataDir)
    : m_db(db), m_dir(dataDir.filePath(QStringLiteral("scenes"))), m_spool(dataDir.filePath(QStringLiteral("spool")))
{
    QDir().mkpath(m_dir.path());
    QDir().mkpath(m_spool.path());
    // Only spool files last modified more than 24 hours before now are removed; younger ones are
    // left alone.
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-kStaleSpoolSeconds);
    // Hidden and System are included so that dot files and special files in the spool are found as
    // well.
    QDirIterator it(m_spool.path(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().lastModified() < staleBefore)
            QFile::remove(it.filePath());
    }
}

bool SceneStore::isUsable() const
{
    // The constructor ignores what mkpath returns, so this check is the only place a missing
    // folder shows up.
    return m_dir.exists() && m_spool.exists();
}

QString SceneStore::spoolDir() const
{
    return m_spool.path();
}

bool SceneStore::isValidId(const QString& id)
{
    // Exactly 32 lowercase hexadecimal digits; uppercase or any other length fails, so no other
    // text reaches a file path or a query.
    static const QRegularExpression re(QStringLiteral("^[0-9a-f]{32}$"));
    return re.match(id).hasMatch();
}

QString SceneStore::cleanName(const QString& uploadedName, SceneKind kind)
{
    return cleanSceneName(uploadedName, kind);
}

namespace {

SharedScene newScene(const QDir& dir, const QString& uploadedName, SceneKind kind, const QString& user)
{
    SharedScene s;
    // 128 random bits do not meet twice; the file check only keeps an unlikely clash from replacing one.
    do
        s.id = newId();
    while (QFile::exists(dir.filePath(s.id + QStringLiteral(".scene"))));
    s.name = SceneStore::cleanName(uploadedName, kind);
    // Milliseconds, as the database keeps it.
    s.uploaded = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch(), Qt::UTC);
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
    // If the write fails, nothing has been recorded yet, so returning false leaves no row.
    if (!quorvane::saveFile(scenePath, data))
        return false;
    return record(s, scenePath, stored);
}

bool SceneStore::addFile(const QString& completedFile, const QString& uploadedName, SceneKind kind, const QString& user,
                         SharedScene* stored)
{
    SharedScene s = newScene(m_dir, uploadedName, kind, user);
    // The size is read before the rename, while the file is still at its spool path.
    s.size = QFileInfo(completedFile).size();
    const QString scenePath = m_dir.filePath(s.id + QStringLiteral(".scene"));
    // On failure the spool file is deleted, so the caller's file is gone whatever the outcome.
    if (!QFile::rename(completedFile, scenePath)) {
        QFile::remove(completedFile);
        return false;
    }
    return record(s, scenePath, stored);
}

bool SceneStore::record(const SharedScene& s, const QString& scenePath, SharedScene* stored)
{
    // The record comes after the file: a scene is listed only once it can be served.
    const bool ok = m_db.transaction([&] {
        QSqlQuery q;
        return m_db.run(
            &q,
            QStringLiteral("INSERT INTO scenes (id, name, size, uploaded, kind, user_name) VALUES (?, ?, ?, ?, ?, ?)"),
            {s.id, s.name, s.size, s.uploaded.toMSecsSinceEpoch(), kindName(s.kind), s.user});
    });
    // On failure the file is deleted and *stored is left untouched.
    if (!ok) {
        QFile::remove(scenePath);
        return false;
    }
    *stored = s;
    return true;
}

QList<SharedScene> SceneStore::select(const QString& where, const QVariantList& values) const
{
    QList<SharedScene> scenes;
    QSqlQuery q;
    // A failed query returns an empty list, which looks the same as a query with no rows.
    if (m_db.run(&q, columns() + where, values))
        while (q.next())
            scenes.append(sceneAt(q));
    return scenes;
}

bool SceneStore::find(const QString& id, SharedScene* scene) const
{
    if (!isValidId(id))
        return false;
    const QList<SharedScene> found = select(QStringLiteral("WHERE id = ?"), {id});
    // A row whose file is missing counts as not found.
    if (found.isEmpty() || !QFile::exists(filePath(found.first())))
        return false;
    *scene = found.first();
    return true;
}

QString SceneStore::filePath(const SharedScene& scene) const
{
    return m_dir.filePath(scene.id + QStringLiteral(".scene"));
}

QList<SharedScene> SceneStore::all() const
{
    // When two scenes have the same upload time, sorting by id as well keeps the order stable.
    return select(QStringLiteral("ORDER BY uploaded DESC, id"), {});
}

QList<SharedScene> SceneStore::ownedBy(const QString& user) const
{
    return select(QStringLiteral("WHERE user_name = ? ORDER BY uploaded DESC, id"), {user});
}

SceneStore::Usage SceneStore::usage(const QString& user) const
{
    Usage u;
    QSqlQuery q;
    // For a user with no scenes, COUNT gives 0 and SUM gives NULL, which toLongLong reads as 0.
    if (m_db.run(&q, QStringLiteral("SELECT COUNT(*), SUM(size) FROM scenes WHERE user_name = ?"), {user}) &&
        q.next()) {
        u.scenes = q.value(0).toInt();
        u.bytes = q.value(1).toLongLong();
    }
    return u;
}

bool SceneStore::remove(const QString& id)
{
    if (!isValidId(id))
        return false;
    bool found = false;
    // The record goes first: a file without one is neither listed nor served.
    const bool ok = m_db.transaction([&] {
        QSqlQuery q;
        if (!m_db.run(&q, QStringLiteral("DELETE FROM scenes WHERE id = ?"), {id}))
            return false;
        // If no row matched, found stays false and the method returns false without touching any
        // file.
        found = q.numRowsAffected() > 0;
        return true;
    });
    if (!ok || !found)
        return false;
    // The result of the file removal is ignored; once the row is gone, the scene is no longer
    // listed or served either way.
    QFile::remove(m_dir.filePath(id + QStringLiteral(".scene")));
    return true;
}
