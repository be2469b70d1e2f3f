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

enum class LoginOutcome { LoggedIn, NotConfigured, WrongCredentials, NoAnswer };

// Logs in with the service; the token is kept in the shared settings.
LoginOutcome logInToService(const QString& user, const QString& password);

struct ShareOutcome
{
    enum class Status {
        NotConfigured, // no sharing service is set up: nothing was written or sent
        CannotWrite,   // the share file could not be written
        TooLarge,      // over kMaxShareBytes: nothing was sent
        Shared,        // the service took it: `page` is the scene's page
        Cancelled,     // the user stopped the upload
        Refused,       // no page came back: `message` holds the service's words (empty: no answer)
    };
    Status status = Status::NotConfigured;
    QString shareFile; // where the archive was written
    qint64 size = -1;  // its size in bytes, once written
    QUrl page;
    QString message;
};

// Writes the archive of this kind (scene data and logo) to the next share file in the temporary folder
// and uploads it with the stored login. `progress` may be null.
ShareOutcome shareScene(const ExportKind& kind, const QByteArray& sceneData, const LogoChoice& logo,
                        UploadProgress* progress);

// The service's answer as a web page (http or https with a host); an empty address otherwise.
QUrl servicePage(const QString& answer);

} // namespace quorvane
