#include "UserStore.h"

#include "SaveFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <algorithm>

namespace {

constexpr char kUsersFile[] = "users";
constexpr char kSessionsFile[] = "sessions";
// Files of other people's making are read line by line up to this size; anything longer is garbage.
constexpr qint64 kMaxFileBytes = qint64(16) * 1024 * 1024;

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

QList<QByteArrayList> readTable(const QString& path, int columns)
{
    QList<QByteArrayList> rows;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFileBytes)
        return rows;
    const QByteArrayList lines = f.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QByteArrayList fields = line.split('\t');
        if (fields.size() == columns)
            rows.append(fields);
    }
    return rows;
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

bool writePrivately(const QString& path, const QByteArray& data)
{
    return quorvane::saveFile(path, data, nullptr, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

UserStore::UserStore(const QDir& dataDir) : m_dir(dataDir)
{
    loadUsers();
    loadSessions();
}

bool UserStore::isValidName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxNameLength)
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

void UserStore::reloadUsersIfChanged()
{
    if (QFileInfo(m_dir.filePath(QLatin1String(kUsersFile))).lastModified() != m_usersStamp)
        loadUsers();
}

void UserStore::loadUsers()
{
    m_users.clear();
    m_usersStamp = QFileInfo(m_dir.filePath(QLatin1String(kUsersFile))).lastModified();
    for (const QByteArrayList& row : readTable(m_dir.filePath(QLatin1String(kUsersFile)), 4)) {
        Account a;
        a.salt = QByteArray::fromHex(row.at(1));
        a.iterations = row.at(2).toInt();
        a.hash = QByteArray::fromHex(row.at(3));
        const QString name = QString::fromUtf8(row.at(0));
        // A round count far above ours would only hold a worker for minutes.
        if (isValidName(name) && a.iterations > 0 && a.iterations <= 20 * kIterations && !a.hash.isEmpty())
            m_users.insert(name, a);
    }
}

void UserStore::loadSessions()
{
    m_sessions.clear();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QByteArrayList& row : readTable(m_dir.filePath(QLatin1String(kSessionsFile)), 4)) {
        const Session s{QString::fromUtf8(row.at(1)), row.at(2).toLongLong(), QByteArray::fromHex(row.at(3))};
        if (now - s.issued < kSessionLifetimeSeconds)
            m_sessions.insert(row.at(0), s);
    }
}

bool UserStore::saveUsers() const
{
    QByteArray out;
    QStringList names = m_users.keys();
    names.sort();
    for (const QString& name : names) {
        const Account& a = m_users.value(name);
        out += name.toUtf8() + '\t' + a.salt.toHex() + '\t' + QByteArray::number(a.iterations) + '\t' + a.hash.toHex() +
               '\n';
    }
    return writePrivately(m_dir.filePath(QLatin1String(kUsersFile)), out);
}

bool UserStore::saveSessions() const
{
    QByteArray out;
    for (auto it = m_sessions.cbegin(); it != m_sessions.cend(); ++it)
        out += it.key() + '\t' + it->user.toUtf8() + '\t' + QByteArray::number(it->issued) + '\t' + it->salt.toHex() +
               '\n';
    return writePrivately(m_dir.filePath(QLatin1String(kSessionsFile)), out);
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
    reloadUsersIfChanged();
    m_users.insert(name, a);
    if (!saveUsers()) {
        *error = QStringLiteral("cannot write the users file in %1").arg(m_dir.absolutePath());
        return false;
    }
    return true;
}

bool UserStore::removeUser(const QString& name)
{
    reloadUsersIfChanged();
    if (!m_users.remove(name))
        return false;
    return saveUsers();
}

