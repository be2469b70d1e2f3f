// The import of the files a user chose, one after the other into the import folder. Each file's model
// file is named after it (libraryImportTarget: a source of another format that shares the name keeps its
// format in the name), an existing model file is replaced only when the display says so, and one file that
// is refused, kept or unreadable never stops the others: the display gets one summary at the end. The
// display may stop the batch between files. No widgets: the window shows the progress, asks the questions
// and shows the summary through ImportBatchDisplay.
#pragma once

#include "ModelImporter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace quorvane {

enum class ImportBatchEnd {
    Completed, // every chosen file was handled
    Stopped,   // the user stopped the batch between files
};

// What became of one chosen file.
struct ImportedFile
{
    enum class Result {
        Imported,
        NotAFile,     // nothing to import there: skipped
        KeptExisting, // the user kept the model file already at the target: skipped
        Failed,       // the import failed: `failure` and `reason` say why
        NotSaved,     // the import ended without leaving the model file
        NotReached,   // the batch was stopped before this file
    };
    QString source;
    QString target;
    Result result = Result::Imported;
    ModelImporter::Failure failure = ModelImporter::Failure::None;
    QString reason;       // as the import or its reader put it; may be empty
    QStringList messages; // what the import said of this file (missing textures, ...), translated
};

struct ImportBatchOutcome
{
    ImportBatchEnd end = ImportBatchEnd::Completed;
    int imported = 0;
    QList<ImportedFile> files; // every chosen file, in order

    int count(ImportedFile::Result result) const;
    // Failed or NotSaved.
    int failed() const { return count(ImportedFile::Result::Failed) + count(ImportedFile::Result::NotSaved); }
};

// The answer to "replace the model file?": for this file, or for this and every later one of the batch.
enum class ReplaceAnswer { Yes, No, YesToAll, NoToAll };

// Whoever shows a batch: its progress, the question before a model file is replaced, its summary.
class ImportBatchDisplay
{
public:
    virtual ~ImportBatchDisplay() = default;
    // Before file `index` (from 0) of `count`: false stops the batch there.
    virtual bool beforeFile(int index, int count, const QString& source) = 0;
    // A model file already lies at `target`, and importing `source` would replace it. Not asked again once
    // the answer was YesToAll or NoToAll.
    virtual ReplaceAnswer replaceExisting(const QString& source, const QString& target) = 0;
    // The batch is over (finished or stopped): what became of each file.
    virtual void finished(const ImportBatchOutcome& outcome) = 0;
};

// Imports `files` into model files of `importDir` through `importer`.
ImportBatchOutcome importFiles(const QStringList& files, const QString& importDir, ModelImporter& importer,
                               ImportBatchDisplay& display);

// The local files among dropped URLs whose format imports (isImportable), in order.
QStringList importableFiles(const QList<QUrl>& urls);

// The summary of a batch as the user reads it, translated (context "Quorvane"): how many files were
// imported, then each file skipped, failed or imported with something to say, with its reason. `full`
// lists every file; otherwise each section shows its first lines and how many more there are.
QString importSummaryText(const ImportBatchOutcome& outcome, bool full = false);
// Whether a batch deserves a summary: more than one file, or anything else than a silent success.
bool importNeedsSummary(const ImportBatchOutcome& outcome);

} // namespace quorvane
