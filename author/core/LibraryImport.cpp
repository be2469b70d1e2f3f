/*
 * Runs an import batch one file at a time, records an ImportedFile for each chosen file, and turns
 * the outcome into the text the user reads. importFiles asks the display before each file. It asks
 * whether to replace an existing target unless a to-all answer is in force, and it checks the
 * importer's result against the disk. whyNot, line and section build the lines and sections that
 * importSummaryText joins, and importNeedsSummary decides whether the text is worth showing.
 */
#include "LibraryImport.h"

#include "ImportRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quorvane {

int ImportBatchOutcome::count(ImportedFile::Result result) const
{
    // A linear pass over the files; failed() adds the Failed and NotSaved counts made this way.
    int n = 0;
    for (const ImportedFile& f : files)
        n += f.result == result ? 1 : 0;
    return n;
}

ImportBatchOutcome importFiles(const QStringList& files, const QString& importDir, ModelImporter& importer,
                               ImportBatchDisplay& display)
{
    ImportBatchOutcome outcome;
    const int count = int(files.size());
    QStringList written; // model files this batch wrote: another source never replaces them
    // Ask holds until the user answers YesToAll or NoToAll; after that, every later existing
    // target is replaced or kept without a question.
    enum class Sticky { Ask, Replace, Keep } sticky = Sticky::Ask;
    for (int i = 0; i < count; ++i) {
        ImportedFile file;
        file.source = files[i];
        // The target is chosen before the stop check, so NotReached files also carry the path they
        // would have had. Passing `written` lets libraryImportTarget steer clear of model files
        // this batch already wrote.
        file.target = libraryImportTarget(importDir, file.source, written);
        // Once the batch has stopped, beforeFile is not called again; each remaining file is still
        // listed as NotReached, so outcome.files keeps every chosen file in order. For example,
        // stopping before file 2 of 5 leaves files 2, 3 and 4 NotReached.
        if (outcome.end == ImportBatchEnd::Stopped || !display.beforeFile(i, count, files[i])) {
            outcome.end = ImportBatchEnd::Stopped;
            file.result = ImportedFile::Result::NotReached;
            outcome.files.append(file);
            continue;
        }
        // A missing path or a directory is NotAFile and never reaches the replace question.
        if (!QFileInfo(file.source).isFile()) {
            file.result = ImportedFile::Result::NotAFile;
            outcome.files.append(file);
            continue;
        }
        if (QFileInfo::exists(file.target)) {
            bool replace = sticky == Sticky::Replace;
            if (sticky == Sticky::Ask) {
                const ReplaceAnswer answer = display.replaceExisting(file.source, file.target);
                // Yes and No decide this file only; only the to-all answers change `sticky`.
                replace = answer == ReplaceAnswer::Yes || answer == ReplaceAnswer::YesToAll;
                if (answer == ReplaceAnswer::YesToAll)
                    sticky = Sticky::Replace;
                else if (answer == ReplaceAnswer::NoToAll)
                    sticky = Sticky::Keep;
            }
            if (!replace) {
                file.result = ImportedFile::Result::KeptExisting;
                outcome.files.append(file);
                continue;
            }
        }
        const bool ok = importer.importFile(file.source, file.target);
        // The messages are taken after every import call, whether it succeeded or failed.
        file.messages = importer.messages();
        if (!ok) {
            file.result = ImportedFile::Result::Failed;
            file.failure = importer.failure();
            file.reason = importer.lastError();
        } else if (!QFileInfo::exists(file.target)) {
            // The guard said yes; only a model file that is there counts.
            file.result = ImportedFile::Result::NotSaved;
        } else {
            // Only a target that is verified on disk joins `written` and counts in `imported`.
            written << file.target;
            ++outcome.imported;
        }
        outcome.files.append(file);
    }
    // The display is told of both completed and stopped batches, before the outcome is returned.
    display.finished(outcome);
    return outcome;
}

QStringList importableFiles(const QList<QUrl>& urls)
{
    QStringList files;
    for (const QUrl& url : urls) {
        // Non-local URLs and paths that are not importable are dropped; the rest keep the drop
        // order.
        if (url.isLocalFile() && isImportable(url.toLocalFile()))
            files << url.toLocalFile();
    }
    return files;
}

