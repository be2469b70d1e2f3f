// The share server's HTTP side. The three service endpoints answer exactly what the programs read:
//
//   POST /ws/login.php    body "name=USER&pass=PASSWORD" as typed  ->  <response status="OK"><id>TOKEN</id>
//                                                                     (status "FAIL" for wrong credentials)
//   POST /ws/form.php     multipart: action, id (the token), qqfile ->  <response status="OK"><message>PAGE
//                                                                     ADDRESS</message> (status "FAIL" and
//                                                                     the reason in message otherwise)
//   POST /ws/version.php  (empty)                                   ->  the release number, plain text
//
// and the pages: "/" lists the scenes, "/s/ID" is a scene's page, "/s/ID/download" its file,
// "/?q=es/user/password" says how to get a new password, "/download" leads to the newest release.
#pragma once

#include "ConnectionGuard.h"
#include "Limits.h"
#include "SceneStore.h"
#include "UserStore.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QDir>
#include <QHostAddress>
#include <QString>
#include <QThreadPool>

#include <atomic>

struct ShareServerSettings
{
    QDir dataDir;
    int release = 3;
    qint64 maxUploadBytes = quorvane::kMaxShareBytes; // the programs' own limit
    // Where users reach the server ("http://aula.example:8080"); empty: the address each request used.
    QString publicUrl;
    // Where "/download" leads; empty: a notice with the release number.
    QString downloadUrl;
    ConnectionLimits connections;
};

class ShareServer : public QAbstractHttpServer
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
    // Hashes on m_hashing and answers when the hash is done, so other requests go on meanwhile.
    void login(const QHttpServerRequest& request, QHttpServerResponder&& respondTo);
    void upload(const QHttpServerRequest& request, QHttpServerResponder& responder);
    void scene(const QHttpServerRequest& request, QHttpServerResponder& responder, const QString& id, bool download);
    static void notFound(QHttpServerResponder& responder);
    QString baseUrl(const QHttpServerRequest& request) const;

    ShareServerSettings m_settings;
    UserStore m_users;
    LoginThrottle m_throttle;
    std::atomic<int> m_pendingLogins{0};
    QThreadPool m_hashing; // after the counter its tasks touch: destroyed first, waiting for them
    SceneStore m_scenes;
    QHostAddress m_address;
    quint16 m_port = 0;
};
