/*
 * Routes HTTP requests: the three program endpoints under /ws accept only POST, the version
 * endpoint accepts GET or POST, and every other path goes to handlePage. Login runs in stages.
 * prepareLogin parses the body, the throttle may refuse at once, and otherwise the password hash
 * runs on the m_hashing pool, counted in m_pendingLogins. A QFutureWatcher brings the verdict back
 * to the event loop, where finishLogin, the throttle update and the done callback run. start
 * checks the database and the scenes folder before a ConnectionGuard starts listening. baseUrl
 * builds links only from the settings or the listening address.
 */
#include "ShareServer.h"

#include "ConnectionGuard.h"
#include "Multipart.h"
#include "HttpReplies.h"
#include "PageTexts.h"
#include "Pages.h"
#include "QrSvg.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFutureWatcher>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkInterface>
#include <QPromise>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamWriter>

#include <cstdio>
#include <memory>

namespace {

using Status = QHttpServerResponder::StatusCode;

// Room for the multipart framing and the token around the largest accepted file.
constexpr qint64 kRequestOverhead = 64 * 1024;
// A hash takes most of a second of one core: a few at once, and a bounded queue behind them.
constexpr int kHashThreads = 2;
// Once 64 logins are waiting or hashing, verifyLogin answers Busy without hashing.
constexpr int kMaxPendingLogins = 64;

// For the operator's log on standard error: who tried, from where; never the password. A name is
// cut and its control characters replaced, so that it cannot forge lines of its own.
void logLogin(const char* what, const QString& name, const QString& address, const QString& why = QString())
{
    // For example, a name containing a quote, such as a"b, is logged as a?b, so the quoted field
    // cannot be closed early.
    QString shown = name.left(UserStore::kMaxNameLength);
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control || c == QLatin1Char('"'))
            c = QLatin1Char('?');
    const QString line = QStringLiteral("%1 login %2: name \"%3\" from %4%5")
                             .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate), QLatin1String(what), shown,
                                  address, why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')'));
    // Flushed straight away so that each attempt appears in the log as it happens.
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace

ShareServer::ShareServer(const ShareServerSettings& settings, QObject* parent)
    : QAbstractHttpServer(parent),
      m_settings(settings),
      m_database(settings.databaseUrl, settings.dataDir),
      m_users(m_database),
      m_throttle(m_database),
      m_scenes(m_database, settings.dataDir)
{
    m_hashing.setMaxThreadCount(kHashThreads);
}

quint16 ShareServer::start(const QHostAddress& address, quint16 port, QString* error)
{
    // start checks things in order: the database, the scenes folder, then listening. Each failure
    // returns 0 and sets *error.
    if (!m_database.isOpen()) {
        *error = m_database.error();
        return 0;
    }
    if (!m_scenes.isUsable()) {
        *error = QStringLiteral("cannot make the scenes folder in %1").arg(m_settings.dataDir.absolutePath());
        return 0;
    }
    UploadLimits uploads;
    // For example, a 100 MiB scene limit allows a body of 100 MiB plus 65536 bytes.
    uploads.maxBodyBytes = m_settings.maxUploadBytes + kRequestOverhead;
    uploads.maxUploads = m_settings.maxUploads;
    uploads.keepFreeBytes = m_settings.keepFreeBytes;
    // This object is passed both as the upload handler and as the parent; if listening fails, the
    // guard is deleted here instead.
    auto* guard = new ConnectionGuard(m_settings.connections, uploads, this, m_settings.tls, this);
    if (!guard->listen(address, port)) {
        *error = guard->errorString();
        delete guard;
        return 0;
    }
    bind(guard);
    m_address = address;
    // The port is taken from the guard, so asking for port 0 gives back the port that was actually
    // chosen.
    m_port = guard->serverPort();
    return m_port;
}

