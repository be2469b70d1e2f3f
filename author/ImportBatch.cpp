#include "ImportBatch.h"

#include "ModelImporter.h"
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

// `text`: a source text of the main window's context "Quorvane".
void warn(QWidget* parent, const char* text)
{
    warn(parent, QApplication::translate("Quorvane", text));
}

// Write permission is the advice when writing failed; a file no reader takes is said to be one; a guard
// that cannot be started is named. Then why, as the import or its reader put it.
QString importFailureText(const ModelImporter& importer, const QString& source)
{
    QString text;
    switch (importer.failure()) {
    case ModelImporter::Failure::GuardMissing:
        return QApplication::translate("Quorvane", "No se pudo importar el modelo.\n\n%1").arg(importer.lastError());
    case ModelImporter::Failure::ContentUnreadable:
        text =
            QApplication::translate("Quorvane", "No se pudo importar el modelo.\n\nEl fichero %1 no es un modelo 3D, "
                                                "una imagen o un vídeo que se pueda leer.")
                .arg(QDir::toNativeSeparators(source));
        break;
    case ModelImporter::Failure::None:
    case ModelImporter::Failure::Writing:
        text = QApplication::translate("Quorvane", "No se pudo importar el modelo.\n\nAsegúrese de tener permiso de "
                                                   "escritura en el directorio de importación.");
        break;
    }
    if (!importer.lastError().isEmpty())
        text += QStringLiteral("\n\n") + QApplication::translate("Quorvane", "Motivo: %1").arg(importer.lastError());
    return text;
}

} // namespace

QString importTarget(const QString& importDir, const QString& source)
{
    return QStringLiteral("%1/%2.qmd").arg(importDir, QFileInfo(source).baseName());
}

ImportBatchOutcome importFiles(QWidget* parent, const QStringList& files, const QString& importDir,
                               ModelImporter& importer)
{
    ImportBatchOutcome outcome;
    std::unique_ptr<QProgressDialog> progress;
    if (files.size() > 1) {
        progress = std::make_unique<QProgressDialog>(QString(), QApplication::translate("Quorvane", "Detener"), 0,
                                                     int(files.size()), parent);
        progress->setWindowTitle(QApplication::translate("Quorvane", "Importar modelos"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setAutoReset(false);
        progress->setAutoClose(false);
        progress->show();
    }
    for (int i = 0; i < files.size(); ++i) {
        const QString& source = files[i];
        if (progress) {
            // Lets the window repaint and the user press stop, between files only.
            progress->setLabelText(QApplication::translate("Quorvane", "Importando archivo %1 de %2:\n%3")
                                       .arg(i + 1)
                                       .arg(files.size())
                                       .arg(QFileInfo(source).fileName()));
            progress->setValue(i);
            QApplication::processEvents();
            if (progress->wasCanceled()) {
                outcome.end = ImportBatchEnd::Stopped;
                return outcome;
            }
        }
        if (!QFileInfo(source).isFile())
            continue;
        const QString target = importTarget(importDir, source);
        if (QFileInfo::exists(target)) {
            ArrowWhileAsking arrow;
            const auto answer = QMessageBox::question(
                parent, QApplication::translate("Quorvane", "Alerta"),
                QApplication::translate(
                    "Quorvane", "El archivo que está intentando importar ya existe en la carpeta de destino. ¿Desea "
                                "sobreescribirlo?"),
                QMessageBox::Yes | QMessageBox::No);
            if (answer != QMessageBox::Yes) {
                outcome.end = ImportBatchEnd::Refused;
                return outcome;
            }
        }
        if (!importer.importFile(source, target)) {
            warn(parent, importFailureText(importer, source));
            outcome.end = ImportBatchEnd::Failed;
            return outcome;
        }
        if (!QFileInfo::exists(target)) {
            warn(parent, QT_TRANSLATE_NOOP("Quorvane", "No se pudo guardar el modelo.\n\nAsegúrese de tener permiso de "
                                                       "escritura en el directorio de importación."));
            outcome.end = ImportBatchEnd::Failed;
            return outcome;
        }
        ++outcome.imported;
    }
    if (progress)
        progress->setValue(int(files.size()));
    return outcome;
}

} // namespace quorvane
