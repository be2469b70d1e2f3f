// Imports one content file (a model, picture or video) into one model file of the library. Every
// import of Quorvane Author goes through here, one file per call. The work runs in the guard,
// quorvane-render, under memory and time limits (GuardedProcess.h), which sends back what the import
// tells the user; where the guard cannot be started, nothing is imported.
#pragma once

#include <QString>
#include <QStringList>

#include <utility>

namespace quorvane {

class ImportReporter;

class ModelImporter
{
public:
    enum class Failure {
        None,
        ContentUnreadable, // no reader takes the content, or the reader stopped
        Writing,           // writing failed (the import folder, the work folder)
        GuardMissing,      // the guard cannot be started: nothing was read
    };

    // Files the import leaves out are told to `reporter` (not owned; standard error when null). The guard
    // tells them in the program's language when it is given the program's translations folder; without
    // one it speaks the source language.
    explicit ModelImporter(ImportReporter* reporter = nullptr, QString translationsFolder = QString())
        : m_reporter(reporter), m_translationsFolder(std::move(translationsFolder))
    {}

    // True when `destination` was written from `source`; otherwise failure() and lastError() say why.
    bool importFile(const QString& source, const QString& destination);
    // Why the last import failed, as the import or the reader put it (a guard that cannot be started is
    // named); empty when nobody said.
    const QString& lastError() const { return m_lastError; }
    Failure failure() const { return m_failure; }
    // What the last import told the reporter (files it left out), translated, in order.
    const QStringList& messages() const { return m_messages; }

private:
    ImportReporter* m_reporter;
    QString m_translationsFolder;
    QString m_lastError;
    Failure m_failure = Failure::None;
    QStringList m_messages;
};

} // namespace quorvane
