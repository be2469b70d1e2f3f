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
    ArrowWhileAsking() : OverrideCursor(Qt::ArrowCursor) {}
};

void warn(QWidget* parent, const QString& translatedText)
{
    ArrowWhileAsking arrow;
    QMessageBox::warning(parent, QApplication::translate("Quorvane", "Error"), translatedText);
}

// Write permission is the advice when writing failed; a file no reader takes is said to be one; a guard
// that cannot be started is named. Then why, as the import or its reader put it.
QString importFailureText(const ImportedFile& file)
{
    if (file.result == ImportedFile::Result::NotSaved)
        return QApplication::translate("Quorvane", "No se pudo guardar el modelo.\n\nAsegúrese de tener permiso de "
                                                   "escritura en el directorio de importación.");
    QString text;
    switch (file.failure) {
    case ModelImporter::Failure::GuardMissing:
        return QApplication::translate("Quorvane", "No se pudo importar el modelo.\n\n%1").arg(file.reason);
    case ModelImporter::Failure::ContentUnreadable:
        text =
            QApplication::translate("Quorvane", "No se pudo importar el modelo.\n\nEl fichero %1 no es un modelo 3D, "
                                                "una imagen o un vídeo que se pueda leer.")
                .arg(QDir::toNativeSeparators(file.source));
        break;
    case ModelImporter::Failure::None:
    case ModelImporter::Failure::Writing:
        text = QApplication::translate("Quorvane", "No se pudo importar el modelo.\n\nAsegúrese de tener permiso de "
                                                   "escritura en el directorio de importación.");
        break;
    }
    if (!file.reason.isEmpty())
        text += QStringLiteral("\n\n") + QApplication::translate("Quorvane", "Motivo: %1").arg(file.reason);
    return text;
}

// Progress only for several files; the questions and messages over the window.
class DialogDisplay : public ImportBatchDisplay
{
public:
    DialogDisplay(QWidget* parent, int count) : m_parent(parent)
    {
        if (count < 2)
            return;
        m_progress = std::make_unique<QProgressDialog>(QString(), QApplication::translate("Quorvane", "Detener"), 0,
                                                       count, parent);
        m_progress->setWindowTitle(QApplication::translate("Quorvane", "Importar modelos"));
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(0);
        m_progress->setAutoReset(false);
        m_progress->setAutoClose(false);
        m_progress->show();
    }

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
        QApplication::processEvents();
        return !m_progress->wasCanceled();
    }

    bool replaceExisting(const QString&) override
    {
        ArrowWhileAsking arrow;
        return QMessageBox::question(m_parent, QApplication::translate("Quorvane", "Alerta"),
                                     QApplication::translate("Quorvane",
                                                             "El archivo que está intentando importar ya existe en la "
                                                             "carpeta de destino. ¿Desea sobreescribirlo?"),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }

    void failed(const ImportedFile& file) override { warn(m_parent, importFailureText(file)); }

    void finished(int count) override
    {
        if (m_progress)
            m_progress->setValue(count);
    }

private:
    QWidget* m_parent;
    std::unique_ptr<QProgressDialog> m_progress;
};

} // namespace

ImportBatchOutcome importFiles(QWidget* parent, const QStringList& files, const QString& importDir,
                               ModelImporter& importer)
{
    DialogDisplay display(parent, int(files.size()));
    return importFiles(files, importDir, importer, display);
}

} // namespace quorvane
