/*
 * Drives login and upload through the service singleton and turns its answers into the small
 * outcome types the dialog shows. shareScene runs its steps in order (configured check, archive
 * written to a chosen share file, size limit, upload) and returns at the first that fails, so the
 * status tells how far it got. The upload sees a CancelLatch, not the caller's display, so a
 * cancel asked during the upload still counts after the display forgets it.
 */
#include "SceneSharing.h"

#include "PlatformPaths.h"
#include "QuorvaneDotCom.h"
#include "ServiceAnswer.h"
#include "UploadProgress.h"

#include <QFileInfo>

namespace quorvane {

namespace {

// Passes the upload's progress on and remembers whether the user asked to stop: a display may forget
// that once it is hidden.
class CancelLatch : public UploadProgress
{
public:
    // The display may be null; each forward checks it first.
    explicit CancelLatch(UploadProgress* display) : m_display(display) {}
    void started(const QString& fileName, qint64 totalBytes) override
    {
        if (m_display)
            m_display->started(fileName, totalBytes);
    }
    void progressed(qint64 sentBytes, qint64 totalBytes) override
    {
        if (m_display)
            m_display->progressed(sentBytes, totalBytes);
    }
    bool cancelRequested() const override
    {
        // Once set, the flag stays set; it is mutable because the interface makes this query
        // const.
        m_cancelled = m_cancelled || (m_display && m_display->cancelRequested());
        return m_cancelled;
    }
    void finished() override
    {
        // Polls once more before the display is told it finished, catching a cancel asked at the
        // last moment.
        cancelRequested();
        if (m_display)
            m_display->finished();
    }
    bool cancelled() const { return m_cancelled; }

private:
    UploadProgress* m_display;
    mutable bool m_cancelled = false;
};

} // namespace

LoginOutcome logInToService(const QString& user, const QString& password, QString* busyMessage)
{
    QuorvaneDotCom& dotcom = QuorvaneDotCom::instance();
    if (!dotcom.isConfigured())
        return LoginOutcome::NotConfigured;
    const ServiceAnswer answer = dotcom.logIn(user, password);
    switch (answer.outcome) {
    case ServiceAnswer::Outcome::Accepted:
        return LoginOutcome::LoggedIn;
    case ServiceAnswer::Outcome::Busy:
        // The message is written only for Busy; otherwise the caller's string is left as it was.
        if (busyMessage)
            *busyMessage = describeServiceFailure(answer);
        return LoginOutcome::Busy;
    case ServiceAnswer::Outcome::Refused:
        // A refusal of the password comes as a normal answer; an error code is the service failing.
        if (answer.httpStatus >= 200 && answer.httpStatus < 300)
            return LoginOutcome::WrongCredentials;
        // Worked example: a refusal with status 200 is a wrong password, one with 401 or 500 is
        // NoAnswer.
        return LoginOutcome::NoAnswer;
    default:
        // Every other outcome, such as Forbidden or NotSent, is reported as NoAnswer.
        return LoginOutcome::NoAnswer;
    }
}

bool serviceSessionActive()
{
    return QuorvaneDotCom::instance().hasSession();
}

QUrl servicePage(const QString& answer)
{
    const QUrl page(answer.trimmed(), QUrl::StrictMode);
    const bool web = page.isValid() &&
                     (page.scheme() == QLatin1String("http") || page.scheme() == QLatin1String("https")) &&
                     !page.host().isEmpty();
    return web ? page : QUrl();
}

ShareOutcome shareScene(const ExportKind& kind, const QByteArray& sceneData, const LogoChoice& logo,
                        const QString& sharedName, UploadProgress* progress)
{
    ShareOutcome out;
    QuorvaneDotCom& dotcom = QuorvaneDotCom::instance();
    if (!dotcom.isConfigured())
        return out;
    const QDir folder = localDataDirectory(QStringLiteral("QuorvaneTemp"));
    // The chosen path is returned even when writing fails, so the caller knows where it tried.
    out.shareFile = chooseShareFile(folder.path(), kind);
    const bool written = writeExportArchive(kind.target, out.shareFile, sceneData, logo);
    const QFileInfo info(out.shareFile);
    // The file's presence is checked as well as the writer's result.
    if (!written || !info.isFile()) {
        out.status = ShareOutcome::Status::CannotWrite;
        return out;
    }
    // The size is set only here, so it stays -1 for NotConfigured and CannotWrite.
    out.size = info.size();
    if (!shareSizeAllowed(out.size)) {
        out.status = ShareOutcome::Status::TooLarge;
        return out;
    }
    CancelLatch latch(progress);
    const ServiceAnswer answer = dotcom.upload(out.shareFile, sharedName, &latch);
    // Only an accepted answer is read as a page; the order below lets a page win over a late
    // cancel, and a cancel win over Forbidden or Busy.
    out.page = answer.accepted() ? servicePage(answer.message) : QUrl();
    if (out.page.isValid()) {
        out.status = ShareOutcome::Status::Shared;
    } else if (latch.cancelled()) {
        out.status = ShareOutcome::Status::Cancelled;
    } else if (answer.outcome == ServiceAnswer::Outcome::Forbidden) {
        out.status = ShareOutcome::Status::SessionEnded;
        out.message = describeServiceFailure(answer);
    } else if (answer.outcome == ServiceAnswer::Outcome::Busy) {
        out.status = ShareOutcome::Status::Busy;
        out.message = describeServiceFailure(answer);
    } else {
        out.status = ShareOutcome::Status::Refused;
        // An accepted answer that is no page is shown as it came; nothing readable leaves it empty.
        if (answer.accepted())
            out.message = answer.message;
        else if (answer.outcome != ServiceAnswer::Outcome::NoAnswer &&
                 answer.outcome != ServiceAnswer::Outcome::NotSent)
            out.message = describeServiceFailure(answer);
    }
    // Every path that reaches the service fills shareFile and size; message is empty unless one of
    // the branches above set it.
    return out;
}

} // namespace quorvane
