// Record pieces shared by the scene file and the viewer archive (internal).
#pragma once

#include "ByteReader.h"
#include "Scene.h"

#include <QDataStream>

namespace quorvane::detail {

// Data streams of the scene layouts: version 12 (the layouts were fixed with it), doubles for floats.
void prepareStream(QDataStream& out);

void writeTransform(QDataStream& out, const MarkerRecord& record);
// Labels of a marker whose content has this scale: distance and character size go out in content units.
void writeLabels(QDataStream& out, const QList<Label>& labels, float scale);

void readTransform(ByteReader& in, MarkerRecord* record);
// Reads a label count and the labels; stops at the first short record (which is dropped). Keeps at most
// `keep` (the marker's cap, less what the scene already holds); the rest is read past and counted in
// `leftOut`. Distance and character size come back in millimetres for content of this scale.
QList<Label> readLabels(ByteReader& in, int keep, int* leftOut, float scale);
// How many labels the next marker of a scene may keep, given those its earlier markers kept.
int labelRoom(int keptSoFar);

} // namespace quorvane::detail
