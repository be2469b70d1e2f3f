// The model library of the main window: the list, its scan, and the import, delete and folder commands.
#include "Quorvane.h"

#include "ui_Quorvane.h"

#include "ImportBatch.h"
#include "ImportReporter.h"
#include "ImportRules.h"
#include "LibraryFileDrop.h"
#include "LibraryScanner.h"
#include "MarkerBoard.h"
#include "ModelImporter.h"
#include "OnlineHooks.h"
#include "OverrideCursor.h"
#include "ProgramSetup.h"
#include "bibliotecaDlg.h"
#include "myListView.h"
#include "myListWidget.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardItem>
#include <QTimer>

// Creates the list widget and the scanner that fills it. It must run before rescanLibrary,
// importChosenFiles or eliminarModelo, since they all use libraryList and libraryScanner.
void Quorvane::setupLibraryList()
{
    libraryList = new myListWidget(ui->groupBox_2);
    myListView* list = libraryList->listView();
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::StyledPanel);
    list->setFrameShadow(QFrame::Sunken);
    list->setResizeMode(QListView::Adjust);
    list->setIconSize(QSize(25, 25));
    list->setMovement(QListView::Static);
    list->setViewMode(QListView::ListMode);
    // Extended selection lets eliminarModelo and the Delete shortcut act on several models at
    // once.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The new list takes the place of the placeholder in the form's layout.
    replacePlaceholder(ui->verticalLayout_listWidget, libraryList);
    // Files dropped on the list import as chosen ones.
    new quorvane::LibraryFileDrop(list, [this](const QStringList& files) { importChosenFiles(files); });

    libraryScanner = new quorvane::LibraryScanner(this);
    connect(libraryScanner, &quorvane::LibraryScanner::entriesFound, this,
            [this](const QList<quorvane::LibraryEntry>& entries) {
                // Entries arrive in slices as the scanner finds them, and each one is appended as
                // an item, so the list grows while the scan goes on.
                for (const quorvane::LibraryEntry& e : entries)
                    libraryList->listView()->addItem(quorvane::libraryItem(e));
            });
    // When the scan ends, the window is repainted once.
    connect(libraryScanner, &quorvane::LibraryScanner::finished, this, [this] { update(); });
}

void Quorvane::rescanLibrary()
{
    // The list is cleared first so that items from an earlier scan do not stay beside the new
    // ones. Scanning covers the folders that libraryDirectories derives from scanDirs and
    // importDir.
    libraryList->listView()->clear();
    libraryScanner->start(quorvane::libraryDirectories(scanDirs, importDir));
}

void Quorvane::setLibraryDirectories(const QStringList& scanDirectories, const QString& importDirectory)
{
    scanDirs = scanDirectories;
    // Both values are stored before the rescan because rescanLibrary reads them.
    importDir = importDirectory;
    rescanLibrary();
}

bool Quorvane::libraryScanRunning() const
{
    return libraryScanner->isRunning();
}

void Quorvane::importarModelo()
{
    // The list stays empty when the file dialog is cancelled, and then nothing is imported.
    QStringList files;
    paused([&] {
        files = QFileDialog::getOpenFileNames(this, tr("Seleccione el modelo a importar"), QString(),
                                              quorvane::importFileFilter());
        if (!files.isEmpty())
            importChosenFiles(files);
    });
}

void Quorvane::importChosenFiles(const QStringList& files)
{
    paused([&] {
        // The wait cursor stays for the whole batch and ends when the lambda returns.
        const quorvane::OverrideCursor wait(Qt::WaitCursor);
        // What the import says of each file comes in the batch's summary, not in a box per file.
        quorvane::SilentImportReporter reporter;
        quorvane::ModelImporter importer(&reporter, quorvane::programTranslationsFolder());
        const quorvane::ImportBatchOutcome outcome = quorvane::importFiles(this, files, importDir, importer);
        // Usage is reported only for a completed batch, under a name that depends on whether it
        // held one file or several. The rescan below happens on every outcome, so models imported
        // before a stop still appear.
        if (outcome.end == quorvane::ImportBatchEnd::Completed)
            quorvane::onlineHooks().sendUsagePage(files.size() == 1 ? QStringLiteral("importarModelo")
                                                                    : QStringLiteral("importarMultiplesModelos"));
        rescanLibrary();
    });
}

void Quorvane::eliminarModelo()
{
    bool deleted = false;
    for (QStandardItem* item : libraryList->selectedItems()) {
        // Entries with no file, or whose file is already gone, are skipped without a question.
        const QString modelFile = quorvane::libraryEntry(item).modelFile;
        if (modelFile.isEmpty() || !QFileInfo::exists(modelFile))
            continue;
        QMessageBox::StandardButton answer = QMessageBox::No;
        // A model the open scene uses is named with its markers: they could not open it again.
        QStringList markers;
        // The numbers of the markers that use the file go into the warning: markers 2 and 5 give
        // "2, 5".
        for (int n : board->markersUsing(modelFile))
            markers << QString::number(n);
        // Each file gets its own question, and answering No skips only that file while the loop
        // goes on to the next.
        paused([&] {
            answer = QMessageBox::warning(
                this, tr("Precaución"),
                markers.isEmpty()
                    ? tr("El modelo elegido se eliminará de la biblioteca y del disco duro. ¿Desea continuar?")
                    : tr("El modelo %1 está en la escena abierta, en las marcas %2. Se eliminará de la biblioteca "
                         "y del disco duro, y la escena ya no podrá abrirlo. ¿Desea continuar?")
                          .arg(QFileInfo(modelFile).fileName(), markers.join(QStringLiteral(", "))),
                QMessageBox::Yes | QMessageBox::No);
        });
        if (answer != QMessageBox::Yes)
            continue;
        // A failed removal warns with the file's path and continues with the remaining items.
        if (!QFile::remove(modelFile)) {
            paused([&] {
                QMessageBox::warning(this, tr("Error"),
                                     tr("No se pudo eliminar %1.\nCompruebe que el fichero no está siendo usado y "
                                        "que tiene permisos de borrado.")
                                         .arg(modelFile));
            });
        } else {
            deleted = true;
        }
    }
    // The list is scanned again only when at least one file was actually removed.
    if (deleted)
        rescanLibrary();
}

void Quorvane::bibliotecaDeModelos()
{
    paused([&] {
        bibliotecaDlg dialog(this);
        dialog.setData(scanDirs, importDir);
        // Only an accepted dialog changes the folders, and setLibraryDirectories then rescans the
        // list.
        if (dialog.exec() == QDialog::Accepted) {
            QStringList dirs;
            QString import;
            dialog.getData(&dirs, &import);
            setLibraryDirectories(dirs, import);
        }
    });
}
