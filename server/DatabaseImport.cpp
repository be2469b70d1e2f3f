// Servers before the database kept their records in files of the data folder:
//
//   users            NAME TAB SALT(hex) TAB ITERATIONS TAB PBKDF2-HMAC-SHA256(hex), one line per user
//   sessions         SHA-256 OF THE TOKEN(hex) TAB NAME TAB ISSUED(seconds since 1970) TAB SALT(hex)
//   scenes/ID.json   {"name", "size", "uploaded" (ISO 8601 with ms), "kind" ("viewer"/"mobile"), "user"}
//
// The first start on an empty database takes them over in one transaction and renames them
// ("users.migrated", ...), so they are never read again; logins, tokens and scene addresses stay valid.
#include "Database.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlError>

#include <cstdio>

namespace {

constexpr qint64 kMaxOldFileBytes = qint64(16) * 1024 * 1024;
constexpr char kMigrated[] = ".migrated";

QList<QByteArrayList> readRows(const QString& path, int columns)
{
    QList<QByteArrayList> rows;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxOldFileBytes)
        return rows;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QByteArrayList fields = line.split('\t');
        if (fields.size() == columns)
            rows.append(fields);
    }
    return rows;
}

bool isEmpty(Database& db, bool* empty)
{
    QSqlQuery q;
    if (!db.run(&q, QStringLiteral("SELECT (SELECT COUNT(*) FROM users) + (SELECT COUNT(*) FROM sessions) + "
                                   "(SELECT COUNT(*) FROM scenes)")) ||
        !q.next())
        return false;
    *empty = q.value(0).toLongLong() == 0;
    return true;
}

} // namespace

bool Database::importOldFiles(const QDir& dataDir)
{
    const QString usersFile = dataDir.filePath(QStringLiteral("users"));
    const QString sessionsFile = dataDir.filePath(QStringLiteral("sessions"));
    const QDir scenesDir(dataDir.filePath(QStringLiteral("scenes")));
    static const QRegularExpression sceneInfo(QStringLiteral("^[0-9a-f]{32}\\.json$"));
    QStringList infos = scenesDir.entryList({QStringLiteral("*.json")}, QDir::Files);
    infos.removeIf([](const QString& name) { return !sceneInfo.match(name).hasMatch(); });
    if (!QFile::exists(usersFile) && !QFile::exists(sessionsFile) && infos.isEmpty())
        return true;
    bool empty = false;
    if (!isEmpty(*this, &empty)) {
        m_error = connection().lastError().text();
        return false;
    }
    if (!empty)
        return true; // the files were put back beside a database in use: the database holds the truth

    int users = 0;
    int sessions = 0;
    int scenes = 0;
    QString why;
    const auto insert = [&](const QString& sql, const QVariantList& values) {
        QSqlQuery q;
        if (run(&q, sql, values))
            return true;
        why = q.lastError().text();
        return false;
    };
    const bool ok = transaction([&] {
        for (const QByteArrayList& row : readRows(usersFile, 4)) {
            if (!insert(QStringLiteral("INSERT INTO users (name, salt, iterations, hash) VALUES (?, ?, ?, ?)"),
                        {QString::fromUtf8(row.at(0)), QString::fromLatin1(row.at(1)), row.at(2).toInt(),
                         QString::fromLatin1(row.at(3))}))
                return false;
            ++users;
        }
        for (const QByteArrayList& row : readRows(sessionsFile, 4)) {
            if (!insert(
                    QStringLiteral("INSERT INTO sessions (token_hash, user_name, issued, salt) VALUES (?, ?, ?, ?)"),
                    {QString::fromLatin1(row.at(0)), QString::fromUtf8(row.at(1)), row.at(2).toLongLong(),
                     QString::fromLatin1(row.at(3))}))
                return false;
            ++sessions;
        }
        for (const QString& info : infos) {
            QFile f(scenesDir.filePath(info));
            if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxOldFileBytes)
                continue;
            const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
            const QString id = info.chopped(5);
            if (o.isEmpty() || !QFile::exists(scenesDir.filePath(id + QStringLiteral(".scene"))))
                continue;
            const QDateTime uploaded =
                QDateTime::fromString(o.value(QStringLiteral("uploaded")).toString(), Qt::ISODateWithMs);
            if (!insert(
                    QStringLiteral(
                        "INSERT INTO scenes (id, name, size, uploaded, kind, user_name) VALUES (?, ?, ?, ?, ?, ?)"),
                    {id, o.value(QStringLiteral("name")).toString(), qint64(o.value(QStringLiteral("size")).toDouble()),
                     uploaded.isValid() ? uploaded.toMSecsSinceEpoch() : qint64(0),
                     o.value(QStringLiteral("kind")).toString() == QLatin1String("mobile") ? QStringLiteral("mobile")
                                                                                           : QStringLiteral("viewer"),
                     o.value(QStringLiteral("user")).toString()}))
                return false;
            ++scenes;
        }
        return true;
    });
    if (!ok) {
        m_error = why.isEmpty() ? connection().lastError().text() : why;
        return false;
    }
    // Renamed only once the database holds them; a rename that fails leaves a file the non-empty
    // database ignores from now on.
    for (const QString& file : {usersFile, sessionsFile})
        if (QFile::exists(file))
            QFile::rename(file, file + QLatin1String(kMigrated));
    for (const QString& info : infos)
        QFile::rename(scenesDir.filePath(info), scenesDir.filePath(info + QLatin1String(kMigrated)));
    std::printf("Imported %d users, %d login sessions and %d scenes from the files in %s into %s; the files "
                "are renamed *.migrated\n",
                users, sessions, scenes, dataDir.absolutePath().toUtf8().constData(),
                m_target.shown.toUtf8().constData());
    std::fflush(stdout);
    return true;
}
