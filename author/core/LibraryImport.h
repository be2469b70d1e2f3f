// The import of the files a user chose, one after the other into the import folder: each file's model
// file is named after it, an existing model file is replaced only when the display says so, and a refusal
// or a failure ends the batch; the display may stop it between files. No widgets: the window shows the
// progress and asks the questions through ImportBatchDisplay.
#pragma once

#include "ModelImporter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvane {

enum class ImportBatchEnd {
    Completed, // every chosen file was handled
    Refused,   // the user kept an existing model file
    Failed,    // an import failed or wrote nothing
    Stopped,   // the user stopped the batch between files
};

// What became of one chosen file.
struct ImportedFile
{
    enum class Result {
        Imported,
        NotAFile,     // nothing to import there: skipped, the batch goes on
        KeptExisting, // the user kept the model file already at the target
        Failed,       // the import failed: `failure` and `reason` say why
        NotSaved,     // the import ended without leaving the model file
    };
    QString source;
    QString target;
    Result result = Result::Imported;
    ModelImporter::Failure failure = ModelImporter::Failure::None;
    QString reason; // as the import or its reader put it; may be empty
};

struct ImportBatchOutcome
{
    ImportBatchEnd end = ImportBatchEnd::Completed;
    int imported = 0;
    QList<ImportedFile> files; // every file the batch reached, in order
};

// Whoever shows a batch: its progress, the question before a model file is replaced, its failures.
class ImportBatchDisplay
{
public:
    virtual ~ImportBatchDisplay() = default;
    // Before file `index` (from 0) of `count`: false stops the batch there.
    virtual bool beforeFile(int index, int count, const QString& source) = 0;
    // A model file already lies at `target`: true replaces it, false ends the batch.
    virtual bool replaceExisting(const QString& target) = 0;
    // A file failed (Failed or NotSaved); the batch ends with it.
    virtual void failed(const ImportedFile& file) = 0;
    // Every file was handled.
    virtual void finished(int count) { Q_UNUSED(count); }
};

// Imports `files` into model files of `importDir` (importTarget) through `importer`.
ImportBatchOutcome importFiles(const QStringList& files, const QString& importDir, ModelImporter& importer,
                               ImportBatchDisplay& display);

} // namespace quorvane
