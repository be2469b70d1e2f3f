#include "LoginThrottle.h"

#include "Database.h"
#include "UserStore.h"

#include <QDateTime>

#include <algorithm>

namespace {

const char kName[] = "name";
const char kAddress[] = "address";

// Names longer than any user's are cut: they all fail alike, and need not be kept whole.
QString nameKey(const QString& name)
{
    return name.left(UserStore::kMaxNameLength + 1);
}

} // namespace

LoginThrottle::LoginThrottle(Database& db) : m_db(db)
{}

bool LoginThrottle::isLocked(const char* scope, const QString& key, qint64 now)
{
    QSqlQuery q;
    return m_db.run(&q, QStringLiteral("SELECT 1 FROM login_locks WHERE scope = ? AND who = ? AND locked_until > ?"),
                    {QLatin1String(scope), key, now}) &&
           q.next();
}

LoginThrottle::State LoginThrottle::state(const QString& name, const QString& address)
{
    // The servers sharing a database share the clock of the day, not a process's own.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (isLocked(kAddress, address, now))
        return State::AddressLocked;
    if (isLocked(kName, nameKey(name), now))
        return State::NameLocked;
    return State::Open;
}

int LoginThrottle::count(const char* scope, const QString& key, int limit, qint64 now)
{
    const QVariant s = QLatin1String(scope);
    QSqlQuery q;
    if (!m_db.run(&q, QStringLiteral("INSERT INTO login_failures (scope, who, failed_at) VALUES (?, ?, ?)"),
                  {s, key, now}) ||
        !m_db.run(&q,
                  QStringLiteral("SELECT COUNT(*) FROM login_failures WHERE scope = ? AND who = ? AND failed_at > ?"),
                  {s, key, now - kWindowMs}) ||
        !q.next())
        return 1;
    const int n = q.value(0).toInt();
    if (n >= limit) {
        m_db.run(&q, QStringLiteral("DELETE FROM login_locks WHERE scope = ? AND who = ?"), {s, key});
        m_db.run(&q, QStringLiteral("INSERT INTO login_locks (scope, who, locked_until) VALUES (?, ?, ?)"),
                 {s, key, now + kLockMs});
        m_db.run(&q, QStringLiteral("DELETE FROM login_failures WHERE scope = ? AND who = ?"), {s, key});
    }
    return n;
}

int LoginThrottle::failed(const QString& name, const QString& address)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    int forName = 1;
    m_db.transaction([&] {
        QSqlQuery q;
        // What is over counts no more anywhere: dropped as failures come, so the tables stay small.
        m_db.run(&q, QStringLiteral("DELETE FROM login_failures WHERE failed_at <= ?"), {now - kWindowMs});
        m_db.run(&q, QStringLiteral("DELETE FROM login_locks WHERE locked_until <= ?"), {now});
        forName = count(kName, nameKey(name), kMaxFailuresPerName, now);
        count(kAddress, address, kMaxFailuresPerAddress, now);
        return true;
    });
    return std::min(kMaxDelayMs, kDelayStepMs * (forName - 1));
}

void LoginThrottle::succeeded(const QString& name)
{
    // The address keeps its count: its own good logins must not clear the guesses at other names.
    m_db.transaction([&] {
        QSqlQuery q;
        return m_db.run(&q, QStringLiteral("DELETE FROM login_failures WHERE scope = ? AND who = ?"),
                        {QLatin1String(kName), nameKey(name)}) &&
               m_db.run(&q, QStringLiteral("DELETE FROM login_locks WHERE scope = ? AND who = ?"),
                        {QLatin1String(kName), nameKey(name)});
    });
}
