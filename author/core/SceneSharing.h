// Sharing an exported scene with the sharing service, without the dialog: the login, then the archive
// written to the temporary share file, its size checked against the limit, uploaded, and the service's
// answer taken as the scene's page only when it is a web address (the reply comes from the network).
// The export dialog only shows the outcome.
#pragma once

#include "SceneExport.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace quorvane {

class UploadProgress;

enum class LoginOutcome { LoggedIn, NotConfigured, WrongCredentials, Busy, NoAnswer };

// Logs in with the service; the token is kept in the shared settings, with the service's address.
// For Busy, *busyMessage (when given) says how long to wait.
LoginOutcome logInToService(const QString& user, const QString& password, QString* busyMessage = nullptr);

// Whether the user is logged in with the configured service: a stored token given by this address,
// not yet refused by it.
bool serviceSessionActive();

struct ShareOutcome
{
    enum class Status {
        NotConfigured, // no sharing service is set up: nothing was written or sent
        CannotWrite,   // the share file could not be written
        TooLarge,      // over kMaxShareBytes: nothing was sent
        Shared,        // the service took it: `page` is the scene's page
        Cancelled,     // the user stopped the upload
        SessionEnded,  // the service no longer knows the login (the user is logged out): `message` says so
        Busy,          // the service is busy: `message` says how long to wait
        Refused,       // no page came back: `message` holds the service's reason (empty: no answer)
    };
    Status status = Status::NotConfigured;
    QString shareFile; // where the archive was written
    qint64 size = -1;  // its size in bytes, once written
    QUrl page;
    QString message;
};

// Writes the archive of this kind (scene data and logo) to the next share file in the temporary folder
// and uploads it with the stored login under `sharedName` (sharedFileName()). `progress` may be null.
ShareOutcome shareScene(const ExportKind& kind, const QByteArray& sceneData, const LogoChoice& logo,
                        const QString& sharedName, UploadProgress* progress);

// The service's answer as a web page (http or https with a host); an empty address otherwise.
QUrl servicePage(const QString& answer);

} // namespace quorvane
