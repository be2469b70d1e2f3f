#include "LibraryImport.h"

#include "ImportRules.h"

#include <QFileInfo>

namespace quorvane {

namespace {

// The batch ends with this file.
ImportBatchOutcome& endWith(ImportBatchOutcome& outcome, ImportBatchEnd end, const ImportedFile& file)
{
    outcome.end = end;
    outcome.files.append(file);
    return outcome;
}

} // namespace

ImportBatchOutcome importFiles(const QStringList& files, const QString& importDir, ModelImporter& importer,
                               ImportBatchDisplay& display)
{
    ImportBatchOutcome outcome;
    const int count = int(files.size());
    for (int i = 0; i < count; ++i) {
        if (!display.beforeFile(i, count, files[i])) {
            outcome.end = ImportBatchEnd::Stopped;
            return outcome;
        }
        ImportedFile file;
        file.source = files[i];
        file.target = importTarget(importDir, file.source);
        if (!QFileInfo(file.source).isFile()) {
            file.result = ImportedFile::Result::NotAFile;
            outcome.files.append(file);
            continue;
        }
        if (QFileInfo::exists(file.target) && !display.replaceExisting(file.target)) {
            file.result = ImportedFile::Result::KeptExisting;
            return endWith(outcome, ImportBatchEnd::Refused, file);
        }
        if (!importer.importFile(file.source, file.target)) {
            file.result = ImportedFile::Result::Failed;
            file.failure = importer.failure();
            file.reason = importer.lastError();
            display.failed(file);
            return endWith(outcome, ImportBatchEnd::Failed, file);
        }
        // The guard said yes; only a model file that is there counts.
        if (!QFileInfo::exists(file.target)) {
            file.result = ImportedFile::Result::NotSaved;
            display.failed(file);
            return endWith(outcome, ImportBatchEnd::Failed, file);
        }
        outcome.files.append(file);
        ++outcome.imported;
    }
    display.finished(count);
    return outcome;
}

} // namespace quorvane
