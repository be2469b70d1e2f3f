// What an uploaded file is, read whole before the server keeps it for others to download.
#pragma once

#include <QByteArray>
#include <QString>

// Exported scenes this server takes: viewer archives (the 31-character magic first) and mobile
// archives (version 1 and at most 20 records, little-endian, in a file named ".qvm2").
// UnpacksTooMuch: a viewer archive whose models declare more than the viewer unpacks (Limits.h).
enum class SceneKind { NotAScene, Viewer, Mobile, UnpacksTooMuch };
// Takes the bytes and works in their buffer when they are moved in: an upload of tens of megabytes is
// held once.
SceneKind sceneKind(QByteArray data, const QString& fileName);
