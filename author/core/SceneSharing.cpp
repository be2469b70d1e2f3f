#include "SceneSharing.h"

#include "PlatformPaths.h"
#include "QuorvaneDotCom.h"
#include "UploadProgress.h"

#include <QFileInfo>

namespace quorvane {

namespace {

// Passes the upload's progress on and remembers whether the user asked to stop: a display may forget
// that once it is hidden.
class CancelLatch : public UploadProgress
{
public:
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
        m_cancelled = m_cancelled || (m_display && m_display->cancelRequested());
        return m_cancelled;
    }
    void finished() override
    {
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

LoginOutcome logInToService(const QString& user, const QString& password)
{
    QuorvaneDotCom& dotcom = QuorvaneDotCom::instance();
    if (!dotcom.isConfigured())
        return LoginOutcome::NotConfigured;
    int code = 0;
    if (dotcom.login(user, password, &code))
        return LoginOutcome::LoggedIn;
    return code == QuorvaneDotCom::WrongCredentials ? LoginOutcome::WrongCredentials : LoginOutcome::NoAnswer;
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
                        UploadProgress* progress)
{
    ShareOutcome out;
    QuorvaneDotCom& dotcom = QuorvaneDotCom::instance();
    if (!dotcom.isConfigured())
        return out;
    const QDir folder = localDataDirectory(QStringLiteral("QuorvaneTemp"));
    out.shareFile = chooseShareFile(folder.path(), kind);
    const bool written = writeExportArchive(kind.target, out.shareFile, sceneData, logo);
    const QFileInfo info(out.shareFile);
    if (!written || !info.isFile()) {
        out.status = ShareOutcome::Status::CannotWrite;
        return out;
    }
    out.size = info.size();
    if (!shareSizeAllowed(out.size)) {
        out.status = ShareOutcome::Status::TooLarge;
        return out;
    }
    QString answer;
    CancelLatch latch(progress);
    const bool uploaded = dotcom.upload(out.shareFile, &answer, &latch);
    out.page = uploaded ? servicePage(answer) : QUrl();
    if (out.page.isValid()) {
        out.status = ShareOutcome::Status::Shared;
    } else if (latch.cancelled()) {
        out.status = ShareOutcome::Status::Cancelled;
    } else {
        out.status = ShareOutcome::Status::Refused;
        out.message = answer;
    }
    return out;
}

} // namespace quorvane