QString ShareServer::baseUrl() const
{
    if (!m_settings.publicUrl.isEmpty()) {
        QString url = m_settings.publicUrl;
        while (url.endsWith(QLatin1Char('/')))
            url.chop(1);
        return url;
    }
    // Never the request's Host header: anyone may write anything there, and the links end up on pages
    // and in QR codes that others follow. The address the server listens on, and for "every network"
    // the machine's own address on the network, which is what phones in the room can reach.
    QHostAddress host = m_address;
    // A wildcard address is replaced by the first IPv4 address, not loopback and not link-local,
    // on an interface that is up, running and not loopback; if there is none, localhost is used.
    if (host == QHostAddress::Any || host == QHostAddress::AnyIPv4 || host == QHostAddress::AnyIPv6) {
        host = QHostAddress::LocalHost;
        for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
            if (!i.flags().testFlag(QNetworkInterface::IsUp) || !i.flags().testFlag(QNetworkInterface::IsRunning) ||
                i.flags().testFlag(QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry& e : i.addressEntries()) {
                const QHostAddress a = e.ip();
                if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && !a.isLinkLocal()) {
                    host = a;
                    break;
                }
            }
            // Stops at the first interface that supplied an address; host is still loopback only
            // while nothing has been found.
            if (!host.isLoopback())
                break;
        }
    }
    QString shown = host.toString();
    // IPv6 hosts are put in brackets so the port can follow, for example [::1]:8080.
    if (host.protocol() == QAbstractSocket::IPv6Protocol)
        shown = QLatin1Char('[') + shown + QLatin1Char(']');
    return QStringLiteral("%1://%2:%3").arg(scheme(), shown).arg(m_port);
}

QString ShareServer::scheme() const
{
    return m_settings.tls ? QStringLiteral("https") : QStringLiteral("http");
}

bool ShareServer::loopbackOnly() const
{
    // Parses the host back out of baseUrl; when a public URL is configured, the answer is always
    // false.
    return m_settings.publicUrl.isEmpty() && QHostAddress(QUrl(baseUrl()).host()).isLoopback();
}

bool ShareServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    const QString path = request.url().path();
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    const bool get = request.method() == QHttpServerRequest::Method::Get;

    if (path == QLatin1String("/ws/login.php") || path == QLatin1String("/ws/form.php") ||
        path == QLatin1String("/ws/delete.php")) {
        if (!post) {
            send(responder, Status::MethodNotAllowed, "POST only\n", "text/plain");
            return true;
        }
        // programLogin takes the responder by move because its answer may come after this returns;
        // the other two endpoints answer before returning.
        if (path == QLatin1String("/ws/login.php"))
            programLogin(request, std::move(responder));
        else if (path == QLatin1String("/ws/delete.php"))
            deleteFromProgram(request, responder);
        else
            upload(request, responder);
        return true;
    }
    if (path == QLatin1String("/ws/version.php") && (post || get)) {
        send(responder, Status::Ok, QByteArray::number(m_settings.release), "text/plain; charset=utf-8");
        return true;
    }
    handlePage(request, std::move(responder));
    return true;
}

void ShareServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    notFound(request, responder);
}

