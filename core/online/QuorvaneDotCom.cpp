/*
 * Talks to the sharing service through the single QuorvaneDotCom instance. Each request reads the
 * configured address, builds a form or multipart body, waits in postAndWait() and turns the HTTP
 * result into a ServiceAnswer with readServiceAnswer(). The login is never cached in the object:
 * storedLogin() and storeLogin() go to the machine settings on each use, and m_mutex keeps each
 * read together with the write that follows it. token() hands out the stored token only while
 * serviceKey() of the current address matches the address stored with it, so a changed setting
 * logs the user out without touching the file. logIn() stores or clears the token, upload() may
 * drop it on a 403, and the bool and int wrappers map answers to ResultCode values.
 */
#include "QuorvaneDotCom.h"

#include "HttpPost.h"
#include "OnlineConfig.h"
#include "PlatformPaths.h"
#include "ServiceAnswer.h"
#include "UploadBody.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <limits>

namespace {

constexpr char kTokenKey[] = "dotcom/token";
constexpr char kUserKey[] = "dotcom/user";
constexpr char kTokenServiceKey[] = "dotcom/tokenService";

// An upload may take as long as a slow line (256 kbit/s) needs for it, and a little more.
int uploadTimeoutMs(qint64 bodyBytes)
{
    // Integer division: each whole 32 KiB adds a second and a smaller rest adds nothing. A 1 MiB
    // body (1048576 bytes, 32 blocks) gets 30000 + 32000 = 62000 ms. The result is capped at the
    // int range because HttpPost::timeoutMs is an int.
    const qint64 ms = 30000 + bodyBytes / 32768 * 1000;
    return int(qMin<qint64>(ms, std::numeric_limits<int>::max()));
}

// Returns true when no address is configured, after printOnce() reports it under the key "no
// service"; callers then send nothing and return their not-sent result.
bool reportIfNotConfigured(const QUrl& service)
{
    if (!service.isEmpty())
        return false;
    quorvane::printOnce("no service",
                        QStringLiteral("No sharing service is configured (set %1 or the setting \"%2\"): "
                                       "login, upload and version check send nothing.")
                            .arg(QLatin1String(quorvane::kServiceUrlEnv), QLatin1String(quorvane::kServiceUrlKey)));
    return true;
}

// One service address, however it was written: "HTTP://Host/" and "http://host:80" are the same one.
QString serviceKey(const QUrl& service)
{
    QString path = service.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const int port = service.port(service.scheme().toLower() == QLatin1String("https") ? 443 : 80);
    return QStringLiteral("%1://%2:%3%4").arg(service.scheme().toLower(), service.host().toLower()).arg(port).arg(path);
}

// Builds a form POST with the common 15 s limit and no extra headers, cancel check or progress
// callback.
quorvane::HttpPost formPost(const QUrl& url, const QByteArray& body)
{
    quorvane::HttpPost request;
    request.url = url;
    request.body = body;
    request.timeoutMs = QuorvaneDotCom::kRequestTimeoutMs;
    return request;
}

} // namespace

QuorvaneDotCom& QuorvaneDotCom::instance()
{
    // The language guarantees that exactly one thread constructs it; the others wait.
    static QuorvaneDotCom single;
    return single;
}

QuorvaneDotCom::QuorvaneDotCom() = default;

QuorvaneDotCom::~QuorvaneDotCom() = default;

QuorvaneDotCom::StoredLogin QuorvaneDotCom::storedLogin() const
{
    const auto settings = quorvane::machineSettings();
    // Read afresh from the settings on each call, so a login written by another process is seen on
    // the next call; a missing key yields an empty token, user or service.
    return {settings->value(QLatin1String(kTokenKey)).toByteArray(),
            settings->value(QLatin1String(kUserKey)).toString(),
            settings->value(QLatin1String(kTokenServiceKey)).toString()};
}

void QuorvaneDotCom::storeLogin(const StoredLogin& login)
{
    const auto settings = quorvane::machineSettings();
    settings->setValue(QLatin1String(kTokenKey), login.token);
    settings->setValue(QLatin1String(kUserKey), login.user);
    settings->setValue(QLatin1String(kTokenServiceKey), login.service);
    // sync() writes the file now rather than whenever QSettings would, so another process that
    // reads it next sees this login.
    settings->sync();
}

bool QuorvaneDotCom::isConfigured() const
{
    return !serviceUrl().isEmpty();
}

QUrl QuorvaneDotCom::serviceUrl() const
{
    return quorvane::configuredServiceUrl();
}

QUrl QuorvaneDotCom::passwordRecoveryUrl() const
{
    const QUrl service = serviceUrl();
    if (service.isEmpty())
        return {};
    QUrl url = quorvane::serviceEndpoint(service, QStringLiteral("/"));
    url.setQuery(QStringLiteral("q=es/user/password"));
    return url;
}

