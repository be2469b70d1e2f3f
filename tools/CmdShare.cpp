// quorvane share: logs in to the configured sharing service and uploads an exported scene, headless,
// with the same client the programs use, and prints the shared scene's address; or deletes a scene
// the user shared.
#include "Commands.h"

#include "SecretInput.h"

#include "Limits.h"
#include "OnlineConfig.h"
#include "QuorvaneDotCom.h"
#include "SharedSceneId.h"
#include "UploadProgress.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

#include <unistd.h>

namespace {

const char kUsage[] =
    "Usage: quorvane share FILE.qvx2 --user USER [--password-file FILE] [--name NAME]\n"
    "       quorvane share --delete LINK_OR_ID --user USER [--password-file FILE]\n"
    "Logs in to the sharing service and uploads an exported scene (.qvx2 or .qvm2) of at most 50 MB;\n"
    "prints the address of the scene's page. The scene is shared under the file's own name, or NAME\n"
    "(with the file's suffix added when it has none).\n"
    "--delete deletes a scene shared by USER: its page's address (.../s/ID) or its 32-digit id.\n"
    "The password is the first line of --password-file, else it is asked for (or read from standard\n"
    "input when that is not a terminal). The service's address comes from the environment variable\n"
    "QUORVANE_SERVICE_URL or the setting \"dotcom/serviceUrl\".\n";

// The percentage on standard error while the upload runs, when that is a terminal.
class ConsoleProgress : public quorvane::UploadProgress
{
public:
    // Ignored: the line is drawn only by progressed and cleared by finished.
    void started(const QString&, qint64) override {}
    // Redraws one line in place with a carriage return. Example: 12 of 50 units sent prints
    // "Uploading...  24%". Nothing is drawn when stderr is redirected or the total is zero or
    // negative, which also avoids dividing by zero.
    void progressed(qint64 sent, qint64 total) override
    {
        if (!isatty(fileno(stderr)) || total <= 0)
            return;
        std::fprintf(stderr, "\rUploading... %3d%%", int(sent * 100 / total));
    }
    // Always false: the command line gives no way to cancel an upload.
    bool cancelRequested() const override { return false; }
    // Covers the progress text with spaces and goes back to the line start, so later messages
    // begin on a clean line.
    void finished() override
    {
        if (isatty(fileno(stderr)))
            std::fprintf(stderr, "\r                 \r");
    }
};

// Divides by kBytesPerMegabyte and keeps two decimals. Example: 1.5 times that constant gives
// "1.50 MB".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / double(quorvane::kBytesPerMegabyte), 'f', 2) + QStringLiteral(" MB");
}

// Why a request to the service did not go through, in one line; `refusal` starts the service's reason.
QString failureLine(const quorvane::ServiceAnswer& answer, const QString& refusal, const QUrl& service)
{
    using Outcome = quorvane::ServiceAnswer::Outcome;
    const QString where = service.toString();
    // Busy mentions the wait only when retryAfterSeconds is non-negative. Refused and Forbidden
    // give the service's message, or only its HTTP status when there is no message.
    switch (answer.outcome) {
    case Outcome::Busy:
        return answer.retryAfterSeconds >= 0
                   ? QStringLiteral("the sharing service at %1 is busy: try again in %2 seconds")
                         .arg(where)
                         .arg(answer.retryAfterSeconds)
                   : QStringLiteral("the sharing service at %1 is busy: try again in a few seconds").arg(where);
    case Outcome::Refused:
    case Outcome::Forbidden:
        return refusal + QStringLiteral(": ") +
               (answer.message.isEmpty() ? QStringLiteral("HTTP status %1 without a reason").arg(answer.httpStatus)
                                         : answer.message);
    case Outcome::TimedOut:
        return QStringLiteral("the sharing service at %1 did not answer in time").arg(where);
    default:
        break;
    }
    // Outcomes not handled above are reported as no answer, with the network error text appended
    // when there is one.
    return answer.networkError.isEmpty()
               ? QStringLiteral("no answer from the sharing service at %1").arg(where)
               : QStringLiteral("no answer from the sharing service at %1: %2").arg(where, answer.networkError);
}

} // namespace

