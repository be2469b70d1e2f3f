// The answers the share server writes: the programs' XML replies, pages with the headers every page
// carries (a strict content security policy among them), redirects, and the pieces of a request the
// web pages read (the session cookie, form fields).
#pragma once

#include <QByteArray>
#include <QHttpServerResponder>
#include <QList>
#include <QString>

#include <utility>

using HttpStatus = QHttpServerResponder::StatusCode;
using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// <response status="OK|FAIL"><CHILD>TEXT</CHILD></response>, what the programs read.
QByteArray xmlReply(bool ok, const char* child, const QString& text);

void send(QHttpServerResponder& responder, HttpStatus status, const QByteArray& body, const QByteArray& type,
          const HttpHeaders& extra = {});
void sendXml(QHttpServerResponder& responder, HttpStatus status, bool ok, const char* child, const QString& text);
// A page; it varies with the visitor's language and session.
void sendPage(QHttpServerResponder& responder, HttpStatus status, const QByteArray& html,
              const HttpHeaders& extra = {});
void redirect(QHttpServerResponder& responder, const QByteArray& location, const HttpHeaders& extra = {});

// The web session travels in this cookie; the programs keep theirs in their settings.
constexpr char kSessionCookie[] = "qv_session";
QByteArray cookieValue(const QByteArray& cookieHeader, const QByteArray& name);

// What a logged-in visitor's forms carry: derived from the session, so a page from another site, which
// cannot read it, cannot post a form in the visitor's name.
QString formToken(const QByteArray& sessionToken);

// A field of an HTML form (application/x-www-form-urlencoded); the first of its name.
QString formField(const QByteArray& body, const QByteArray& name);
