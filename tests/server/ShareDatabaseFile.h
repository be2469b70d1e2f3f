// The share server's default database, the SQLite file in its data folder, read and written by a test
// while no server holds it.
#pragma once

#include <QByteArrayList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <algorithm>

class ShareDatabaseFile
{
public:
    explicit ShareDatabaseFile(const QString& dataDir)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(dataDir + QStringLiteral("/share.sqlite"));
        db.open();
    }
    ~ShareDatabaseFile()
    {
        QSqlDatabase::database(name(), false).close();
        QSqlDatabase::removeDatabase(name());
    }

    bool execute(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(QSqlDatabase::database(name(), false));
        if (!q.prepare(sql))
            return false;
        for (const QVariant& v : values)
            q.addBindValue(v);
        return q.exec();
    }

    // A user's row as the users file had it: name, salt (hex), rounds, hash (hex); empty when none.
    QByteArrayList user(const QString& userName)
    {
        QSqlQuery q(QSqlDatabase::database(name(), false));
        q.prepare(QStringLiteral("SELECT name, salt, iterations, hash FROM users WHERE name = ?"));
        q.addBindValue(userName);
        if (!q.exec() || !q.next())
            return {};
        return {q.value(0).toString().toUtf8(), q.value(1).toString().toLatin1(), q.value(2).toString().toLatin1(),
                q.value(3).toString().toLatin1()};
    }

    // Every row of a table, a line each (columns separated by tabs), sorted.
    QByteArray rows(const QString& table)
    {
        QSqlQuery q(QSqlDatabase::database(name(), false));
        QByteArrayList lines;
        if (q.exec(QStringLiteral("SELECT * FROM ") + table)) {
            while (q.next()) {
                QStringList fields;
                for (int i = 0; i < q.record().count(); ++i)
                    fields.append(q.value(i).toString());
                lines.append(fields.join(QLatin1Char('\t')).toUtf8());
            }
        }
        std::sort(lines.begin(), lines.end());
        return lines.join('\n');
    }

private:
    static QString name() { return QStringLiteral("test-share-database"); }
};