void ShareServer::verifyLogin(const QByteArray& body, const QString& address, QTcpSocket* socket, LoginDone done)
{
    const UserStore::LoginAttempt attempt = m_users.prepareLogin(body);
    // A malformed body is refused at once, without a throttle check, a log line or a hash.
    if (!attempt.wellFormed) {
        done({LoginResult::Refused, QByteArray()});
        return;
    }
    const LoginThrottle::State state = m_throttle.state(attempt.name, address);
    // A locked name or address is refused before hashing, so a locked account costs no CPU.
    if (state != LoginThrottle::State::Open) {
        // Answered as a wrong password; not hashed.
        logLogin("refused", attempt.name, address,
                 QStringLiteral("too many failed logins %1; refused for %2 minutes")
                     .arg(state == LoginThrottle::State::NameLocked ? QStringLiteral("for this name")
                                                                    : QStringLiteral("from this address"))
                     .arg(LoginThrottle::kLockMs / 60000));
        done({LoginResult::Refused, QByteArray()});
        return;
    }
    if (m_pendingLogins.load() >= kMaxPendingLogins) {
        done({LoginResult::Busy, QByteArray()});
        return;
    }

    // Incremented here and decremented by the pool task once its result has been delivered.
    ++m_pendingLogins;
    auto promise = std::make_shared<QPromise<UserStore::LoginVerdict>>();
    // A child of the socket: when the client goes away, so does the answer waiting for it.
    auto* watcher = new QFutureWatcher<UserStore::LoginVerdict>(socket);
    // finished is delivered to the watcher's thread, so finishLogin and the throttle update run on
    // the event loop rather than in the pool.
    connect(watcher, &QFutureWatcherBase::finished, watcher, [this, watcher, attempt, address, socket, done] {
        watcher->deleteLater();
        bool storeFailed = false;
        const QByteArray token = m_users.finishLogin(attempt, watcher->result(), &storeFailed);
        if (storeFailed) {
            done({LoginResult::StoreFailed, QByteArray()});
            return;
        }
        if (token.isEmpty()) {
            // failed returns the delay in milliseconds; the socket is the context of the timer, so
            // the delayed refusal is dropped if the client disconnects first.
            const int delay = m_throttle.failed(attempt.name, address);
            logLogin("failed", attempt.name, address);
            QTimer::singleShot(delay, socket, [done] { done({LoginResult::Refused, QByteArray()}); });
            return;
        }
        // A successful login clears the failures counted against this name.
        m_throttle.succeeded(attempt.name);
        done({LoginResult::LoggedIn, token});
    });
    watcher->setFuture(promise->future());
    // The pool task only runs checkLogin; storing the session and updating the throttle happen in
    // the finished handler.
    m_hashing.start([this, promise, attempt] {
        promise->start();
        promise->addResult(UserStore::checkLogin(attempt));
        promise->finish();
        --m_pendingLogins;
    });
}

void ShareServer::programLogin(const QHttpServerRequest& request, QHttpServerResponder&& respondTo)
{
    // The responder is held in a shared pointer so the callback can be copied into a std::function
    // and can answer later.
    auto responder = std::make_shared<QHttpServerResponder>(std::move(respondTo));
    verifyLogin(
        request.body(), request.remoteAddress().toString(), responder->socket(),
        [responder](const LoginResult& result) {
            switch (result.outcome) {
            case LoginResult::LoggedIn:
                sendXml(*responder, Status::Ok, true, "id", QString::fromLatin1(result.token));
                break;
            case LoginResult::Refused:
                // The usual "FAIL", so the programs say "wrong user or password".
                sendXml(*responder, Status::Ok, false, "id", QString());
                break;
            case LoginResult::Busy:
                // Not a refusal of the password: the programs report a service failure.
                send(*responder, Status::ServiceUnavailable, "busy, try again\n", "text/plain", {{"Retry-After", "5"}});
                break;
            case LoginResult::StoreFailed:
                // Not a refusal: the client must not take it for a wrong password.
                send(*responder, Status::InternalServerError, "the session could not be stored\n", "text/plain");
                break;
            }
        });
}

QString ShareServer::quotaRefusal(const QString& user, qint64 size) const
{
    const SceneStore::Usage usage = m_scenes.usage(user);
    // A limit of 0 turns the check off; with a limit of 200, a user who already has 200 scenes is
    // refused.
    if (m_settings.maxScenesPerUser > 0 && usage.scenes >= m_settings.maxScenesPerUser)
        return QStringLiteral("Ya tiene %1 escenas compartidas, el máximo en este servidor. Borre alguna en la "
                              "página «Mis escenas» del servidor y vuelva a compartir.")
            .arg(usage.scenes);
    // The new size is added before comparing; for example, with a 2 GiB limit, 1.9 GiB already
    // stored plus a 200 MiB upload is refused.
    if (m_settings.maxBytesPerUser > 0 && usage.bytes + size > m_settings.maxBytesPerUser)
        return QStringLiteral("Sus escenas ocuparían %1 y este servidor admite hasta %2 por usuario. Borre alguna "
                              "en la página «Mis escenas» del servidor y vuelva a compartir.")
            .arg(formattedSize(usage.bytes + size), formattedSize(m_settings.maxBytesPerUser));
    // An empty string means the upload is within both limits.
    return QString();
}
