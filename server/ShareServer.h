// The share server's HTTP side. The service endpoints answer exactly what the programs read:
//
//   POST /ws/login.php    body "name=USER&pass=PASSWORD" as typed  ->  <response status="OK"><id>TOKEN</id>
//                                                                     (status "FAIL" for wrong credentials)
//   POST /ws/form.php     multipart: action, id (the token), qqfile ->  <response status="OK"><message>PAGE
//                                                                     ADDRESS</message> (status "FAIL" and
//                                                                     the reason in message otherwise)
//   POST /ws/delete.php   body "id=TOKEN&scene=ID" percent-encoded  ->  <response status="OK|FAIL"><message>
//   POST /ws/version.php  (empty)                                   ->  the release number, plain text
//
// and the pages, in the browser's language: "/s/ID" is a scene's page, reached by its link only,
// "/s/ID/download" its file, "/s/ID/delete" asks its owner and deletes; "/" lists the logged-in user's
// own scenes (every scene on a kiosk, --public-list) and is otherwise where one logs in ("/login",
// "/logout"); "/?q=es/user/password" says how to get a new password, "/download" leads to the newest
// release.
#pragma once

#include "ConnectionGuard.h"
#include "Pages.h"
#include "Limits.h"
#include "Database.h"
#include "LoginThrottle.h"
#include "SceneStore.h"
#include "UserStore.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QDir>
#include <QHostAddress>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>

struct ShareServerSettings
{
    QDir dataDir;
    // The records' database (Database.h); empty: the SQLite file in dataDir.
    QString databaseUrl;
    int release = 3;
    qint64 maxUploadBytes = quorvane::kMaxShareBytes; // the programs' own limit
    // Where users reach the server ("http://aula.example:8080"), for the links it hands out and its QR
    // codes; empty: the address it listens on (the machine's network address when that is every network).
    QString publicUrl;
    // A kiosk: "/" lists every scene to anyone, not only one's own after logging in.
    bool publicList = false;
    // What one user may keep shared (0: no limit).
    int maxScenesPerUser = 200;
    qint64 maxBytesPerUser = qint64(2) * 1024 * 1024 * 1024;
    // Where "/download" leads; empty: a notice with the release number.
    QString downloadUrl;
    ConnectionLimits connections;
    // HTTPS with this certificate and key (the links then start with https); none: plain HTTP.
    std::optional<QSslConfiguration> tls;
    // Uploads in progress at once, and the disk space they leave free.
    int maxUploads = kMaxUploads;
    qint64 keepFreeBytes = kKeepFreeBytes;
};

class ShareServer : public QAbstractHttpServer, private UploadHandler
{
    Q_OBJECT

public:
    explicit ShareServer(const ShareServerSettings& settings, QObject* parent = nullptr);

    // Listens on `address`, `port` (0: any free port). The port, or 0 with *error set.
    quint16 start(const QHostAddress& address, quint16 port, QString* error);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct LoginResult
    {
        enum Outcome { LoggedIn, Refused, Busy, StoreFailed } outcome;
        QByteArray token;
    };
    using LoginDone = std::function<void(const LoginResult&)>;
    struct WebSession
    {
        Visitor visitor;
        QByteArray token;
    };

    // Hashes on m_hashing and calls `done` when the hash is done (later for a failure, by the throttle),
    // so other requests go on meanwhile. `done` does not outlive `socket`.
    void verifyLogin(const QByteArray& body, const QString& address, QTcpSocket* socket, LoginDone done);
    void programLogin(const QHttpServerRequest& request, QHttpServerResponder&& respondTo);
    void upload(const QHttpServerRequest& request, QHttpServerResponder& responder);
    // The programs' uploads, read to disk by the connection guard (ShareServerUploads.cpp).
    QString uploadSpoolDir() const override;
    UploadAnswer handleUpload(const SpooledUpload& upload) override;
    UploadAnswer refuseUpload(UploadRefusal why, qint64 declaredBytes) override;
    UploadAnswer acceptUpload(const QString& bodyFile, const QByteArray& contentType);
    void deleteFromProgram(const QHttpServerRequest& request, QHttpServerResponder& responder);
    // Why this user may not share `size` more bytes; empty when they may.
    QString quotaRefusal(const QString& user, qint64 size) const;

    void handlePage(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    void webLogin(const QHttpServerRequest& request, QHttpServerResponder&& respondTo);
    void deleteFromWeb(const QHttpServerRequest& request, QHttpServerResponder& responder, const WebSession& session,
                       const SharedScene& scene);
    void notFound(const QHttpServerRequest& request, QHttpServerResponder& responder);
    WebSession webSession(const QHttpServerRequest& request);
    QByteArray sessionCookie(const QByteArray& token, bool clear) const;

    // The start of every link the server hands out, from its configuration, never from a request.
    QString baseUrl() const;
    QString scheme() const;
    // Whether those links reach this computer only.
    bool loopbackOnly() const;

    ShareServerSettings m_settings;
    Database m_database;
    UserStore m_users;
    LoginThrottle m_throttle;
    std::atomic<int> m_pendingLogins{0};
    QThreadPool m_hashing; // after the counter its tasks touch: destroyed first, waiting for them
    SceneStore m_scenes;
    QHostAddress m_address;
    quint16 m_port = 0;
};
