#include "UserStore.h"

#include "Database.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <algorithm>

namespace {

QByteArray randomBytes(int n)
{
    QByteArray out(n, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(out.data()),
                                         reinterpret_cast<quint32*>(out.data() + n));
    return out;
}

QByteArray tokenHash(const QByteArray& token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

// Compares without stopping at the first difference, so the time taken says nothing about the hash.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

// An unknown name is hashed against this, with a salt and round count like a real account's, so that
// it answers no sooner than a known one. No password gives it: the comparison is never taken.
const QByteArray& dummySalt()
{
    static const QByteArray salt = QByteArrayLiteral("no-such-user-0x5");
    return salt;
}

QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, iterations, 32);
}

} // namespace

UserStore::UserStore(Database& db) : m_db(db)
{}

bool UserStore::isValidName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxNameLength)
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool UserStore::account(const QString& name, Account* a) const
{
    QSqlQuery q;
    if (!m_db.run(&q, QStringLiteral("SELECT salt, iterations, hash FROM users WHERE name = ?"), {name}) || !q.next())
        return false;
    a->salt = QByteArray::fromHex(q.value(0).toString().toLatin1());
    a->iterations = q.value(1).toInt();
    a->hash = QByteArray::fromHex(q.value(2).toString().toLatin1());
    // A round count far above ours would only hold a worker for minutes.
    return a->iterations > 0 && a->iterations <= 20 * kIterations && !a->hash.isEmpty();
}

bool UserStore::setPassword(const QString& name, const QByteArray& password, QString* error)
{
    if (!isValidName(name)) {
        *error = QStringLiteral("a user name is 1 to %1 characters without tabs or line breaks").arg(kMaxNameLength);
        return false;
    }
    if (QString::fromUtf8(password).toUcs4().size() < kMinPasswordLength) {
        *error = QStringLiteral("a password has at least %1 characters").arg(kMinPasswordLength);
        return false;
    }
    Account a;
    a.salt = randomBytes(16);
    a.hash = pbkdf2(password, a.salt, a.iterations);
    QSqlQuery q;
    const bool stored = m_db.transaction([&] {
        return m_db.run(&q, QStringLiteral("DELETE FROM users WHERE name = ?"), {name}) &&
               m_db.run(&q, QStringLiteral("INSERT INTO users (name, salt, iterations, hash) VALUES (?, ?, ?, ?)"),
                        {name, QString::fromLatin1(a.salt.toHex()), a.iterations, QString::fromLatin1(a.hash.toHex())});
    });
    if (!stored) {
        *error = QStringLiteral("cannot write the user to the database");
        return false;
    }
    return true;
}

bool UserStore::removeUser(const QString& name)
{
    bool found = false;
    return m_db.transaction([&] {
        QSqlQuery q;
        if (!m_db.run(&q, QStringLiteral("DELETE FROM users WHERE name = ?"), {name}))
            return false;
        found = q.numRowsAffected() > 0;
        // Its sessions end with it; a user added again under that name starts afresh.
        return m_db.run(&q, QStringLiteral("DELETE FROM sessions WHERE user_name = ?"), {name});
    }) && found;
}

QStringList UserStore::userNames() const
{
    QStringList names;
    QSqlQuery q;
    if (m_db.run(&q, QStringLiteral("SELECT name FROM users")))
        while (q.next())
            names.append(q.value(0).toString());
    // Sorted here, not by the database's collation, so every database lists alike.
    names.sort();
    return names;
}

UserStore::LoginAttempt UserStore::prepareLogin(const QByteArray& body)
{
    static const QByteArray kName = QByteArrayLiteral("name=");
    static const QByteArray kPass = QByteArrayLiteral("&pass=");
    LoginAttempt attempt;
    const qsizetype first = body.indexOf(kPass);
    if (!body.startsWith(kName) || first < 0)
        return attempt;
    attempt.wellFormed = true;
    // A handful of splits at most: a body with many "&pass=" is not worth hashing for.
    for (qsizetype at = first; at >= 0 && attempt.candidates.size() < 4; at = body.indexOf(kPass, at + 1)) {
        const QString name = QString::fromUtf8(body.mid(kName.size(), at - kName.size()));
        Account a;
        if (!isValidName(name) || !account(name, &a))
            continue;
        attempt.candidates.append(Candidate{name, body.mid(at + kPass.size()), a.salt, a.iterations, a.hash});
    }
    if (attempt.candidates.isEmpty()) {
        const QString name = QString::fromUtf8(body.mid(kName.size(), first - kName.size()));
        attempt.candidates.append(
            Candidate{name, body.mid(first + kPass.size()), dummySalt(), kIterations, QByteArray(32, '\0'), true});
    }
    attempt.name = attempt.candidates.first().name;
    return attempt;
}