QUrl QuorvaneDotCom::downloadPageUrl() const
{
    const QUrl service = serviceUrl();
    return service.isEmpty() ? QUrl() : quorvane::serviceEndpoint(service, QStringLiteral("/download"));
}

QString QuorvaneDotCom::notConfiguredMessage()
{
    return QCoreApplication::translate(
               "QuorvaneDotCom",
               "No hay ningún servicio para compartir configurado: indique su dirección (http://servidor:puerto) "
               "en la variable de entorno %1 o en la clave \"%2\" de la configuración.")
        .arg(QLatin1String(quorvane::kServiceUrlEnv), QLatin1String(quorvane::kServiceUrlKey));
}

QString QuorvaneDotCom::user() const
{
    // Unlike token(), the user name is returned whatever service the stored login came from.
    QMutexLocker lock(&m_mutex);
    return storedLogin().user;
}

QByteArray QuorvaneDotCom::token() const
{
    // Taken before the settings are read, so this read does not interleave with logIn() or
    // dropSession() running on another thread.
    QMutexLocker lock(&m_mutex);
    const StoredLogin login = storedLogin();
    const QUrl service = serviceUrl();
    // A token is the service's answer to one login there: another address never gets it.
    if (service.isEmpty() || login.service != serviceKey(service))
        return {};
    return login.token;
}

bool QuorvaneDotCom::hasSession() const
{
    // Goes through token(), so a stored token from another service address counts as no session.
    return !token().isEmpty();
}

void QuorvaneDotCom::dropSession(const QByteArray& token)
{
    QMutexLocker lock(&m_mutex);
    StoredLogin login = storedLogin();
    // Another program may have logged in since this token was sent: that login stays.
    if (login.token.isEmpty() || login.token != token)
        return;
    login.token.clear();
    storeLogin(login);
}

QString QuorvaneDotCom::post(const QUrl& url, const QByteArray& body, int timeoutMs)
{
    quorvane::HttpPost request = formPost(url, body);
    // Keeps formPost()'s defaults but replaces its time limit with the caller's. The body is
    // returned whatever the outcome or HTTP status, so an error page comes back as text just like
    // a reply.
    request.timeoutMs = timeoutMs;
    return QString::fromUtf8(quorvane::postAndWait(request).body);
}

quorvane::ServiceAnswer QuorvaneDotCom::logIn(const QString& user, const QString& password)
{
    const QUrl service = serviceUrl();
    quorvane::ServiceAnswer answer;
    // Without a service nothing is sent and answer keeps its default NotSent outcome; the code
    // below then clears the stored token, as it does for any failed login.
    if (!reportIfNotConfigured(service)) {
        // As typed: a name or password with "&" or "=" goes into the body unchanged.
        const QByteArray body = QStringLiteral("name=%1&pass=%2").arg(user, password).toUtf8();
        answer = quorvane::readServiceAnswer(
            quorvane::postAndWait(formPost(quorvane::serviceEndpoint(service, QStringLiteral("/ws/login.php")), body)),
            QStringLiteral("id"));
    }
    // Locked only after the network wait, so other threads can read the login while the request
    // runs; the stored login is re-read here rather than before the request.
    QMutexLocker lock(&m_mutex);
    StoredLogin login = storedLogin();
    if (answer.accepted() && !answer.message.isEmpty()) {
        // The token is the service's "id" element, stored as Latin-1 bytes together with the typed
        // user and the normalised address it belongs to.
        login = {answer.message.toLatin1(), user, serviceKey(service)};
    } else {
        if (answer.accepted()) // an OK without a token is no login
            answer.outcome = quorvane::ServiceAnswer::Outcome::NoAnswer;
        // Any failed attempt, including a time-out or a missing service, clears the token but
        // keeps the last user name and service.
        login.token.clear();
    }
    // At once: a login is not lost if the program does not end normally.
    storeLogin(login);
    return answer;
}

bool QuorvaneDotCom::login(const QString& user, const QString& password, int* code)
{
    using Outcome = quorvane::ServiceAnswer::Outcome;
    const quorvane::ServiceAnswer answer = logIn(user, password);
    if (answer.accepted())
        return true;
    // NoReply is the default for time-outs, cancels, unreadable replies, a 403 and a refusal with
    // an error code. Only a refusal that came with a 2xx status counts as wrong credentials:
    // "FAIL" under 200 gives WrongCredentials, but under 401 it gives NoReply.
    int c = NoReply;
    if (answer.outcome == Outcome::NotSent)
        c = NotConfigured;
    else if (answer.outcome == Outcome::Busy)
        c = Busy;
    else if (answer.outcome == Outcome::Refused && answer.httpStatus >= 200 && answer.httpStatus < 300)
        c = WrongCredentials;
    // *code is set only on failure; on success it keeps the caller's value.
    if (code)
        *code = c;
    return false;
}

