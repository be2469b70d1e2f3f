// Failed logins counted per name and per address in the database, so that every server on one
// database holds the same limits and a restart forgets nothing. Each failure holds the answer back a
// little longer; enough of them within kWindowMs refuse every login for that name, or from that
// address, for kLockMs, even with the right password. Refused logins are not hashed.
#pragma once

#include <QString>

class Database;

class LoginThrottle
{
public:
    static constexpr int kMaxFailuresPerName = 5;
    static constexpr int kMaxFailuresPerAddress = 20;
    static constexpr qint64 kWindowMs = qint64(15) * 60 * 1000;
    static constexpr qint64 kLockMs = qint64(15) * 60 * 1000;
    // The answer to the n-th failure for a name within the window waits (n - 1) steps, at most the cap.
    static constexpr int kDelayStepMs = 200;
    static constexpr int kMaxDelayMs = 2000;

    enum class State { Open, NameLocked, AddressLocked };

    explicit LoginThrottle(Database& db);
    State state(const QString& name, const QString& address);
    // Counts a failure; how long to hold the answer back, in milliseconds.
    int failed(const QString& name, const QString& address);
    void succeeded(const QString& name);

private:
    bool isLocked(const char* scope, const QString& key, qint64 now);
    int count(const char* scope, const QString& key, int limit, qint64 now);

    Database& m_db;
};