QStringList UserStore::userNames() const
{
    QStringList names = m_users.keys();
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
    reloadUsersIfChanged();
    // A handful of splits at most: a body with many "&pass=" is not worth hashing for.
    for (qsizetype at = first; at >= 0 && attempt.candidates.size() < 4; at = body.indexOf(kPass, at + 1)) {
        const QString name = QString::fromUtf8(body.mid(kName.size(), at - kName.size()));
        const auto it = m_users.constFind(name);
        if (it == m_users.cend())
            continue;
        attempt.candidates.append(Candidate{name, body.mid(at + kPass.size()), it->salt, it->iterations, it->hash});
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
    reloadUsersIfChanged();
    // The password may have been changed, or the user removed, while the hash ran.
    const auto account = m_users.find(c.name);
    if (account == m_users.end() || account->salt != c.salt || account->hash != c.hash)
        return {};
    const QString user = c.name;
    if (!verdict.upgradedHash.isEmpty()) {
        // Same salt: the password is unchanged, so its sessions stay valid.
        account->iterations = kIterations;
        account->hash = verdict.upgradedHash;
        if (!saveUsers())
            loadUsers(); // the old hash still logs in; the upgrade waits for the next login
    }

    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Drop expired sessions and the user's oldest beyond the limit.
    QList<QPair<qint64, QByteArray>> own;
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (now - it->issued >= kSessionLifetimeSeconds) {
            it = m_sessions.erase(it);
            continue;
        }
        if (it->user == user)
            own.append({it->issued, it.key()});
        ++it;
    }
    std::sort(own.begin(), own.end());
    for (qsizetype i = 0; i + kMaxSessionsPerUser - 1 < own.size(); ++i)
        m_sessions.remove(own.at(i).second);

    const QByteArray token = randomBytes(32).toHex();
    m_sessions.insert(tokenHash(token), Session{user, now, c.salt});
    if (!saveSessions()) {
        // Back to what the file still holds: the token not handed out must not be valid either.
        loadSessions();
        *storeFailed = true;
        return {};
    }
    return token;
}

QString UserStore::userForToken(const QByteArray& token)
{
    if (token.isEmpty())
        return {};
    reloadUsersIfChanged();
    const auto it = m_sessions.constFind(tokenHash(token));
    if (it == m_sessions.cend() || QDateTime::currentSecsSinceEpoch() - it->issued >= kSessionLifetimeSeconds)
        return {};
    // The user must still exist with the password the session was opened with.
    const auto account = m_users.constFind(it->user);
    if (account == m_users.cend() || account->salt != it->salt)
        return {};
    return it->user;
}

void UserStore::endSession(const QByteArray& token)
{
    if (!token.isEmpty() && m_sessions.remove(tokenHash(token)) > 0)
        saveSessions();
}

LoginThrottle::LoginThrottle()
{
    m_clock.start();
}

bool LoginThrottle::isLocked(const QHash<QString, Record>& records, const QString& key, qint64 now) const
{
    const auto it = records.constFind(key);
    return it != records.cend() && it->lockedUntil > now;
}

LoginThrottle::State LoginThrottle::state(const QString& name, const QString& address)
{
    const qint64 now = m_clock.elapsed();
    if (isLocked(m_addresses, address, now))
        return State::AddressLocked;
    if (isLocked(m_names, name.left(UserStore::kMaxNameLength + 1), now))
        return State::NameLocked;
    return State::Open;
}

int LoginThrottle::count(QHash<QString, Record>* records, const QString& key, int limit, qint64 lockMs, qint64 now)
{
    Record& r = (*records)[key];
    while (!r.failures.isEmpty() && now - r.failures.first() >= kWindowMs)
        r.failures.removeFirst();
    r.failures.append(now);
    const int n = int(r.failures.size());
    if (n >= limit) {
        r.lockedUntil = now + lockMs;
        r.failures.clear();
    }
    return n;
}

int LoginThrottle::failed(const QString& name, const QString& address)
{
    const qint64 now = m_clock.elapsed();
    prune(now);
    // Names longer than any user's are cut: they all fail alike, and need not be kept whole.
    const int forName = count(&m_names, name.left(UserStore::kMaxNameLength + 1), kMaxFailuresPerName, kLockMs, now);
    count(&m_addresses, address, kMaxFailuresPerAddress, kLockMs, now);
    return std::min(kMaxDelayMs, kDelayStepMs * (forName - 1));
}

void LoginThrottle::succeeded(const QString& name)
{
    // The address keeps its count: its own good logins must not clear the guesses at other names.
    m_names.remove(name);
}

void LoginThrottle::prune(qint64 now)
{
    // Failures come no faster than the hashing allows, so this stays small; drop what is over.
    constexpr qsizetype kPruneAbove = 4096;
    for (QHash<QString, Record>* records : {&m_names, &m_addresses}) {
        if (records->size() <= kPruneAbove)
            continue;
        for (auto it = records->begin(); it != records->end();) {
            const bool stale =
                it->lockedUntil <= now && (it->failures.isEmpty() || now - it->failures.last() >= kWindowMs);
            it = stale ? records->erase(it) : std::next(it);
        }
    }
}
