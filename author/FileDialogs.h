// File dialogs of Quorvane Author at a size where paths and the columns of the file list can be read
// (the toolkit opens them small, with the names cut).
#pragma once

#include <QObject>

class QFileDialog;

namespace quorvane {

// Gives the dialog a sensible size for its screen and room for the names column.
void sizeFileDialog(QFileDialog& dialog);

// Sizes every file dialog of the program as it first shows, those of the toolkit's static calls too.
class FileDialogSizer : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quorvane
