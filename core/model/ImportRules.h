// What a content file's name decides, wherever it is looked at: the kind of content (the import picks its
// branch by it, the view its reader), and the model file an import of it writes.
#pragma once

#include <QString>

namespace quorvane {

enum class ContentKind { Model, Picture, Video };

// Picture ("bmp", "jpg", "jpeg", "png") or video ("mpg", "avi", "mp4") by the file's last suffix, in any
// letter case; everything else is a 3D model.
ContentKind contentKindOf(const QString& path);

// The model file an import of `source` writes: "IMPORTDIR/NAME.qmd", NAME being the file name up to its
// first dot.
QString importTarget(const QString& importDir, const QString& source);

} // namespace quorvane
