// What an uploaded file is, read whole before the server keeps it for others to download.
#pragma once

#include <QByteArrayView>
#include <QString>

// Exported scenes this server takes: viewer archives (the 31-character magic first) and mobile
// archives (version 1 and at most 20 records, little-endian, in a file named ".qvm2").
// UnpacksTooMuch: a viewer archive whose models declare more than the viewer unpacks (Limits.h).
enum class SceneKind { NotAScene, Viewer, Mobile, UnpacksTooMuch };
SceneKind sceneKind(QByteArrayView data, const QString& fileName);
