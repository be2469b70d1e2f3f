// Opening a viewer archive in Quorvane Viewer, without the window: the archive is read and unpacked into
// the viewer's temporary folder, and its scene is handed, marker by marker, to a target (the view's
// marker slots in the program, a recorder in tests and fuzzing). Archives come from other people: what
// cannot be read or shown is left out, and said once.
#pragma once

#include "Archive.h"
#include "Scene.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace quorvane {

struct ViewerSceneOpening
{
    ViewerOpenStatus status = ViewerOpenStatus::Ignored;
    ArchiveLayout layout = ArchiveLayout::PlainRecords;
    bool versionOk = true;
    bool complete = false;
    // The markers whose record carried a model, in reading order, and of those the ones left empty
    // because their model could not be unpacked, loaded or shown.
    QList<int> usedMarkers;
    QList<int> emptyMarkers;
    // Why an empty marker's content was refused (translated), where the guard said so (GuardedProcess.h).
    QMap<int, QString> reasons;
    bool hasLogo = false;  // the archive carries a logo (magic present)
    QImage logo;           // the logo picture; null when there is none or it is no picture
    int labelsLeftOut = 0; // labels beyond the caps (Limits.h), not shown
    // TooLarge: why the archive was not unpacked, and what its models would have taken.
    UnpackRefusal refusal = UnpackRefusal::None;
    qint64 unpackBytes = 0;
};

// Whether the file name says a viewer archive: ".qvx2" or ".qvx", in any letter case (archives travel
// between systems that differ in that).
bool isViewerArchiveName(const QString& path);

// Opens the archive and applies its scene to `target`: for every marker in order its content file (when its
// model unpacked; the record keeps its archive record name), its labels (format 2) and its transform. ".qvx2" names are
// read as format 2, ".qvx" as format 1; any other name is Ignored and nothing happens. CannotOpen and ProcessingError
// apply nothing.
ViewerSceneOpening openViewerScene(const QString& path, SceneTarget& target);

// The one warning for an opening (translated, context "QuorvaneViewer"), or an empty string when the
// whole scene opened. Labels left out are said once, with the caps.
QString openingProblems(const QString& path, const ViewerSceneOpening& opening);

} // namespace quorvane
