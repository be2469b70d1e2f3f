/*
 * Connects a batch import to the window's dialogs. importFiles builds a DialogDisplay for the file
 * count and hands it, with the files, the import folder and the importer, to the batch routine.
 * The display's hooks answer that routine: beforeFile updates the progress and reports a press of
 * stop, replaceExisting asks before a model file is overwritten, and finished shows the result. A
 * batch of one file gets no progress dialog, and the null m_progress that results also marks the
 * single-file case in the other hooks.
 */
#include "ImportBatch.h"

#include "OverrideCursor.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

#include <memory>

namespace quorvane {

namespace {

// The wait cursor stays up for the whole batch; a question or message shows the arrow.
struct ArrowWhileAsking : OverrideCursor
{
    // Held for the length of one question or message, so that box shows the arrow over the batch's
    // wait cursor.
    ArrowWhileAsking() : OverrideCursor(Qt::ArrowCursor) {}
};

void warn(QWidget* parent, const QString& translatedText)
{
    // Lives until the modal warning returns, so the arrow lasts exactly as long as the box is
    // open.
    ArrowWhileAsking arrow;
    QMessageBox::warning(parent, QApplication::translate("Quorvane", "Error"), translatedText);
}

// Write permission is the advice when writing failed; a file no reader takes is said to be one; a guard
// that cannot be started is named. Then why, as the import or its reader put it.
QString importFailureText(const ImportedFile& file)
{
    // The result is checked before the failure code: a model that could not be saved always gets
    // the write-permission text, with no reason added.
    if (file.result == ImportedFile::Result::NotSaved)
        return QApplication::translate("Quorvane", "No se pudo guardar el modelo.\n\nAsegúrese de tener permiso de "
                                                   "escritura en el directorio de importación.");
    // Filled by the cases that fall out of the switch; only those get the reader's reason appended
    // below.
    QString text;
    switch (file.failure) {
    // Returns at once because the reason is the whole explanation here; appending it again below
    // would show it twice.
    case ModelImporter::Failure::GuardMissing:
        return QApplication::translate("Quorvane", "No se pudo importar el modelo.\n\n%1").arg(file.reason);
    // The source is shown with the platform's separators, e.g. C:/models/a.obj becomes
    // C:\models\a.obj on Windows.
    case ModelImporter::Failure::ContentUnreadable:
        text =
            QApplication::translate("Quorvane", "No se pudo importar el modelo.\n\nEl fichero %1 no es un modelo 3D, "
                                                "una imagen o un vídeo que se pueda leer.")
                .arg(QDir::toNativeSeparators(file.source));
        break;
    // No failure code and a writing failure share the write-permission advice.
    case ModelImporter::Failure::None:
    case ModelImporter::Failure::Writing:
        text = QApplication::translate("Quorvane", "No se pudo importar el modelo.\n\nAsegúrese de tener permiso de "
                                                   "escritura en el directorio de importación.");
        break;
    }
    // An empty reason adds nothing, so the text ends with the advice alone.
    if (!file.reason.isEmpty())
        text += QStringLiteral("\n\n") + QApplication::translate("Quorvane", "Motivo: %1").arg(file.reason);
    return text;
}

// Progress only for several files; the questions and messages over the window.
class DialogDisplay : public ImportBatchDisplay
{
public:
    // With fewer than two files m_progress stays null: no progress dialog, no "to all" answers,
    // and beforeFile never stops the batch.
    DialogDisplay(QWidget* parent, int count) : m_parent(parent)
    {
        if (count < 2)
            return;
        // The range is 0 to count and the value is set to the file's index before it starts, so
        // the bar shows files already done: with 3 files, file 2 shows 1 of 3.
        m_progress = std::make_unique<QProgressDialog>(QString(), QApplication::translate("Quorvane", "Detener"), 0,
                                                       count, parent);
        m_progress->setWindowTitle(QApplication::translate("Quorvane", "Importar modelos"));
        // Window-modal blocks input to the main window only, while the batch pumps events between
        // files.
        m_progress->setWindowModality(Qt::WindowModal);
        // Zero shows the dialog at once rather than after Qt's default delay of four seconds.
        m_progress->setMinimumDuration(0);
        // Without these two, reaching the maximum would reset and hide the dialog on its own;
        // finished() does it instead, once.
        m_progress->setAutoReset(false);
        m_progress->setAutoClose(false);
        m_progress->show();
    }

