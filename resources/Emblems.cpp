/*
 * Paints the programs' emblems with QPainter. Every length is a fraction of the box's width s, so
 * one drawing serves every pixel size, and the box's height is never read, so the box is taken to
 * be square. drawMarkerAndCube and drawViewerTile move the painter to the box's corner inside
 * save/restore, so the caller's transform, pen and brush come back unchanged. drawTile paints in
 * absolute coordinates with fillPath and changes no painter state. drawAuthorTile lays the tile
 * first and then an inset marker and cube over it. Antialiasing is left to the caller.
 */
#include "Emblems.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace quorvane::emblems {

namespace {
// File-local shade for the cube's left face, darker than the lit lid and the teal right face, so
// the three faces read as lit from different sides.
const QColor kAccentDark(0xc4, 0x5c, 0x12);
} // namespace

void drawMarkerAndCube(QPainter& p, const QRectF& box)
{
    const qreal s = box.width();
    p.save();
    p.translate(box.topLeft());

    // Marker card with a soft shadow.
    QPainterPath card;
    // The shadow is the same card moved down by 0.02s and filled first, so the card covers all of
    // it except a thin band along its bottom edge.
    card.addRoundedRect(QRectF(0.06 * s, 0.08 * s, 0.88 * s, 0.88 * s), 0.12 * s, 0.12 * s);
    p.fillPath(card.translated(0, 0.02 * s), QColor(0, 0, 0, 60));
    QLinearGradient paper(0, 0, 0, s);
    paper.setColorAt(0, QColor(0xfb, 0xfc, 0xfd));
    paper.setColorAt(1, QColor(0xe3, 0xe9, 0xef));
    p.fillPath(card, paper);

    // Marker frame and code cells.
    const QRectF frame(0.16 * s, 0.18 * s, 0.68 * s, 0.68 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(frame);
    // The 0.68s frame is split into a 6×6 grid, for example 11.33 px per cell when s is 100.
    // Filling it with ink and then a white square inset by one cell leaves a one-cell ink border
    // around a 4×4 white interior.
    const qreal cell = frame.width() / 6.0;
    p.setBrush(QColor(0xfb, 0xfc, 0xfd));
    p.drawRect(frame.adjusted(cell, cell, -cell, -cell));
    p.setBrush(kInk);
    // Each 1 becomes an ink cell in the 4×4 interior and each 0 stays white. Row r, column c lands
    // one cell further in than its index, because the border takes the first cell.
    const int code[4][4] = {{1, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (code[r][c])
                p.drawRect(QRectF(frame.left() + (c + 1) * cell, frame.top() + (r + 1) * cell, cell, cell));

    // Cube standing on the marker (isometric), drawn over the code.
    const QPointF top(0.5 * s, 0.20 * s);
    const qreal w = 0.19 * s, h = 0.11 * s, d = 0.22 * s;
    // The lid is a rhombus: a at the top, b to the right, c2 at the front and e to the left, 2w
    // wide and 2h tall. The two side faces hang d below e–c2 and c2–b.
    const QPointF a = top, b = top + QPointF(w, h), c2 = top + QPointF(0, 2 * h), e = top + QPointF(-w, h);
    QPainterPath lid;
    lid.moveTo(a);
    lid.lineTo(b);
    lid.lineTo(c2);
    lid.lineTo(e);
    lid.closeSubpath();
    QPainterPath left;
    left.moveTo(e);
    left.lineTo(c2);
    left.lineTo(c2 + QPointF(0, d));
    left.lineTo(e + QPointF(0, d));
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(c2);
    right.lineTo(b);
    right.lineTo(b + QPointF(0, d));
    right.lineTo(c2 + QPointF(0, d));
    right.closeSubpath();
    QPainterPath shadow;
    // The ellipse is centred under the front bottom corner c2 + (0, d) and filled before the
    // faces, so the cube covers its top half.
    shadow.addEllipse(QPointF(0.5 * s, 0.20 * s + 2 * h + d), w * 1.15, 0.045 * s);
    p.fillPath(shadow, QColor(0, 0, 0, 70));
    QLinearGradient lidGrad(a, c2);
    lidGrad.setColorAt(0, kAccent.lighter(125));
    lidGrad.setColorAt(1, kAccent);
    p.fillPath(lid, lidGrad);
    p.fillPath(left, kAccentDark);
    QLinearGradient rightGrad(c2, b + QPointF(0, d));
    rightGrad.setColorAt(0, kTeal.lighter(115));
    rightGrad.setColorAt(1, kTeal.darker(130));
    p.fillPath(right, rightGrad);
    // The light edge is stroked only on the lid's outline and the front vertical edge; the side
    // faces keep their fill as their outline.
    QPen edge(QColor(255, 255, 255, 160), 0.008 * s);
    edge.setJoinStyle(Qt::RoundJoin);
    p.setPen(edge);
    p.setBrush(Qt::NoBrush);
    p.drawPath(lid);
    p.drawLine(c2, c2 + QPointF(0, d));
    p.restore();
}

void drawTile(QPainter& p, const QRectF& box)
{
    const qreal s = box.width();
    QPainterPath tile;
    // The sizes are written in 256ths of s, so at s = 256 they are the literal pixels: an 8 px
    // margin, a 240 px tile and a 44 px corner radius.
    tile.addRoundedRect(QRectF(box.left() + s * 8 / 256, box.top() + s * 8 / 256, s * 240 / 256, s * 240 / 256),
                        s * 44 / 256, s * 44 / 256);
    QRadialGradient bg(box.topLeft() + QPointF(s * 96 / 256, s * 64 / 256), s * 260 / 256);
    bg.setColorAt(0, QColor(0x2c, 0x5b, 0x7f));
    bg.setColorAt(1, kInk);
    p.fillPath(tile, bg);
}

void drawAuthorTile(QPainter& p, const QRectF& box)
{
    drawTile(p, box);
    const qreal s = box.width();
    // The emblem sits at 82 % of the tile and a little above its centre: at s = 256 its box is
    // about (23.0, 17.9, 209.9, 209.9).
    drawMarkerAndCube(p, QRectF(box.left() + 0.09 * s, box.top() + 0.07 * s, 0.82 * s, 0.82 * s));
}

void drawViewerTile(QPainter& p, const QRectF& box)
{
    const qreal s = box.width();
    p.save();
    p.translate(box.topLeft());
    QLinearGradient bg(0, 0, 0, s);
    bg.setColorAt(0, QColor(0x1f, 0x4a, 0x6b));
    bg.setColorAt(1, kInk);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(0.03 * s, 0.03 * s, 0.94 * s, 0.94 * s), 0.18 * s, 0.18 * s);
    p.setBrush(QColor(0xfb, 0xfc, 0xfd));
    p.drawRect(QRectF(0.22 * s, 0.22 * s, 0.56 * s, 0.56 * s));
    p.setBrush(kInk);
    // A 0.56s white square under a 0.44s ink square leaves a 0.06s white band, which is the
    // marker's frame behind the eye.
    p.drawRect(QRectF(0.28 * s, 0.28 * s, 0.44 * s, 0.44 * s));
    QPainterPath eye;
    eye.moveTo(0.18 * s, 0.5 * s);
    // Two quadratic curves between the same end points, with control points 0.32s above and below
    // the middle, close into a lens-shaped eye.
    eye.quadTo(0.5 * s, 0.18 * s, 0.82 * s, 0.5 * s);
    eye.quadTo(0.5 * s, 0.82 * s, 0.18 * s, 0.5 * s);
    p.setBrush(QColor(0xfb, 0xfc, 0xfd));
    p.drawPath(eye);
    QRadialGradient iris(QPointF(0.5 * s, 0.5 * s), 0.14 * s);
    iris.setColorAt(0, kTeal.lighter(140));
    iris.setColorAt(1, kTeal.darker(130));
    p.setBrush(iris);
    p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.13 * s, 0.13 * s);
    p.setBrush(kAccent);
    p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.05 * s, 0.05 * s);
    p.restore();
}

} // namespace quorvane::emblems
