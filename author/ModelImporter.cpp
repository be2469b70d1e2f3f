/*
 * Runs one import in the quorvane-render child process under the guard, passing import --messages,
 * the program's language when one is set, then source and destination. The child's standard output
 * is read as one JSON object per line: warnings and errors go to the reporter, and a failed
 * message sets the error text and whether the content or the writing failed. When the child cannot
 * start, the import runs in this process instead. Both paths first clear and then set the state
 * that lastError and contentUnreadable report after the call.
 */
#include "ModelImporter.h"

#include "GuardedProcess.h"
#include "ImportReporter.h"
#include "Model.h"
#include "ProgramSetup.h"
#include "Thumbnail.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <cstdio>

namespace quorvane {

namespace {

// The language the program runs in, so the reader process speaks it too.
QString programLanguage()
{
    // An unset language gives an empty string, and then no translation arguments are passed.
    const QSettings settings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Quorvane Author"));
    return settings.value(QStringLiteral("language")).toString();
}

} // namespace

bool ModelImporter::importFile(const QString& source, const QString& destination)
{
    // Reset per call, so a success after a failure reports no error.
    m_lastError.clear();
    m_contentUnreadable = false;
    QStringList args{QStringLiteral("import"), QStringLiteral("--messages")};
    if (const QString language = programLanguage(); !language.isEmpty())
        args << QStringLiteral("--translations") << programTranslationsFolder() << QStringLiteral("--language")
             << language;
    args << source << destination;
    // Third-party readers run in the guarded process: a file that crashes one or eats the machine's memory
    // fails alone, and the window keeps painting while it works.
    const GuardedRun run = runGuarded(companionProgram(QStringLiteral("quorvane-render")), args, {},
                                      ChildOutput::Capture, WhileWaiting::Paint);
    if (run.status == GuardedRun::Status::FailedToStart)
        return importInProcess(source, destination);

    StderrImportReporter fallback;
    // The fallback lives only for this call and is used when no reporter was given.
    ImportReporter* reporter = m_reporter ? m_reporter : &fallback;
    for (const QByteArray& line : run.standardOutput.split('\n')) {
        // A line that is not a JSON object, such as the empty one after the last newline, gives an
        // empty kind and is skipped.
        const QJsonObject message = QJsonDocument::fromJson(line).object();
        const QString kind = message.value(QStringLiteral("kind")).toString();
        const QString title = message.value(QStringLiteral("title")).toString();
        const QString text = message.value(QStringLiteral("text")).toString();
        if (kind == QLatin1String("warning"))
            reporter->warning(title, text);
        else if (kind == QLatin1String("error"))
            reporter->error(title, text);
        else if (kind == QLatin1String("failed")) {
            m_lastError = text;
            // A failure without writing set, or with it missing, counts as unreadable content.
            m_contentUnreadable = !message.value(QStringLiteral("writing")).toBool();
        }
    }
    // A child that did not finish, whether it crashed or hit its limits, replaces whatever it said
    // with this message.
    if (run.status != GuardedRun::Status::Finished) {
        m_lastError =
            QCoreApplication::translate("Model", "El lector del modelo se detuvo: el fichero no se puede importar.");
        m_contentUnreadable = true;
    }
    // Success needs both a clean run and the destination file on disk.
    const bool ok = run.succeeded() && QFileInfo(destination).isFile();
    // Keeps lastError non-empty after every failure, even when the child said nothing.
    if (!ok && m_lastError.isEmpty())
        m_lastError = QStringLiteral("not imported");
    return ok;
}

bool ModelImporter::importInProcess(const QString& source, const QString& destination)
{
    // Static, so the fallback is reported once per process however many files use it.
    static bool told = false;
    if (!told)
        std::fprintf(stderr, "quorvane: quorvane-render cannot run: models are imported without its guard\n");
    told = true;
    Model_v0_0 model;
    model.reporter = m_reporter;
    attachImportServices(model);
    const bool ok = model.importFrom(destination, source);
    m_lastError = ok ? QString() : model.lastError;
    m_contentUnreadable = !ok && !model.lastErrorWriting;
    return ok;
}

} // namespace quorvane
