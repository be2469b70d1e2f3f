// The share server's accounts and login sessions, in two small files of its data folder:
//
//   users     one line per user: NAME TAB SALT(hex) TAB ITERATIONS TAB PBKDF2-HMAC-SHA256(hex)
//   sessions  one line per login: SHA-256 OF THE TOKEN(hex) TAB NAME TAB ISSUED(seconds since 1970)
//             TAB THE SALT(hex) THE PASSWORD HAD THEN
//
// Only hashes are kept: neither file can be turned back into a password or a token. Both are written
// whole through a temporary file and readable by the server's user alone. The users file is read again
// when it changes, so users added or removed while the server runs count at once; a new password has
// a new salt, which ends the sessions of the old one.
//
// A login is split in three so that the slow part, the hashing, runs on a worker thread while the server
// keeps answering: prepareLogin and finishLogin read and write the files on the server's thread,
// checkLogin only hashes and may run anywhere.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>

class UserStore
{
public:
    // PBKDF2-HMAC-SHA256 rounds for new hashes. Older lines keep their own count, still log in, and
    // are hashed again with this count at their next good login.
    static constexpr int kIterations = 600000;
    static constexpr int kMinPasswordLength = 8; // characters
    static constexpr int kMaxNameLength = 64;
    static constexpr qint64 kSessionLifetimeSeconds = qint64(90) * 24 * 3600;
    static constexpr int kMaxSessionsPerUser = 20;

    explicit UserStore(const QDir& dataDir);

    // A name is 1 to 64 characters with no control characters (tabs and line breaks included).
    static bool isValidName(const QString& name);

    // Adds the user or replaces the password. False (with *error) for an invalid name, a password
    // shorter than kMinPasswordLength characters, or when the file cannot be written.
    bool setPassword(const QString& name, const QByteArray& password, QString* error);
    bool removeUser(const QString& name);
    QStringList userNames() const;

    // One way of reading a login body as a name and a password, with the hash the password must give.
    struct Candidate
    {
        QString name;
        QByteArray password;
        QByteArray salt;
        int iterations = kIterations;
        QByteArray hash;
        bool dummy = false; // an unknown name, hashed only so that it takes as long as a known one
    };
    struct LoginAttempt
    {
        bool wellFormed = false;
        QString name; // whom the failures count against
        QList<Candidate> candidates;
    };
    struct LoginVerdict
    {
        int matched = -1;        // index into the candidates
        QByteArray upgradedHash; // the password hashed with kIterations, when the stored count was lower
    };

    // The body of a login request, "name=NAME&pass=PASSWORD" as typed (not percent-encoded): since a
    // name or password may hold "&pass=", every split naming a user is tried (a handful at most); when
    // none does, the password is hashed against a dummy of kIterations rounds all the same.
    LoginAttempt prepareLogin(const QByteArray& body);
    // The hashing; thread-safe, touches nothing of the store.
    static LoginVerdict checkLogin(const LoginAttempt& attempt);
    // A new session token on success, else empty; `storeFailed` tells a right password whose session
    // could not be written. Stores the upgraded hash when the account is still the one hashed.
    QByteArray finishLogin(const LoginAttempt& attempt, const LoginVerdict& verdict, bool* storeFailed);

    // The user a token belongs to; empty when it is unknown or has expired.
    QString userForToken(const QByteArray& token);
    // Logging out: the token no longer opens anything.
    void endSession(const QByteArray& token);

private:
    struct Account
    {
        QByteArray salt;
        int iterations = kIterations;
        QByteArray hash;
    };
    struct Session
    {
        QString user;
        qint64 issued = 0;
        QByteArray salt;
    };

    void reloadUsersIfChanged();
    void loadUsers();
    void loadSessions();
    bool saveUsers() const;
    bool saveSessions() const;

    QDir m_dir;
    QDateTime m_usersStamp;
    QHash<QString, Account> m_users;
    QHash<QByteArray, Session> m_sessions; // by the token's hash
};

// Failed logins counted per name and per address, in memory (a restart forgets them). Each failure
// holds the answer back a little longer; enough of them within kWindowMs refuse every login for that
// name, or from that address, for kLockMs, even with the right password. Refused logins are not hashed.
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

    LoginThrottle();
    State state(const QString& name, const QString& address);
    // Counts a failure; how long to hold the answer back, in milliseconds.
    int failed(const QString& name, const QString& address);
    void succeeded(const QString& name);

private:
    struct Record
    {
        QList<qint64> failures; // within the window, oldest first
        qint64 lockedUntil = 0;
    };
    bool isLocked(const QHash<QString, Record>& records, const QString& key, qint64 now) const;
    static int count(QHash<QString, Record>* records, const QString& key, int limit, qint64 lockMs, qint64 now);
    void prune(qint64 now);

    QElapsedTimer m_clock;
    QHash<QString, Record> m_names;
    QHash<QString, Record> m_addresses;
};