UserStore::LoginVerdict UserStore::checkLogin(const LoginAttempt& attempt)
{
    LoginVerdict verdict;
    for (qsizetype i = 0; i < attempt.candidates.size(); ++i) {
        const Candidate& c = attempt.candidates.at(i);
        const bool match = sameBytes(pbkdf2(c.password, c.salt, c.iterations), c.hash) && !c.dummy;
        if (match) {
            verdict.matched = int(i);
            if (c.iterations < kIterations)
                verdict.upgradedHash = pbkdf2(c.password, c.salt, kIterations);
            break;
        }
        // An older hash fails sooner: make up the difference, so its name is no quicker to try.
        if (c.iterations < kIterations)
            pbkdf2(c.password, dummySalt(), kIterations - c.iterations);
    }
    return verdict;
}

QByteArray UserStore::finishLogin(const LoginAttempt& attempt, const LoginVerdict& verdict, bool* storeFailed)
{
    *storeFailed = false;
    if (verdict.matched < 0 || verdict.matched >= attempt.candidates.size())
        return {};
    const Candidate& c = attempt.candidates.at(verdict.matched);
    const QString user = c.name;
    const QString salt = QString::fromLatin1(c.salt.toHex());
    const QString hash = QString::fromLatin1(c.hash.toHex());
    QSqlQuery q;
    if (!verdict.upgradedHash.isEmpty()) {
        // Same salt: the password is unchanged, so its sessions stay valid. When this fails the old
        // hash still logs in, and the upgrade waits for the next login.
        m_db.transaction([&] {
            return m_db.run(&q,
                            QStringLiteral("UPDATE users SET iterations = ?, hash = ? WHERE name = ? AND salt = ? "
                                           "AND hash = ?"),
                            {kIterations, QString::fromLatin1(verdict.upgradedHash.toHex()), user, salt, hash});
        });
    }

    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QByteArray token = randomBytes(32).toHex();
    bool accountChanged = false;
    const bool stored = m_db.transaction([&] {
        // The password may have been changed, or the user removed, while the hash ran.
        if (!m_db.run(&q, QStringLiteral("SELECT salt FROM users WHERE name = ?"), {user}))
            return false;
        accountChanged = !q.next() || q.value(0).toString() != salt;
        if (accountChanged)
            return false;
        // Drop expired sessions and the user's oldest beyond the limit.
        if (!m_db.run(&q, QStringLiteral("DELETE FROM sessions WHERE issued <= ?"), {now - kSessionLifetimeSeconds}) ||
            !m_db.run(&q, QStringLiteral("SELECT token_hash FROM sessions WHERE user_name = ? ORDER BY issued DESC"),
                      {user}))
            return false;
        QStringList older;
        for (int kept = 0; q.next();)
            if (++kept >= kMaxSessionsPerUser)
                older.append(q.value(0).toString());
        for (const QString& old : older)
            if (!m_db.run(&q, QStringLiteral("DELETE FROM sessions WHERE token_hash = ?"), {old}))
                return false;
        return m_db.run(
            &q, QStringLiteral("INSERT INTO sessions (token_hash, user_name, issued, salt) VALUES (?, ?, ?, ?)"),
            {QString::fromLatin1(tokenHash(token)), user, now, salt});
    });
    if (!stored) {
        // A failed write is not a wrong password: the token was not handed out, and is not valid.
        *storeFailed = !accountChanged;
        return {};
    }
    return token;
}

QString UserStore::userForToken(const QByteArray& token)
{
    if (token.isEmpty())
        return {};
    // The user must still exist with the password the session was opened with.
    QSqlQuery q;
    if (!m_db.run(
            &q,
            QStringLiteral("SELECT s.user_name FROM sessions s JOIN users u ON u.name = s.user_name AND "
                           "u.salt = s.salt WHERE s.token_hash = ? AND s.issued > ?"),
            {QString::fromLatin1(tokenHash(token)), QDateTime::currentSecsSinceEpoch() - kSessionLifetimeSeconds}) ||
        !q.next())
        return {};
    return q.value(0).toString();
}

void UserStore::endSession(const QByteArray& token)
{
    if (token.isEmpty())
        return;
    m_db.transaction([&] {
        QSqlQuery q;
        return m_db.run(&q, QStringLiteral("DELETE FROM sessions WHERE token_hash = ?"),
                        {QString::fromLatin1(tokenHash(token))});
    });
}