    // The index is zero-based and the label counts from one: index 0 of 3 reads "1 de 3".
    bool beforeFile(int index, int count, const QString& source) override
    {
        if (!m_progress)
            return true;
        // Lets the window repaint and the user press stop, between files only.
        m_progress->setLabelText(QApplication::translate("Quorvane", "Importando archivo %1 de %2:\n%3")
                                     .arg(index + 1)
                                     .arg(count)
                                     .arg(QFileInfo(source).fileName()));
        m_progress->setValue(index);
        // Events are pumped only here, between files, so a stop press takes effect before the next
        // file and never mid-import.
        QApplication::processEvents();
        // wasCanceled stays true once pressed, so every later call also returns false.
        return !m_progress->wasCanceled();
    }

    ReplaceAnswer replaceExisting(const QString& source, const QString& target) override
    {
        ArrowWhileAsking arrow;
        QMessageBox box(QMessageBox::Question, QApplication::translate("Quorvane", "Alerta"),
                        QApplication::translate("Quorvane", "Ya existe el modelo %1 en la carpeta de destino.\n\n"
                                                            "¿Desea sobreescribirlo con el archivo %2?")
                            .arg(QFileInfo(target).completeBaseName(), QDir::toNativeSeparators(source)),
                        QMessageBox::Yes | QMessageBox::No, m_parent);
        if (m_progress) { // the same answer for the rest only makes sense with more files to come
            box.addButton(QMessageBox::YesToAll);
            box.addButton(QMessageBox::NoToAll);
        }
        // No is the default and the escape answer: Enter, Esc or closing the box all keep the
        // existing model.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        // Any button not listed, including the escape result, maps to No.
        switch (box.exec()) {
        case QMessageBox::Yes:
            return ReplaceAnswer::Yes;
        case QMessageBox::YesToAll:
            return ReplaceAnswer::YesToAll;
        case QMessageBox::NoToAll:
            return ReplaceAnswer::NoToAll;
        default:
            return ReplaceAnswer::No;
        }
    }

    void finished(const ImportBatchOutcome& outcome) override
    {
        if (m_progress) {
            // Filling the bar before hiding it shows completion even when the batch stopped early.
            m_progress->setValue(m_progress->maximum());
            m_progress->hide();
        }
        // One file that failed gets the whole story; otherwise one summary for the batch.
        if (outcome.files.size() == 1 && outcome.failed() == 1) {
            warn(m_parent, importFailureText(outcome.files.first()));
            return;
        }
        // importNeedsSummary decides whether a batch earns a message at all; a batch it declines
        // ends silently.
        if (!importNeedsSummary(outcome))
            return;
        ArrowWhileAsking arrow;
        QMessageBox box(outcome.failed() > 0 ? QMessageBox::Warning : QMessageBox::Information,
                        QApplication::translate("Quorvane", "Importar modelos"), importSummaryText(outcome),
                        QMessageBox::Ok, m_parent);
        // The full summary goes into the expandable details only when it says more than the short
        // text shown.
        const QString full = importSummaryText(outcome, true);
        if (full != box.text())
            box.setDetailedText(full);
        box.exec();
    }

private:
    // Not owned; the parent for every box this display opens.
    QWidget* m_parent;
    // Owned here and deleted with the display, so the progress dialog goes when importFiles
    // returns.
    std::unique_ptr<QProgressDialog> m_progress;
};

} // namespace

// The display lives on this stack frame, so one batch's dialogs never outlast the call.
ImportBatchOutcome importFiles(QWidget* parent, const QStringList& files, const QString& importDir,
                               ModelImporter& importer)
{
    DialogDisplay display(parent, int(files.size()));
    return importFiles(files, importDir, importer, display);
}

} // namespace quorvane
