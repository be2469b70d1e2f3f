// The programs' emblems, drawn with QPainter at any size: the built-in pictures, the exported scenes'
// default logo and the desktop icons all come from these.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quorvane::emblems {

inline const QColor kInk(0x12, 0x2a, 0x3f);    // deep blue-grey of the marker frame
inline const QColor kAccent(0xf2, 0x8c, 0x28); // orange of the cube's lit face
inline const QColor kTeal(0x1f, 0xa6, 0xa0);

// A printed marker (thick frame with a code cell) with a cube standing on it, seen from above at an
// angle, filling the square `box`.
void drawMarkerAndCube(QPainter& p, const QRectF& box);

// The rounded dark tile under Quorvane Author's emblem, filling the square `box`.
void drawTile(QPainter& p, const QRectF& box);

// Quorvane Author's icon: the marker and cube on a rounded dark tile, filling the square `box`.
void drawAuthorTile(QPainter& p, const QRectF& box);

// Quorvane Viewer's icon: an eye over a marker on a rounded tile, filling the square `box`.
void drawViewerTile(QPainter& p, const QRectF& box);

} // namespace quorvane::emblems
