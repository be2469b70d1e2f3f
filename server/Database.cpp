#include "Database.h"

#include <QFile>
#include <QSqlError>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>
#include <cstdio>

namespace {

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("quorvane-share-%1").arg(++counter);
}

// Both databases take these: text, 64-bit integers, and hexadecimal for the hashes.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS users (name TEXT PRIMARY KEY, salt TEXT NOT NULL, iterations INTEGER NOT NULL, "
    "hash TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, user_name TEXT NOT NULL, "
    "issued BIGINT NOT NULL, salt TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS sessions_by_user ON sessions (user_name, issued)",
    "CREATE TABLE IF NOT EXISTS scenes (id TEXT PRIMARY KEY, name TEXT NOT NULL, size BIGINT NOT NULL, "
    "uploaded BIGINT NOT NULL, kind TEXT NOT NULL, user_name TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS scenes_by_date ON scenes (uploaded)",
    "CREATE INDEX IF NOT EXISTS scenes_by_user ON scenes (user_name, uploaded)",
    // Failed logins per name or address ("scope"), and the names and addresses refused until a time.
    "CREATE TABLE IF NOT EXISTS login_failures (scope TEXT NOT NULL, who TEXT NOT NULL, failed_at BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS login_failures_by_who ON login_failures (scope, who, failed_at)",
    "CREATE INDEX IF NOT EXISTS login_failures_by_time ON login_failures (failed_at)",
    "CREATE TABLE IF NOT EXISTS login_locks (scope TEXT NOT NULL, who TEXT NOT NULL, locked_until BIGINT NOT NULL, "
    "PRIMARY KEY (scope, who))",
};

void logLine(const QString& line)
{
    std::fprintf(stderr, "quorvane-share-server: %s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace

bool Database::parseUrl(const QString& url, const QDir& dataDir, Target* target, QString* error)
{
    *target = Target();
    if (url.isEmpty()) {
        target->driver = QStringLiteral("QSQLITE");
        target->file = dataDir.absoluteFilePath(defaultFileName());
        target->shown = target->file;
        return true;
    }
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || (u.scheme() != QLatin1String("postgresql") && u.scheme() != QLatin1String("postgres"))) {
        *error = QStringLiteral("--database takes postgresql://USER:PASSWORD@HOST:PORT/NAME");
        return false;
    }
    target->driver = QStringLiteral("QPSQL");
    target->host = u.host();
    const QString socketFolder = QUrlQuery(u).queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    if (!socketFolder.isEmpty())
        target->host = socketFolder;
    target->port = u.port(-1);
    target->name = u.path().mid(1);
    target->user = u.userName(QUrl::FullyDecoded);
    target->password = u.password(QUrl::FullyDecoded);
    if (target->name.isEmpty() || target->name.contains(QLatin1Char('/'))) {
        *error = QStringLiteral("--database names no database: postgresql://USER:PASSWORD@HOST:PORT/NAME");
        return false;
    }
    QUrl shown = u;
    shown.setPassword(QString());
    target->shown = shown.toString();
    return true;
}

Database::Database(const QString& url, const QDir& dataDir) : m_connectionName(nextConnectionName())
{
    if (!parseUrl(url, dataDir, &m_target, &m_error))
        return;
    QSqlDatabase db = QSqlDatabase::addDatabase(m_target.driver, m_connectionName);
    const auto failed = [this](const QString& why) {
        // The drivers' reasons run over several lines; the operator gets one.
        QStringList parts = why.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString& part : parts)
            part = part.simplified();
        parts.removeAll(QString());
        m_error =
            QStringLiteral("cannot open the database %1: %2").arg(m_target.shown, parts.join(QStringLiteral("; ")));
    };
    if (!db.isValid()) {
        failed(QStringLiteral("the Qt SQL driver %1 is not installed").arg(m_target.driver));
        return;
    }
    if (isPostgres()) {
        db.setHostName(m_target.host);
        if (m_target.port > 0)
            db.setPort(m_target.port);
        db.setDatabaseName(m_target.name);
        db.setUserName(m_target.user);
        db.setPassword(m_target.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    } else {
        db.setDatabaseName(m_target.file);
        // Another process (an operator's command) may hold the file for a moment.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    if (!db.open()) {
        failed(db.lastError().text());
        return;
    }
    if (!isPostgres()) {
        // Only the server's user reads the hashes.
        QFile::setPermissions(m_target.file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QSqlQuery q(db);
        // Readers go on while a change is written; a change is on disk when its transaction ends.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.exec(QStringLiteral("PRAGMA synchronous=FULL"))) {
            failed(q.lastError().text());
            return;
        }
    }
    if (!createSchema()) {
        failed(m_error);
        return;
    }
    if (!importOldFiles(dataDir)) {
        m_error = QStringLiteral("cannot import the records of %1 into %2: %3")
                      .arg(dataDir.absolutePath(), m_target.shown, m_error);
        return;
    }
    m_open = true;
}

Database::~Database()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool Database::run(QSqlQuery* query, const QString& sql, const QVariantList& values)
{
    *query = QSqlQuery(connection());
    query->setForwardOnly(true);
    bool ok = query->prepare(sql);
    if (ok) {
        for (const QVariant& v : values)
            query->addBindValue(v);
        ok = query->exec();
    }
    if (!ok)
        logLine(QStringLiteral("database %1: %2").arg(m_target.shown, query->lastError().text().trimmed()));
    return ok;
}

bool Database::transaction(const std::function<bool()>& body)
{
    QSqlDatabase db = connection();
    if (!db.transaction()) {
        logLine(QStringLiteral("database %1: %2").arg(m_target.shown, db.lastError().text().trimmed()));
        return false;
    }
    if (body() && db.commit())
        return true;
    db.rollback();
    return false;
}

bool Database::createSchema()
{
    QSqlDatabase db = connection();
    QString why;
    const bool ok = transaction([&] {
        QSqlQuery q(db);
        // Two servers starting at once on one PostgreSQL database make the tables one after the other.
        if (isPostgres() && !q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7153360212)"))) {
            why = q.lastError().text();
            return false;
        }
        for (const char* statement : kSchema) {
            if (!q.exec(QLatin1String(statement))) {
                why = q.lastError().text();
                return false;
            }
        }
        if (!q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version"))) {
            why = q.lastError().text();
            return false;
        }
        const QVariant version = q.next() ? q.value(0) : QVariant();
        if (version.isNull())
            return q.exec(QStringLiteral("INSERT INTO schema_version (version) VALUES (%1)").arg(kSchemaVersion)) ||
                   (why = q.lastError().text(), false);
        if (version.toInt() > kSchemaVersion) {
            why = QStringLiteral("its tables are of a newer server (version %1; this one knows %2)")
                      .arg(version.toInt())
                      .arg(kSchemaVersion);
            return false;
        }
        return true;
    });
    if (!ok)
        m_error = why.isEmpty() ? connection().lastError().text() : why;
    return ok;
}