quorvane::ServiceAnswer QuorvaneDotCom::upload(const QString& path, const QString& sharedName,
                                               quorvane::UploadProgress* progress)
{
    // Default-constructed, so its outcome is NotSent; it is returned in every case where nothing
    // goes out.
    quorvane::ServiceAnswer notSent;
    const QUrl service = serviceUrl();
    if (reportIfNotConfigured(service))
        return notSent;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return notSent;

    // The token is read once and kept, so dropSession() below clears only this token and not one
    // stored by a later login.
    const QByteArray sentToken = token();
    QByteArray body = quorvane::uploadBodyHead(sentToken, sharedName);
    const QByteArray tail = quorvane::uploadBodyTail();
    const qint64 headSize = body.size();
    const qint64 fileSize = file.size();
    // A body whose head, file and tail together exceed half the int range is refused as NotSent
    // before any memory is reserved.
    if (headSize + fileSize + tail.size() > std::numeric_limits<int>::max() / 2)
        return notSent;
    // One buffer for the whole body: the file is read straight into it.
    body.reserve(headSize + fileSize + tail.size());
    // Grows the buffer to head plus file size. The file bytes are then read into the new space
    // right after the head, and a short read ends the upload as NotSent.
    body.resize(headSize + fileSize);
    if (file.read(body.data() + headSize, fileSize) != fileSize)
        return notSent;
    body += tail;

    quorvane::HttpPost request;
    request.url = quorvane::serviceEndpoint(service, QStringLiteral("/ws/form.php"));
    request.headers = quorvane::uploadHeaders(body.size());
    request.body = body;
    request.timeoutMs = uploadTimeoutMs(body.size());
    // The hooks are set only when a reporter is given. started() gets the whole body size, which
    // matches the total the progress callback reports, and finished() follows the wait whatever
    // its outcome.
    if (progress) {
        request.cancelled = [progress] { return progress->cancelRequested(); };
        request.progress = [progress](qint64 sent, qint64 total) { progress->progressed(sent, total); };
        progress->started(sharedName, body.size());
    }
    body.clear(); // the request holds the only copy
    const quorvane::HttpResult result = quorvane::postAndWait(request);
    if (progress)
        progress->finished();

    // The service's message is read for any HTTP status, so refusals and closed sessions carry the
    // service's own words.
    const quorvane::ServiceAnswer answer = quorvane::readServiceAnswer(result, QStringLiteral("message"));
    // The service no longer knows this login: the user is logged out everywhere until the next one.
    if (answer.outcome == quorvane::ServiceAnswer::Outcome::Forbidden)
        dropSession(sentToken);
    return answer;
}

bool QuorvaneDotCom::upload(const QString& path, QString* message, quorvane::UploadProgress* progress)
{
    // Shares the scene under the file's own name: "/tmp/x.bin" is sent as "x.bin".
    const quorvane::ServiceAnswer answer = upload(path, QFileInfo(path).fileName(), progress);
    if (message)
        *message = answer.message;
    return answer.accepted();
}

quorvane::ServiceAnswer QuorvaneDotCom::deleteScene(const QString& sceneId)
{
    const QUrl service = serviceUrl();
    if (reportIfNotConfigured(service))
        return {};
    const QByteArray sentToken = token();
    // Both values are percent-encoded, so a token or id holding "&" or "=" cannot split the form;
    // with no session the id value is empty.
    const QByteArray body = "id=" + sentToken.toPercentEncoding() + "&scene=" + sceneId.toUtf8().toPercentEncoding();
    return quorvane::readServiceAnswer(
        quorvane::postAndWait(formPost(quorvane::serviceEndpoint(service, QStringLiteral("/ws/delete.php")), body)),
        QStringLiteral("message"));
}

int QuorvaneDotCom::versionCheck(int* code)
{
    // Forwards an empty function, which means no cancel check.
    return versionCheck(code, {});
}

int QuorvaneDotCom::versionCheck(int* code, const std::function<bool()>& cancelled)
{
    const QUrl service = serviceUrl();
    if (reportIfNotConfigured(service)) {
        if (code)
            *code = NotConfigured;
        return -1;
    }
    quorvane::HttpPost request;
    // An empty POST with the default 15 s limit; cancelled may be empty.
    request.url = quorvane::serviceEndpoint(service, QStringLiteral("/ws/version.php"));
    request.cancelled = cancelled;
    const quorvane::HttpResult result = quorvane::postAndWait(request);
    // Any HTTP status counts as a reply here: the body of a non-2xx reply is read the same way as
    // a good one.
    if (result.outcome != quorvane::HttpOutcome::Replied) {
        if (code)
            *code = RequestError;
        return -1;
    }
    const QString text = QString::fromUtf8(result.body).trimmed();
    if (text.isEmpty()) {
        if (code)
            *code = NoReply;
        return -1;
    }
    bool ok = false;
    // Base 10 only, and the whole trimmed text must be a number: " 42\n" gives 42, while "4.2" or
    // "v42" gives 0 and leaves *code untouched.
    const int release = text.toInt(&ok, 10);
    return ok ? release : 0;
}
