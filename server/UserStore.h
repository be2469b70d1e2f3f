// The share server's accounts and login sessions, in its database (Database.h):
//
//   users     NAME, SALT(hex), ITERATIONS, PBKDF2-HMAC-SHA256(hex)
//   sessions  SHA-256 OF THE TOKEN(hex), NAME, ISSUED(seconds since 1970), THE SALT(hex) THE PASSWORD
//             HAD THEN
//
// Only hashes are kept: nothing there can be turned back into a password or a token. Nothing is held
// in memory between requests, so users added or removed while the server runs, by its own commands or
// by another server on the same database, count at once; a new password has a new salt, which ends
// the sessions of the old one.
//
// A login is split in three so that the slow part, the hashing, runs on a worker thread while the server
// keeps answering: prepareLogin and finishLogin use the database on the server's thread, checkLogin
// only hashes and may run anywhere.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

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

    explicit UserStore(Database& db);

    // A name is 1 to 64 characters with no control characters (tabs and line breaks included).
    static bool isValidName(const QString& name);

    // Adds the user or replaces the password. False (with *error) for an invalid name, a password
    // shorter than kMinPasswordLength characters, or when the database cannot be written.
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
    bool account(const QString& name, Account* a) const;

    Database& m_db;
};
