// The programs' upload: a multipart body with the session token ("id") and the scene ("qqfile"), which
// the connection guard has written to a spool file. The scene is copied out of it in pieces, read
// once to be checked in place and then moved into the store: a scene of tens of megabytes is in the
// server's memory once, for its check, and never while it arrives.
#include "HttpReplies.h"
#include "Multipart.h"
#include "ShareServer.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QTemporaryFile>

#include <cstdio>

namespace {

UploadAnswer xmlAnswer(int status, bool ok, const QString& message)
{
    return {status,
            "text/xml; charset=utf-8",
            xmlReply(ok, "message", message),
            {{"X-Content-Type-Options", "nosniff"}, {"Cache-Control", "no-store"}}};
}

QString tooLargeMessage(qint64 size, qint64 limit)
{
    return QStringLiteral("La escena ocupa %1; este servidor admite escenas de hasta %2.")
        .arg(formattedSize(size), formattedSize(limit));
}

QString serverErrorMessage()
{
    return QStringLiteral("El servidor no pudo guardar la escena. Inténtelo más tarde.");
}

} // namespace

QString ShareServer::uploadSpoolDir() const
{
    return m_scenes.spoolDir();
}

UploadAnswer ShareServer::handleUpload(const SpooledUpload& upload)
{
    return acceptUpload(upload.bodyFile, upload.contentType);
}

UploadAnswer ShareServer::refuseUpload(UploadRefusal why, qint64 declaredBytes)
{
    switch (why) {
    case UploadRefusal::TooLarge:
        return xmlAnswer(413, false, tooLargeMessage(declaredBytes, m_settings.maxUploadBytes));
    case UploadRefusal::Busy:
        return xmlAnswer(
            503, false,
            QStringLiteral("El servidor está ocupado con otros envíos; inténtelo dentro de unos segundos."));
    case UploadRefusal::LengthRequired:
        return xmlAnswer(411, false, QStringLiteral("El envío debe indicar su tamaño (Content-Length)."));
    case UploadRefusal::SpoolFailed:
        break;
    }
    return xmlAnswer(500, false, serverErrorMessage());
}

// An upload that reached the HTTP layer (sent right behind another request on its connection): small,
// as that layer takes no more; spooled like the others so that one path checks and stores scenes.
void ShareServer::upload(const QHttpServerRequest& request, QHttpServerResponder& responder)
{
    QTemporaryFile body(m_scenes.spoolDir() + QStringLiteral("/body-XXXXXX"));
    UploadAnswer answer;
    if (!body.open() || body.write(request.body()) != request.body().size() || !body.flush()) {
        answer = refuseUpload(UploadRefusal::SpoolFailed, -1);
    } else {
        body.close();
        answer = acceptUpload(body.fileName(), request.value("Content-Type"));
    }
    responder.writeStatusLine(HttpStatus(answer.status));
    responder.writeHeader("Content-Type", answer.contentType);
    for (const auto& [name, value] : answer.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(answer.body.size()));
    responder.writeBody(answer.body);
}

UploadAnswer ShareServer::acceptUpload(const QString& bodyFile, const QByteArray& contentType)
{
    const QByteArray boundary = multipartBoundary(contentType);
    if (boundary.isEmpty())
        return xmlAnswer(400, false, QStringLiteral("La petición no es un envío de escena válido."));
    // Removed when this returns unless the store has moved it in.
    QTemporaryFile scene(m_scenes.spoolDir() + QStringLiteral("/scene-XXXXXX"));
    if (!scene.open())
        return xmlAnswer(500, false, serverErrorMessage());
    scene.close();
    SpooledForm form;
    switch (splitMultipartFile(bodyFile, boundary, "qqfile", scene.fileName(), &form)) {
    case SpooledFormStatus::Ok:
        break;
    case SpooledFormStatus::Malformed:
        return xmlAnswer(400, false, QStringLiteral("La petición no es un envío de escena válido."));
    case SpooledFormStatus::CopyFailed:
        return xmlAnswer(500, false, serverErrorMessage());
    }
    const QByteArray token = form.fields.value("id");
    const QString user = token.isEmpty() ? QString() : m_users.userForToken(token);
    if (user.isEmpty())
        return xmlAnswer(403, false, QStringLiteral("La sesión no es válida o ha caducado: vuelva a conectar."));
    if (!form.hasFile)
        return xmlAnswer(400, false, QStringLiteral("No se recibió ninguna escena."));
    if (form.fileSize > m_settings.maxUploadBytes)
        return xmlAnswer(413, false, tooLargeMessage(form.fileSize, m_settings.maxUploadBytes));

    const QString uploadedName = QString::fromUtf8(form.fileName);
    SceneKind kind = SceneKind::NotAScene;
    {
        // Read once and checked in that buffer, which the check takes over.
        QFile file(scene.fileName());
        if (!file.open(QIODevice::ReadOnly))
            return xmlAnswer(500, false, serverErrorMessage());
        QByteArray bytes = file.readAll();
        if (bytes.size() != form.fileSize)
            return xmlAnswer(500, false, serverErrorMessage());
        kind = sceneKind(std::move(bytes), uploadedName);
    }
    if (kind == SceneKind::UnpacksTooMuch)
        return xmlAnswer(422, false,
                         QStringLiteral("Los modelos de la escena ocuparían demasiado al desempaquetarse (más de %1 "
                                        "por modelo o %2 por escena).")
                             .arg(formattedSize(quorvane::kMaxModelUnpackedBytes),
                                  formattedSize(quorvane::kMaxArchiveUnpackedBytes)));
    if (kind == SceneKind::NotAScene)
        return xmlAnswer(415, false, QStringLiteral("El fichero no es una escena exportada por Quorvane Author."));
    const QString overQuota = quotaRefusal(user, form.fileSize);
    if (!overQuota.isEmpty())
        return xmlAnswer(507, false, overQuota);
    SharedScene stored;
    if (!m_scenes.addFile(scene.fileName(), uploadedName, kind, user, &stored))
        return xmlAnswer(500, false, serverErrorMessage());
    std::printf("%s\n", QStringLiteral("shared %1 (%2 bytes) by %3 as %4")
                            .arg(stored.name)
                            .arg(stored.size)
                            .arg(user, stored.id)
                            .toUtf8()
                            .constData());
    std::fflush(stdout);
    return xmlAnswer(200, true, baseUrl() + QStringLiteral("/s/") + stored.id);
}
