// What a content file's name decides, wherever it is looked at: the kind of content (the import picks its
// branch by it, the view its reader), the formats that import at all (the file dialogs, the drop into the
// library and the importer read the one list below), and the model file an import of it writes.
#pragma once

#include <QString>
#include <QStringList>

namespace quorvane {

enum class ContentKind { Model, Picture, Video };

// The suffixes (lower case, without the dot) that import as this kind of content, in the order the file
// dialogs list them.
const QStringList& importSuffixes(ContentKind kind);
// Every suffix that imports: models, then pictures, then videos.
QStringList allImportSuffixes();
// Whether a file of this name imports (its last suffix, in any letter case, is one of the list).
bool isImportable(const QString& path);

// Picture or video by the file's last suffix, in any letter case (importSuffixes); everything else is a
// 3D model.
ContentKind contentKindOf(const QString& path);

// The filters of the import dialog: every supported format first, then one entry for each kind. Names
// are matched in either letter case ("*.dae *.DAE"). Translated (context "Quorvane").
QString importFileFilter();
// The filter of a dialog that opens one picture.
QString pictureFileFilter();

// The model file an import of `source` writes: "IMPORTDIR/NAME.qmd", NAME being the file name up to its
// first dot.
QString importTarget(const QString& importDir, const QString& source);

// The model file an import of `source` writes into a library where other sources may share its name:
// NAME.qmd, unless a model file there came from another format or was written earlier in the same batch
// (`written`); then NAME_FORMAT.qmd (the source's suffix in lower case: spider_fbx.qmd beside the
// spider.qmd of spider.obj), and NAME_FORMAT_2.qmd and so on when that one is taken in the batch too. A
// model file of the same name and format that is there from before is the target (the caller asks before
// it is replaced).
QString libraryImportTarget(const QString& importDir, const QString& source, const QStringList& written = {});

} // namespace quorvane
