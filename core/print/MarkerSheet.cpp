/*
 * Draws tracker markers as vector graphics and writes them into a PDF: an index page shows the
 * grid of markers with the unused ones veiled, then each used marker gets a page of its own,
 * centred. drawMarker is what both kinds of page draw with, and each page sizes its squares from
 * the page width and height it is given. The path overload writes through saveFile, so a failed
 * PDF leaves any old file at that path as it was.
 */
#include "MarkerSheet.h"

#include "ArialFont.h"
#include "MarkerCodes.h"
#include "MarkerPicture.h"
#include "SaveFile.h"

#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>

namespace quorvane {

namespace {

constexpr int kResolution = 1200; // dots per inch: what a high-resolution printer gets
constexpr int kGridColumns = 4;
constexpr int kGridRows = 5;
constexpr int kPrintedCells = 8; // the black square: 8 x 8 cells, code inside a two-cell border
// White margin around the printed square, as a fraction of its side on each edge: a square of side
// s takes 1.25 s in all.
constexpr qreal kQuietZone = 1.0 / 8.0;

// Drops numbers outside 0..kMarkerCount-1 and repeats, keeping the first-seen order, which is the
// order of the marker pages; an empty result leaves only the index page.
QList<int> cleanMarkerList(const QList<int>& markers)
{
    QList<int> clean;
    for (int n : markers) {
        if (n >= 0 && n < trk::kMarkerCount && !clean.contains(n))
            clean.append(n);
    }
    return clean;
}

void drawIndexPage(QPainter& p, qreal W, qreal H, const QList<int>& used)
{
    // The cell fits four columns and five rows plus a title row, with half a cell of margin in
    // all: min(W/4.5, H/6.5).
    const qreal s = std::min(W / (kGridColumns + 0.5), H / (kGridRows + 1 + 0.5));
    const qreal m = 0.25 * s;
    p.setFont(arialFont(20));
    p.setPen(Qt::black);
    p.drawText(int(m), int(m), QStringLiteral("INDEX"));

    QPen outline(QColor(0, 0, 0, 153), 0, Qt::SolidLine);
    const QBrush veil(QColor(255, 255, 255, 153), Qt::SolidPattern);
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            // Markers are numbered row by row; a number at or past kMarkerCount gets only its
            // outline, since drawMarker returns early for it.
            const int marker = kGridColumns * row + column;
            const QRectF square(m + column * s, m + s + row * s, s, s);
            p.setBrush(Qt::NoBrush);
            drawMarker(p, marker, square);
            // Unused markers get a 60 % white veil (alpha 153 of 255), filled with the outline.
            p.setBrush(used.contains(marker) ? QBrush(Qt::NoBrush) : veil);
            p.setPen(outline);
            p.drawRect(square);
        }
    }
}

void drawMarkerPage(QPainter& p, qreal W, qreal H, int marker)
{
    // The square takes two thirds of the shorter page side.
    const qreal s = std::min(W / 1.5, H / 1.5);
    const QRectF square((W - s) * 0.5, (H - s) * 0.5, s, s);
    p.setBrush(Qt::NoBrush);
    drawMarker(p, marker, square);
    p.setPen(QPen(QColor(0, 0, 0, 153), 0, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(square);
}

} // namespace

void drawMarker(QPainter& painter, int marker, const QRectF& square)
{
    if (marker < 0 || marker >= trk::kMarkerCount)
        return;
    const int code = trk::kMarkerCodes[size_t(marker)];
    const qreal side = square.width() / (1.0 + 2.0 * kQuietZone);
    const qreal cell = side / kPrintedCells;
    // For a 125-unit square the side is 100, each cell 12.5, and the code starts 12.5 in from the
    // top-left.
    const QPointF origin = square.topLeft() + QPointF(side * kQuietZone, side * kQuietZone);
    // One outline for all black cells: neighbouring cells drawn one by one leave hairline seams in
    // anti-aliased viewers, and seams inside the border would break the black square.
    QPainterPath black;
    for (int row = 0; row < kPrintedCells; ++row) {
        for (int column = 0; column < kPrintedCells; ++column) {
            if (trk::MarkerCellIsBlack(code, column, row))
                black.addRect(QRectF(origin.x() + column * cell, origin.y() + row * cell, cell, cell));
        }
    }
    // save and restore leave the caller's pen and brush as they were.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.fillRect(square, Qt::white);
    painter.fillPath(black.simplified(), Qt::black);
    painter.restore();
}

QPageSize defaultSheetPageSize()
{
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                        : QPageSize::A4);
}

bool writeMarkerSheet(QIODevice* device, const QList<int>& usedMarkers, const QPageSize& pageSize)
{
    // The font must be registered before the index title is drawn.
    registerArialFont();
    const QList<int> used = cleanMarkerList(usedMarkers);
    QPdfWriter writer(device);
    writer.setResolution(kResolution);
    writer.setCreator(QStringLiteral("Quorvane Viewer"));
    writer.setTitle(QStringLiteral("Quorvane markers"));
    // Most printers cannot print the outer few millimetres of the paper.
    writer.setPageLayout(
        QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));

    QPainter p;
    if (!p.begin(&writer))
        return false;
    p.setRenderHint(QPainter::Antialiasing);
    // Device dots inside the 10 mm margins: on A4 the width is 190 mm, about 8976 dots at 1200
    // dpi.
    const qreal W = writer.width();
    const qreal H = writer.height();
    drawIndexPage(p, W, H, used);
    for (int marker : used) {
        if (!writer.newPage())
            return false;
        drawMarkerPage(p, W, H, marker);
    }
    return p.end();
}

bool writeMarkerSheet(const QString& pdfPath, const QList<int>& usedMarkers, const QPageSize& pageSize)
{
    // A false from the device writer makes saveFile discard the partial PDF and keep the old file.
    return saveFile(pdfPath, [&](QIODevice* file) { return writeMarkerSheet(file, usedMarkers, pageSize); });
}

} // namespace quorvane
