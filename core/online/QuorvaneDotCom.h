// The web account and the scene upload: one process-wide instance, created on first use (safe
// against a first use from two threads at once) and kept until the program ends.
//
// The login lives in the shared machine settings file (quorvane::machineSettings(), readable by the
// user alone) and is read there for every use, so a login made by the other program or the
// command-line tool counts at once: "dotcom/token" (byte array, the login token; empty when not logged
// in), "dotcom/tokenService" (the service address the token was given by, normalised) and
// "dotcom/user" (string, the user of the last successful login). A token belongs to the address it
// was made with: for any other address the user is logged out. The service's address (OnlineConfig.h)
// is read for every request, so a change of the setting counts at once.
//
// Every request waits in a local event loop on the calling thread (the GUI keeps processing events, so
// callers disable what could start a second request) and has a time limit: 15 s for the login and the
// version check; for an upload 30 s plus one second for every 32 KiB of the body.
#pragma once

#include "ServiceAnswer.h"
#include "UploadProgress.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QUrl>

#include <functional>

class QuorvaneDotCom
{
public:
    // Result codes of login() and versionCheck().
    enum ResultCode {
        WrongCredentials = 3, // the service answered status "FAIL"
        NoReply = 4,          // no reply, an empty one, an unexpected status, or the time limit passed
        RequestError = 5,     // versionCheck(): the request failed (refused, unreachable, timed out)
        NotConfigured = 6,    // no sharing service is configured: nothing was sent
        Busy = 7,             // login(): the service answered 503, busy
    };

    static constexpr int kRequestTimeoutMs = 15000;

    static QuorvaneDotCom& instance();

    QuorvaneDotCom(const QuorvaneDotCom&) = delete;
    QuorvaneDotCom& operator=(const QuorvaneDotCom&) = delete;

    // Whether a sharing service address is configured (OnlineConfig.h).
    bool isConfigured() const;
    // The configured service address (empty when none): for links to the service's own pages.
    QUrl serviceUrl() const;
    // The service's own pages (empty without a service): where a user gets a new password
    // ("/?q=es/user/password"), and where the newest release is offered ("/download").
    QUrl passwordRecoveryUrl() const;
    QUrl downloadPageUrl() const;
    // One sentence for the user: no sharing service is set up, and how to set one.
    static QString notConfiguredMessage();

    // POSTs "name=USER&pass=PASSWORD" (as typed, not percent-encoded, UTF-8) to "/ws/login.php".
    // Accepted on status "OK" with a token: the token, the user and the service's address are stored.
    // Otherwise the stored token is cleared.
    quorvane::ServiceAnswer logIn(const QString& user, const QString& password);
    // The same; *code (when given) is WrongCredentials (status "FAIL"), Busy, NoReply or NotConfigured.
    bool login(const QString& user, const QString& password, int* code);

    // Uploads the file at `path` to "/ws/form.php" with the stored token under the name `sharedName`
    // (multipart body: UploadBody.h). Accepted: the message is the shared scene's address (still to be
    // checked as one). Whatever the HTTP status, the service's message is read; a 403 (the service no
    // longer knows the session) clears the stored token. NotSent for a file that cannot be read or
    // without a service. `progress` may be null.
    quorvane::ServiceAnswer upload(const QString& path, const QString& sharedName, quorvane::UploadProgress* progress);
    // The same under the file's own name: true when accepted; *message is the service's message.
    bool upload(const QString& path, QString* message, quorvane::UploadProgress* progress);

    // Asks "/ws/delete.php" to delete the shared scene `sceneId` (32 hexadecimal digits) with the
    // stored token: "id=TOKEN&scene=ID", percent-encoded. The message says what the service did.
    quorvane::ServiceAnswer deleteScene(const QString& sceneId);

    // The user name of the last successful login (on any service).
    QString user() const;
    // The stored login token when it was given by the configured service; empty otherwise.
    QByteArray token() const;
    // Whether the user is logged in with the configured service (as far as this program knows).
    bool hasSession() const;

    // The newest release number from "/ws/version.php" (empty POST): the reply as a decimal integer
    // (white space around it ignored), 0 when it is not one, -1 when it is empty or no reply came.
    // *code (when given) becomes NoReply for an empty reply, RequestError when the request failed and
    // NotConfigured without a service; it is left alone otherwise. Safe on any thread.
    int versionCheck(int* code);
    // The same, giving up as soon as `cancelled` returns true (polled about ten times a second).
    int versionCheck(int* code, const std::function<bool()>& cancelled);

    // POSTs `body` to `url` and returns the reply decoded as UTF-8; empty on no reply.
    QString post(const QUrl& url, const QByteArray& body, int timeoutMs = kRequestTimeoutMs);

private:
    struct StoredLogin
    {
        QByteArray token;
        QString user;
        QString service;
    };

    QuorvaneDotCom();
    ~QuorvaneDotCom();
    StoredLogin storedLogin() const;
    static void storeLogin(const StoredLogin& login);
    // Clears the stored token if it is still `token`.
    void dropSession(const QByteArray& token);

    // Keeps a read and the write after it together, for threads of this process.
    mutable QMutex m_mutex;
};
