// The share server's web pages, in the visitor's language (PageTexts): a scene's page, the list of
// one's own scenes (or every scene, on a kiosk), the login form, the question before deleting, and
// short notices. Every text that came from a user is escaped.
#pragma once

#include "PageTexts.h"
#include "SceneStore.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Who is looking: a logged-in user, with the form token their forms carry; empty user: nobody.
struct Visitor
{
    QString user;
    QString formToken;
};

QString formattedSize(qint64 bytes, const PageTexts& t);
// In Spanish, for the replies the programs show as they come.
QString formattedSize(qint64 bytes);
QString formattedDate(const QDateTime& when, const PageTexts& t);

// `downloadUrl` is absolute (it is what the QR code holds); `qrSvg` is the code's picture; `loopbackOnly`
// adds how to open the server to the class. The owner is offered deletion.
QByteArray scenePage(const PageTexts& t, const Visitor& visitor, const SharedScene& scene, const QString& downloadUrl,
                     const QByteArray& qrSvg, bool loopbackOnly);
// The visitor's own scenes, with deletion; or, with an empty visitor, every scene (kiosk).
QByteArray listPage(const PageTexts& t, const Visitor& visitor, const QList<SharedScene>& scenes,
                    const QString& notice = QString());
QByteArray loginPage(const PageTexts& t, const QString& error = QString());
QByteArray deletePage(const PageTexts& t, const Visitor& visitor, const SharedScene& scene);
QByteArray noticePage(const PageTexts& t, const Visitor& visitor, const QString& title, const QString& text);
