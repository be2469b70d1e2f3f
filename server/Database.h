// The share server's records (users, login sessions, scenes, failed logins) in one SQL database through
// Qt SQL: by default an SQLite file in the data folder, or a PostgreSQL database that several server
// processes share (`postgresql://USER:PASSWORD@HOST:PORT/NAME`, `?host=/socket/folder` for a local
// socket). Archives stay files in the data folder either way.
//
// Every change is one transaction and nothing is cached in the process, so servers on one PostgreSQL
// database see each other's changes at once. A Qt SQL connection belongs to the thread that opened it:
// only the server's own thread may use a Database (the hashing workers never do).
#pragma once

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>

class Database
{
public:
    static constexpr int kSchemaVersion = 1;

    // Where and how to connect, read from a URL; `shown` is the URL without its password.
    struct Target
    {
        QString driver; // "QSQLITE" or "QPSQL"
        QString file;   // SQLite
        QString host;   // PostgreSQL: a name, an address or a socket folder
        int port = -1;
        QString name;
        QString user;
        QString password;
        QString shown;
    };
    // An empty URL is the SQLite file in the data folder. False with *error for anything else.
    static bool parseUrl(const QString& url, const QDir& dataDir, Target* target, QString* error);
    static QString defaultFileName() { return QStringLiteral("share.sqlite"); }

    // Opens (making the tables when needed) and imports the records of older servers' files the first
    // time; isOpen() and error() tell how that went.
    Database(const QString& url, const QDir& dataDir);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool isOpen() const { return m_open; }
    // One line: which database and the driver's reason.
    QString error() const { return m_error; }
    bool isPostgres() const { return m_target.driver == QLatin1String("QPSQL"); }

    // A query prepared on this connection with its values bound in order; false when it fails (the
    // driver's reason goes to the operator's log).
    bool run(QSqlQuery* query, const QString& sql, const QVariantList& values = {});
    // Runs `body` in one transaction: committed when it returns true, rolled back otherwise.
    bool transaction(const std::function<bool()>& body);

    QSqlDatabase connection() const;

private:
    bool createSchema();
    bool importOldFiles(const QDir& dataDir);

    Target m_target;
    QString m_connectionName;
    bool m_open = false;
    QString m_error;
};
