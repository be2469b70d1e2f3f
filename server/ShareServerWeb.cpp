// The share server's web side: the pages people open in a browser (a scene's page and download, one's
// own scenes after logging in, or every scene on a kiosk), logging in and out, and deleting a scene,
// from the web and from the programs.
#include "ShareServer.h"

#include "HttpReplies.h"
#include "Pages.h"
#include "QrSvg.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>
#include <memory>

namespace {

using Status = QHttpServerResponder::StatusCode;

QByteArray contentDisposition(const QString& name)
{
    QByteArray ascii;
    for (const QChar c : name)
        ascii += (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != QLatin1Char('"') && c != QLatin1Char('\\'))
                     ? char(c.unicode())
                     : '_';
    return "attachment; filename=\"" + ascii + "\"; filename*=UTF-8''" + QUrl::toPercentEncoding(name);
}

const PageTexts& textsFor(const QHttpServerRequest& request)
{
    return pageTexts(pageLanguage(request.value("Accept-Language")));
}

void logLine(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

ShareServer::WebSession ShareServer::webSession(const QHttpServerRequest& request)
{
    WebSession session;
    const QByteArray token = cookieValue(request.value("Cookie"), kSessionCookie);
    if (token.isEmpty() || token.size() > 256)
        return session;
    const QString user = m_users.userForToken(token);
    if (user.isEmpty())
        return session;
    session.token = token;
    session.visitor = {user, formToken(token)};
    return session;
}

QByteArray ShareServer::sessionCookie(const QByteArray& token, bool clear) const
{
    QByteArray cookie =
        QByteArray(kSessionCookie) + '=' + (clear ? QByteArray() : token) + "; Path=/; HttpOnly; SameSite=Strict";
    if (clear)
        cookie += "; Max-Age=0";
    if (scheme() == QLatin1String("https"))
        cookie += "; Secure";
    return cookie;
}

void ShareServer::handlePage(const QHttpServerRequest& request, QHttpServerResponder&& responder)
{
    const QString path = request.url().path();
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    const bool get = request.method() == QHttpServerRequest::Method::Get;
    const PageTexts& t = textsFor(request);

    if (path == QLatin1String("/login") && post) {
        webLogin(request, std::move(responder));
        return;
    }
    static const QRegularExpression scenePath(QStringLiteral("^/s/([^/]+)(/download|/delete)?$"));
    const QRegularExpressionMatch m = scenePath.match(path);
    const bool deleting = m.hasMatch() && m.captured(2) == QLatin1String("/delete");
    if (!get && !(post && (deleting || path == QLatin1String("/logout")))) {
        send(responder, Status::MethodNotAllowed, "GET only\n", "text/plain");
        return;
    }
    const WebSession session = webSession(request);

    if (path == QLatin1String("/logout")) {
        if (!session.token.isEmpty() && formField(request.body(), "form") == session.visitor.formToken)
            m_users.endSession(session.token);
        redirect(responder, "/", {{"Set-Cookie", sessionCookie(QByteArray(), true)}});
        return;
    }
    if (path == QLatin1String("/login")) {
        if (!session.visitor.user.isEmpty())
            redirect(responder, "/");
        else
            sendPage(responder, Status::Ok, loginPage(t));
        return;
    }
    if (path == QLatin1String("/")) {
        const QUrlQuery query(request.url());
        if (query.queryItemValue(QStringLiteral("q")) == QLatin1String("es/user/password")) {
            sendPage(responder, Status::Ok, noticePage(t, session.visitor, t.recoverTitle, t.recoverText));
        } else if (!session.visitor.user.isEmpty()) {
            sendPage(responder, Status::Ok,
                     listPage(t, session.visitor, m_scenes.ownedBy(session.visitor.user),
                              query.hasQueryItem(QStringLiteral("deleted")) ? t.deleted : QString()));
        } else if (m_settings.publicList) {
            sendPage(responder, Status::Ok, listPage(t, Visitor(), m_scenes.all()));
        } else {
            // Scenes are reached by their links only: the front page is where their owners log in.
            sendPage(responder, Status::Ok, loginPage(t));
        }
        return;
    }
    if (path == QLatin1String("/download")) {
        if (!m_settings.downloadUrl.isEmpty()) {
            responder.write({{"Location", m_settings.downloadUrl.toUtf8()}}, Status::Found);
        } else {
            sendPage(responder, Status::Ok,
                     noticePage(t, session.visitor, t.newVersionTitle, t.newVersionText.arg(m_settings.release)));
        }
        return;
    }
    if (!m.hasMatch()) {
        notFound(request, responder);
        return;
    }
    SharedScene s;
    if (!m_scenes.find(m.captured(1), &s)) {
        notFound(request, responder);
        return;
    }
    if (deleting) {
        deleteFromWeb(request, responder, session, s);
        return;
    }
    if (m.captured(2).isEmpty()) {
        const QString link = baseUrl() + QStringLiteral("/s/") + s.id + QStringLiteral("/download");
        sendPage(responder, Status::Ok,
                 scenePage(t, session.visitor, s, link, qrCodeSvg(link.toUtf8()), loopbackOnly()));
        return;
    }
    auto* file = new QFile(m_scenes.filePath(s));
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        notFound(request, responder);
        return;
    }
    // The responder owns the file and sends it in pieces.
    responder.write(file, {{"Content-Type", "application/octet-stream"},
                           {"Content-Disposition", contentDisposition(s.name)},
                           {"X-Content-Type-Options", "nosniff"}});
}

void ShareServer::notFound(const QHttpServerRequest& request, QHttpServerResponder& responder)
{
    const PageTexts& t = textsFor(request);
    sendPage(responder, Status::NotFound, noticePage(t, Visitor(), t.notFoundTitle, t.notFoundText));
}

void ShareServer::webLogin(const QHttpServerRequest& request, QHttpServerResponder&& respondTo)
{
    auto responder = std::make_shared<QHttpServerResponder>(std::move(respondTo));
    const PageTexts& t = textsFor(request);
    const QByteArray body = request.body();
    // The programs' login body: the name and password as typed.
    const QByteArray typed = "name=" + formField(body, "name").toUtf8() + "&pass=" + formField(body, "pass").toUtf8();
    verifyLogin(typed, request.remoteAddress().toString(), responder->socket(),
                [this, responder, &t](const LoginResult& result) {
                    switch (result.outcome) {
                    case LoginResult::LoggedIn:
                        redirect(*responder, "/", {{"Set-Cookie", sessionCookie(result.token, false)}});
                        break;
                    case LoginResult::Refused:
                        sendPage(*responder, Status::Unauthorized, loginPage(t, t.wrongLogin));
                        break;
                    case LoginResult::Busy:
                        sendPage(*responder, Status::ServiceUnavailable, loginPage(t, t.busy), {{"Retry-After", "5"}});
                        break;
                    case LoginResult::StoreFailed:
                        sendPage(*responder, Status::InternalServerError,
                                 noticePage(t, Visitor(), t.serverErrorTitle, t.sessionNotSaved));
                        break;
                    }
                });
}

void ShareServer::deleteFromWeb(const QHttpServerRequest& request, QHttpServerResponder& responder,
                                const WebSession& session, const SharedScene& scene)
{
    const PageTexts& t = textsFor(request);
    // Someone else's scene is answered as if it did not exist.
    if (session.visitor.user != scene.user) {
        if (session.visitor.user.isEmpty())
            redirect(responder, "/login");
        else
            notFound(request, responder);
        return;
    }
    if (request.method() == QHttpServerRequest::Method::Get) {
        sendPage(responder, Status::Ok, deletePage(t, session.visitor, scene));
        return;
    }
    if (formField(request.body(), "form") != session.visitor.formToken) {
        sendPage(responder, Status::Forbidden, deletePage(t, session.visitor, scene));
        return;
    }
    if (!m_scenes.remove(scene.id)) {
        notFound(request, responder);
        return;
    }
    logLine(QStringLiteral("deleted %1 (%2) by its owner %3").arg(scene.id, scene.name, scene.user));
    redirect(responder, "/?deleted");
}

void ShareServer::deleteFromProgram(const QHttpServerRequest& request, QHttpServerResponder& responder)
{
    // "id=TOKEN&scene=ID", percent-encoded; the scene may also be given as its page's address.
    const QByteArray body = request.body();
    const QString user = m_users.userForToken(formField(body, "id").toLatin1());
    if (user.isEmpty()) {
        sendXml(responder, Status::Forbidden, false, "message",
                QStringLiteral("La sesión no es válida o ha caducado: vuelva a conectar."));
        return;
    }
    static const QRegularExpression idPattern(QStringLiteral("(?:^|/s/)([0-9a-f]{32})(?:/download)?/?$"));
    const QRegularExpressionMatch m = idPattern.match(formField(body, "scene").trimmed());
    SharedScene s;
    if (!m.hasMatch() || !m_scenes.find(m.captured(1), &s)) {
        sendXml(responder, Status::NotFound, false, "message", QStringLiteral("La escena no existe en este servidor."));
        return;
    }
    if (s.user != user) {
        sendXml(responder, Status::Forbidden, false, "message",
                QStringLiteral("La escena no es suya: solo quien la compartió puede borrarla."));
        return;
    }
    if (!m_scenes.remove(s.id)) {
        sendXml(responder, Status::InternalServerError, false, "message",
                QStringLiteral("El servidor no pudo borrar la escena. Inténtelo más tarde."));
        return;
    }
    logLine(QStringLiteral("deleted %1 (%2) by its owner %3").arg(s.id, s.name, user));
    sendXml(responder, Status::Ok, true, "message", QStringLiteral("Escena «%1» borrada.").arg(s.name));
}