namespace {

// Why a file is not in the library, in a few words.
QString whyNot(const ImportedFile& file)
{
    // Imported has no reason, and Failed falls through to the failure switch below.
    switch (file.result) {
    case ImportedFile::Result::Imported:
        return QString();
    case ImportedFile::Result::NotAFile:
        return QCoreApplication::translate("Quorvane", "no existe o no es un archivo");
    case ImportedFile::Result::KeptExisting:
        return QCoreApplication::translate("Quorvane", "ya existe %1 en la carpeta de destino y se conservó")
            .arg(QFileInfo(file.target).fileName());
    case ImportedFile::Result::NotReached:
        return QCoreApplication::translate("Quorvane", "la importación se detuvo antes de llegar a este archivo");
    case ImportedFile::Result::NotSaved:
        return QCoreApplication::translate(
            "Quorvane", "no se pudo guardar el modelo; asegúrese de tener permiso de escritura en el directorio de "
                        "importación");
    case ImportedFile::Result::Failed:
        break;
    }
    QString text;
    switch (file.failure) {
    // The reason is shown as it is, without the generic text or the "Motivo" suffix.
    case ModelImporter::Failure::GuardMissing:
        return file.reason;
    case ModelImporter::Failure::ContentUnreadable:
        text = QCoreApplication::translate("Quorvane", "no es un modelo 3D, una imagen o un vídeo que se pueda leer");
        break;
    // A Failed file whose failure is None gets the same writing message as Writing.
    case ModelImporter::Failure::None:
    case ModelImporter::Failure::Writing:
        text = QCoreApplication::translate(
            "Quorvane", "no se pudo escribir; asegúrese de tener permiso de escritura en el directorio de importación");
        break;
    }
    // For example, ContentUnreadable with the reason "bad header" gives the unreadable text
    // followed by " (Motivo: bad header)".
    if (!file.reason.isEmpty())
        text += QStringLiteral(" (") + QCoreApplication::translate("Quorvane", "Motivo: %1").arg(file.reason) +
                QLatin1Char(')');
    return text;
}

QString line(const ImportedFile& file, const QString& what)
{
    // Gives "• name" when there is nothing to say, otherwise "• name: what".
    QString text = QStringLiteral("• %1").arg(QFileInfo(file.source).fileName());
    if (!what.isEmpty())
        text += QStringLiteral(": ") + what;
    return text;
}

void section(QStringList* out, const QString& title, const QStringList& lines, bool full)
{
    // An empty list adds no section at all, not even its title.
    if (lines.isEmpty())
        return;
    constexpr int kShown = 12; // a box taller than the screen hides its buttons
    // For example, 15 lines with `full` false show the first 12, followed by "… y 3 más".
    QStringList shown = full ? lines : lines.mid(0, kShown);
    if (shown.size() < lines.size())
        shown << QCoreApplication::translate("Quorvane", "… y %1 más").arg(lines.size() - shown.size());
    *out << title + QLatin1Char('\n') + shown.join(QLatin1Char('\n'));
}

} // namespace

QString importSummaryText(const ImportBatchOutcome& outcome, bool full)
{
    QStringList imported, skipped, failed;
    for (const ImportedFile& f : outcome.files) {
        switch (f.result) {
        case ImportedFile::Result::Imported: {
            // The library name when it is not the file's own, and what the import said.
            QStringList what;
            // completeBaseName of the target is compared with baseName of the source, which stops
            // at the first dot. For example, a target named tree-obj.qmd for the source tree.obj
            // gives tree-obj against tree, so the line says where it went.
            const QString name = QFileInfo(f.target).completeBaseName();
            if (name != QFileInfo(f.source).baseName())
                what << QCoreApplication::translate("Quorvane", "en la biblioteca como %1").arg(name);
            for (const QString& m : f.messages)
                what << QString(m)
                            .replace(QStringLiteral("\n\n"), QStringLiteral(" "))
                            .replace(QLatin1Char('\n'), QLatin1Char(' '));
            // Every imported file gets a line, just the bare name when nothing was said about it.
            imported << line(f, what.join(QStringLiteral("; ")));
            break;
        }
        case ImportedFile::Result::NotAFile:
        case ImportedFile::Result::KeptExisting:
        case ImportedFile::Result::NotReached:
            skipped << line(f, whyNot(f));
            break;
        case ImportedFile::Result::Failed:
        case ImportedFile::Result::NotSaved:
            failed << line(f, whyNot(f));
            break;
        }
    }
    // The header counts every chosen file, for instance "Se importaron 3 de 5 archivos.". The
    // sections follow in the order failed, skipped, imported, with a blank line between each.
    QStringList parts{QCoreApplication::translate("Quorvane", "Se importaron %1 de %2 archivos.")
                          .arg(outcome.imported)
                          .arg(outcome.files.size())};
    section(&parts, QCoreApplication::translate("Quorvane", "No importados:"), failed, full);
    section(&parts, QCoreApplication::translate("Quorvane", "Omitidos:"), skipped, full);
    section(&parts, QCoreApplication::translate("Quorvane", "Importados:"), imported, full);
    return parts.join(QStringLiteral("\n\n"));
}

bool importNeedsSummary(const ImportBatchOutcome& outcome)
{
    // An empty outcome needs no summary, and two or more files always need one.
    if (outcome.files.size() != 1)
        return !outcome.files.isEmpty();
    // One file the user chose to keep needs no word; one that failed or was said something about does.
    const ImportedFile& only = outcome.files.first();
    if (only.result == ImportedFile::Result::KeptExisting)
        return false;
    // A single file needs a summary when it did not import, when the import left messages, or when
    // its library name differs from the file's own.
    return only.result != ImportedFile::Result::Imported || !only.messages.isEmpty() ||
           QFileInfo(only.target).completeBaseName() != QFileInfo(only.source).baseName();
}

} // namespace quorvane
