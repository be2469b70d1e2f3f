#include "ModelImporter.h"

#include "GuardedProcess.h"
#include "ImportReporter.h"
#include "PlatformPaths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace quorvane {

bool ModelImporter::importFile(const QString& source, const QString& destination)
{
    m_lastError.clear();
    m_messages.clear();
    m_failure = Failure::None;
    QStringList args{QStringLiteral("import"), QStringLiteral("--messages")};
    // The reader process speaks the language the program runs in.
    const QString language = authorSettings()->value(QStringLiteral("language")).toString();
    if (!language.isEmpty() && !m_translationsFolder.isEmpty())
        args << QStringLiteral("--translations") << m_translationsFolder << QStringLiteral("--language") << language;
    args << source << destination;
    // Third-party readers run in the guard: a file that crashes one or eats the machine's memory fails
    // alone, and the window keeps painting while it works. Without the guard nothing is read here either:
    // even a picture is decoded whole for its thumbnail, which only the guard's limits keep in bounds.
    const GuardedRun run = runGuarded(guardProgram(), args, {}, ChildOutput::Capture, WhileWaiting::Paint);
    if (run.status == GuardedRun::Status::FailedToStart) {
        m_lastError = guardMissingText();
        m_failure = Failure::GuardMissing;
        return false;
    }

    StderrImportReporter fallback;
    ImportReporter* reporter = m_reporter ? m_reporter : &fallback;
    bool unreadable = false; // else writing failed, or the guard wrote nothing without saying why
    for (const QByteArray& line : run.standardOutput.split('\n')) {
        const QJsonObject message = QJsonDocument::fromJson(line).object();
        const QString kind = message.value(QStringLiteral("kind")).toString();
        const QString title = message.value(QStringLiteral("title")).toString();
        const QString text = message.value(QStringLiteral("text")).toString();
        if (kind == QLatin1String("warning") || kind == QLatin1String("error"))
            m_messages << text;
        if (kind == QLatin1String("warning"))
            reporter->warning(title, text);
        else if (kind == QLatin1String("error"))
            reporter->error(title, text);
        else if (kind == QLatin1String("failed")) {
            m_lastError = text;
            unreadable = !message.value(QStringLiteral("writing")).toBool();
        }
    }
    if (run.status != GuardedRun::Status::Finished) {
        m_lastError =
            QCoreApplication::translate("Model", "El lector del modelo se detuvo: el fichero no se puede importar.");
        unreadable = true;
    }
    if (run.succeeded() && QFileInfo(destination).isFile())
        return true;
    m_failure = unreadable ? Failure::ContentUnreadable : Failure::Writing;
    return false;
}

} // namespace quorvane