// Flow: parse arguments, check the delete id or the file's size and name, read the password, log
// in, then either delete the scene or upload the file. Exit code 2 means bad arguments; other
// failures use qvtool::fail's default code.
int qvtool::runShare(const QStringList& args)
{
    const int usage = usageExit(args, kUsage);
    if (usage >= 0)
        return usage;
    QString file, user, passwordFile, name, toDelete;
    bool deleting = false;
    // The scan starts at index 0 because there is no subcommand word. The first bare argument is
    // the file.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        QString* value = a == QLatin1String("--user")            ? &user
                         : a == QLatin1String("--password-file") ? &passwordFile
                         : a == QLatin1String("--name")          ? &name
                         : a == QLatin1String("--delete")        ? &toDelete
                                                                 : nullptr;
        // A value option in last place, an unknown "--" option, or a second bare argument all fall
        // to the usage text with exit 2.
        if (value && i + 1 < args.size()) {
            *value = args.at(++i);
            // Once --delete has had a value, deleting stays true.
            deleting = deleting || value == &toDelete;
        } else if (!value && !a.startsWith(QLatin1String("--")) && file.isEmpty()) {
            file = a;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // One of the two: a file to share or a scene to delete.
    if (user.isEmpty() || deleting == !file.isEmpty() || (deleting && !name.isEmpty())) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // sharedSceneId returns the id from a page address or a 32-digit id, and an empty string for
    // anything else.
    const QString sceneId = deleting ? quorvane::sharedSceneId(toDelete) : QString();
    if (deleting && sceneId.isEmpty())
        return qvtool::fail(
            "share",
            QStringLiteral("%1 is neither a shared scene's address (.../s/ID) nor its 32-digit id").arg(toDelete), 2);
    if (!deleting) {
        const QFileInfo info(file);
        if (!info.isFile())
            return qvtool::fail("share", QStringLiteral("cannot read %1").arg(file));
        // Refused here, as the programs do, before a login or a byte of it is sent.
        if (info.size() > quorvane::kMaxShareBytes)
            return qvtool::fail("share", QStringLiteral("%1 is too large to share: it has %2 bytes (%3), a shared "
                                                        "scene at most %4 bytes (%5)")
                                             .arg(file)
                                             .arg(info.size())
                                             .arg(megabytes(info.size()))
                                             .arg(quorvane::kMaxShareBytes)
                                             .arg(megabytes(quorvane::kMaxShareBytes)));
        // The service tells scenes by their suffix: a name given without the file's gets it.
        const QString suffix = QLatin1Char('.') + info.suffix();
        // Example: file scene.qvx2 with --name "  My scene " gives "My scene.qvx2". "Demo.QVX2" is
        // kept as it is because the suffix test ignores case. A blank name falls back to the
        // file's own name.
        name = name.trimmed();
        if (name.isEmpty())
            name = info.fileName();
        else if (!name.endsWith(suffix, Qt::CaseInsensitive))
            name += suffix;
    }

    // With no --password-file, readSecret asks for the password or reads it from standard input. A
    // null result counts as an error only when a file was named.
    const QString password = quorvane::readSecret(passwordFile);
    if (password.isNull() && !passwordFile.isEmpty())
        return qvtool::fail("share", QStringLiteral("cannot read the password file %1").arg(passwordFile));

    QuorvaneDotCom& dotcom = QuorvaneDotCom::instance();
    // Checked before login, so a missing service address fails with the names of the environment
    // variable and the setting to use.
    if (!dotcom.isConfigured())
        return qvtool::fail(
            "share", QStringLiteral("no sharing service is set up: set %1 (http://host:port) or the setting \"%2\"")
                         .arg(QLatin1String(quorvane::kServiceUrlEnv), QLatin1String(quorvane::kServiceUrlKey)));
    const quorvane::ServiceAnswer login = dotcom.logIn(user, password);
    if (!login.accepted()) {
        // A refusal that still came with HTTP status 200 is read as bad credentials. Every other
        // failed login is explained by failureLine.
        const bool wrong = login.outcome == quorvane::ServiceAnswer::Outcome::Refused && login.httpStatus == 200;
        return qvtool::fail("share", wrong ? QStringLiteral("wrong user name or password")
                                           : failureLine(login, QStringLiteral("the sharing service refused the login"),
                                                         dotcom.serviceUrl()));
    }

    if (deleting) {
        // Uses the same client instance that just logged in, so the delete runs as USER.
        const quorvane::ServiceAnswer answer = dotcom.deleteScene(sceneId);
        if (!answer.accepted())
            return qvtool::fail(
                "share", failureLine(answer, QStringLiteral("the sharing service did not delete %1").arg(sceneId),
                                     dotcom.serviceUrl()));
        // Prints the service's own message when it sends one, otherwise "deleted ID".
        std::printf("%s\n", (answer.message.isEmpty() ? QStringLiteral("deleted %1").arg(sceneId) : answer.message)
                                .toUtf8()
                                .constData());
        return 0;
    }

    // progress must outlive the blocking upload call, which reports to it through its pointer.
    ConsoleProgress progress;
    const quorvane::ServiceAnswer answer = dotcom.upload(file, name, &progress);
    if (!answer.accepted())
        return qvtool::fail(
            "share", failureLine(answer, QStringLiteral("the sharing service refused the scene"), dotcom.serviceUrl()));
    // Prints the accepted answer's message as it is; the usage text says this is the address of
    // the scene's page.
    std::printf("%s\n", answer.message.toUtf8().constData());
    return 0;
}
