// The window's side of an import batch (LibraryImport.h): several files show their progress and can be
// stopped between files, an existing model file is replaced only when the user says so (for one file, or
// for all the rest), and at the end one message says what was imported, skipped and failed, and why. The
// window repaints between files.
#pragma once

#include "LibraryImport.h"

class QWidget;

namespace quorvane {

ImportBatchOutcome importFiles(QWidget* parent, const QStringList& files, const QString& importDir,
                               ModelImporter& importer);

} // namespace quorvane
