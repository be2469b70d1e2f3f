// Draws the programs' own icons into resources/images once; the PNGs are committed, so the build
// never runs this. Usage: QT_QPA_PLATFORM=offscreen quorvane_make_icons OUTPUT_DIR
#include "Emblems.h"

#include <QConicalGradient>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

using namespace quorvane::emblems;

// Paints one image and saves it. The format follows the file's extension, as QImage::save picks
// it. Only the width is passed to `paint` as s, so square pictures scale from it; a wider image
// such as the 160×80 one must work out its own height. `opaque` gives a black-filled RGB32 image
// for files with no alpha channel, such as the JPEG backdrop.
bool draw(const QString& file, int w, int h, const std::function<void(QPainter&, qreal)>& paint, bool opaque = false)
{
    QImage img(w, h, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    img.fill(opaque ? Qt::black : Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, w);
    p.end();
    return img.save(file);
}

// A rounded body with a lens: the still camera and the video camera share it.
void cameraBody(QPainter& p, qreal s, const QColor& body, bool video)
{
    // The vertical gradient spans the body's height from light to dark. The ink pen set here also
    // outlines the lens drawn last.
    QLinearGradient g(0, 0.25 * s, 0, 0.85 * s);
    g.setColorAt(0, body.lighter(130));
    g.setColorAt(1, body.darker(140));
    p.setPen(QPen(kInk, 0.03 * s));
    p.setBrush(g);
    if (video) {
        // The video body runs from 0.08s to 0.66s. The horn's narrow side (0.45s–0.59s) joins the
        // body's right edge and widens to 0.32s–0.72s at x = 0.92s.
        p.drawRoundedRect(QRectF(0.08 * s, 0.30 * s, 0.58 * s, 0.44 * s), 0.08 * s, 0.08 * s);
        QPainterPath horn;
        horn.moveTo(0.66 * s, 0.45 * s);
        horn.lineTo(0.92 * s, 0.32 * s);
        horn.lineTo(0.92 * s, 0.72 * s);
        horn.lineTo(0.66 * s, 0.59 * s);
        horn.closeSubpath();
        p.drawPath(horn);
    } else {
        // The top bump (0.20s–0.34s) is drawn before the body, which starts at 0.30s and covers
        // the bump's lower 0.04s.
        p.drawRoundedRect(QRectF(0.30 * s, 0.20 * s, 0.26 * s, 0.14 * s), 0.03 * s, 0.03 * s);
        p.drawRoundedRect(QRectF(0.08 * s, 0.30 * s, 0.84 * s, 0.50 * s), 0.09 * s, 0.09 * s);
    }
    // The video lens is centred in the narrower body at x = 0.37s; the still camera's lens is at
    // the middle.
    const QPointF c = video ? QPointF(0.37 * s, 0.52 * s) : QPointF(0.5 * s, 0.55 * s);
    // Its focal point sits 0.05s up and to the left of the centre, so the light stop appears as a
    // highlight there instead of in the middle. The gradient radius is 0.17s against the 0.16s
    // disc.
    QRadialGradient lens(c, 0.17 * s, c - QPointF(0.05 * s, 0.05 * s));
    lens.setColorAt(0, QColor(0x9c, 0xd8, 0xf0));
    lens.setColorAt(0.6, QColor(0x1d, 0x4e, 0x73));
    lens.setColorAt(1, kInk);
    p.setBrush(lens);
    p.drawEllipse(c, 0.16 * s, 0.16 * s);
}

void flagSpain(QPainter& p, qreal s)
{
    // Each flag fills a 0.66s band centred in the square, from 0.17s to 0.83s: at s = 32 that is y
    // 5.44 to 26.56, with transparency above and below.
    const QRectF r(0, 0.17 * s, s, 0.66 * s);
    p.fillRect(r, QColor(0xaa, 0x15, 0x1b));
    // The middle stripe runs from 0.335s to 0.665s: half the band's height, centred.
    p.fillRect(QRectF(0, 0.335 * s, s, 0.33 * s), QColor(0xf1, 0xbf, 0x00));
}

void flagEngland(QPainter& p, qreal s)
{
    const QRectF r(0, 0.17 * s, s, 0.66 * s);
    p.fillRect(r, Qt::white);
    // Both bars are 0.14s thick and centred on 0.5s (0.43s–0.57s), crossing over the white band.
    p.fillRect(QRectF(0.43 * s, 0.17 * s, 0.14 * s, 0.66 * s), QColor(0xce, 0x11, 0x24));
    p.fillRect(QRectF(0, 0.43 * s, s, 0.14 * s), QColor(0xce, 0x11, 0x24));
    p.setPen(QPen(QColor(0, 0, 0, 60), 0.01 * s));
    p.setBrush(Qt::NoBrush);
    // A translucent outline marks the band's edge around the white field.
    p.drawRect(r);
}

// Ten vertices alternate between the outer radius r and an inner 0.38r, 36° (π/5) apart. The −π/2
// puts vertex 0 straight up when `turn` is 0, for example at (0, −r) from c. `turn` is in radians.
QPolygonF star(QPointF c, qreal r, qreal turn)
{
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        const qreal a = turn + i * M_PI / 5 - M_PI / 2;
        const qreal rr = i % 2 ? r * 0.38 : r;
        poly << c + QPointF(rr * std::cos(a), rr * std::sin(a));
    }
    return poly;
}

void flagChina(QPainter& p, qreal s)
{
    p.fillRect(QRectF(0, 0.17 * s, s, 0.66 * s), QColor(0xde, 0x29, 0x10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xde, 0x00));
    // u is a twentieth of the band's height, so positions are given on a grid 20 units high from
    // the band's top-left o. At s = 32, u ≈ 1.056 px and the large star (radius 3u) is centred
    // 5.28 px right and 5.28 px below the band's top.
    const qreal u = 0.66 * s / 20.0;
    const QPointF o(0, 0.17 * s);
    p.drawPolygon(star(o + QPointF(5 * u, 5 * u), 3 * u, 0));
    // Grid points are scaled by u (c * u). Each small star has radius u and is turned 0.3 rad.
    const QPointF small[4] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
    for (const QPointF& c : small)
        p.drawPolygon(star(o + c * u, u, 0.3));
}

// A bold arrow pointing up inside a unit square, turned by `degrees` about the centre. Arrows that
// move content in the marker's plane are teal, those that raise or lower it orange.
void arrow(QPainter& p, qreal s, qreal degrees, const QColor& colour)
{
    p.save();
    // Rotating about the square's centre keeps the turned arrow inside the square. Qt turns
    // clockwise for positive degrees on screen, so 90 points right and −90 left.
    p.translate(0.5 * s, 0.5 * s);
    p.rotate(degrees);
    QPainterPath a;
    // The arrow is built pointing up: tip at −0.40s, head ±0.34s wide, shaft ±0.13s wide down to
    // 0.38s, all around the centre.
    a.moveTo(0, -0.40 * s);
    a.lineTo(0.34 * s, -0.02 * s);
    a.lineTo(0.13 * s, -0.02 * s);
    a.lineTo(0.13 * s, 0.38 * s);
    a.lineTo(-0.13 * s, 0.38 * s);
    a.lineTo(-0.13 * s, -0.02 * s);
    a.lineTo(-0.34 * s, -0.02 * s);
    a.closeSubpath();
    // The gradient runs across the arrow in the rotated frame, so the shading turns with it.
    QLinearGradient g(-0.3 * s, 0, 0.3 * s, 0);
    g.setColorAt(0, colour.lighter(125));
    g.setColorAt(1, colour.darker(125));
    p.setPen(QPen(kInk, 0.035 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(a);
    p.restore();
}

// An arrow seen in perspective: it narrows as it goes away from the viewer (away) or widens as it
// comes closer.
void depthArrow(QPainter& p, qreal s, bool away)
{
    p.save();
    // translate(0, s) and scale(1, −1) map y to s − y. The tip at 0.10s then lands at 0.90s, and
    // the ground line moves to 0.05s, above the arrow.
    if (!away) {
        p.translate(0, s);
        p.scale(1, -1);
    }
    QPainterPath a;
    // The shaft is a trapezoid, narrow under the head (0.38s–0.62s) and wide at the base
    // (0.30s–0.70s), which gives the perspective.
    a.moveTo(0.5 * s, 0.10 * s);
    a.lineTo(0.76 * s, 0.42 * s);
    a.lineTo(0.62 * s, 0.42 * s);
    a.lineTo(0.70 * s, 0.90 * s);
    a.lineTo(0.30 * s, 0.90 * s);
    a.lineTo(0.38 * s, 0.42 * s);
    a.lineTo(0.24 * s, 0.42 * s);
    a.closeSubpath();
    QLinearGradient g(0, 0.1 * s, 0, 0.9 * s);
    g.setColorAt(0, kTeal.darker(140));
    g.setColorAt(1, kTeal.lighter(130));
    p.setPen(QPen(kInk, 0.035 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(a);
    // A ground line under the arrow gives the depth.
    p.setPen(QPen(QColor(0x8a, 0x97, 0xa3), 0.03 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0.14 * s, 0.95 * s), QPointF(0.86 * s, 0.95 * s));
    p.restore();
}

// A curved arrow turning back: undoes the user's rotation or scale.
void undoArrow(QPainter& p, qreal s)
{
    QPainterPath arc;
    // Angles count counter-clockwise from three o'clock, and the negative span sweeps 250°
    // clockwise. The start at 150° is about (0.22s, 0.37s), where the head is placed.
    arc.arcMoveTo(QRectF(0.18 * s, 0.22 * s, 0.64 * s, 0.60 * s), 150);
    arc.arcTo(QRectF(0.18 * s, 0.22 * s, 0.64 * s, 0.60 * s), 150, -250);
    // The arc is stroked twice, 0.15s in ink and then 0.09s in the accent colour on top, which
    // leaves a 0.03s ink outline on each side.
    p.setPen(QPen(kInk, 0.15 * s, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.setPen(QPen(kAccent, 0.09 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);
    QPainterPath head;
    // The head's triangle covers the arc's start near (0.22s, 0.37s) and points down along the
    // arc.
    head.moveTo(0.06 * s, 0.30 * s);
    head.lineTo(0.40 * s, 0.30 * s);
    head.lineTo(0.17 * s, 0.62 * s);
    head.closeSubpath();
    p.setPen(QPen(kInk, 0.03 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kAccent);
    p.drawPath(head);
}

// The filter's broom: a wooden handle and a fan of bristles.
void broom(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(0x5a, 0x3a, 0x1e), 0.09 * s, Qt::SolidLine, Qt::RoundCap));
    // The handle is drawn first, so the bristles cover its lower end.
    p.drawLine(QPointF(0.86 * s, 0.10 * s), QPointF(0.46 * s, 0.52 * s));
    QPainterPath bristles;
    bristles.moveTo(0.40 * s, 0.44 * s);
    bristles.lineTo(0.56 * s, 0.60 * s);
    bristles.lineTo(0.36 * s, 0.94 * s);
    bristles.quadTo(0.16 * s, 0.90 * s, 0.06 * s, 0.72 * s);
    bristles.closeSubpath();
    QLinearGradient g(0.48 * s, 0.5 * s, 0.2 * s, 0.85 * s);
    g.setColorAt(0, QColor(0xf6, 0xc9, 0x4a));
    g.setColorAt(1, kAccent);
    p.setPen(QPen(QColor(0x7a, 0x4a, 0x12), 0.03 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(bristles);
    p.setPen(QPen(QColor(0x7a, 0x4a, 0x12, 160), 0.02 * s, Qt::SolidLine, Qt::RoundCap));
    // Three bristle lines fan from near the ferrule towards the outer edge of the bristles, placed
    // by t = 0.3, 0.5, 0.7.
    for (qreal t : {0.3, 0.5, 0.7})
        p.drawLine(QPointF((0.48 - 0.02 * t) * s, (0.52 + 0.02 * t) * s),
                   QPointF((0.36 - 0.30 * t) * s + 0.04 * s, (0.94 - 0.22 * t) * s));
    p.setBrush(QColor(0xb0, 0x30, 0x20));
    p.setPen(Qt::NoPen);
    p.save();
    // The band where handle meets bristles is a small rounded bar turned 45° across the handle at
    // (0.48s, 0.52s). It is drawn last, over both, and save/restore keep the rotation from
    // leaking.
    p.translate(0.48 * s, 0.52 * s);
    p.rotate(45);
    p.drawRoundedRect(QRectF(-0.13 * s, -0.035 * s, 0.26 * s, 0.07 * s), 0.02 * s, 0.02 * s);
    p.restore();
}

// A target: puts the content back on the marker's centre.
void target(QPainter& p, qreal s)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 0.08 * s));
    p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.30 * s, 0.30 * s);
    p.setPen(QPen(kInk, 0.06 * s, Qt::SolidLine, Qt::RoundCap));
    // Each tick runs from 0.08s from the edge to 0.30s from the centre, so it ends on the ring's
    // centre line.
    p.drawLine(QPointF(0.5 * s, 0.08 * s), QPointF(0.5 * s, 0.30 * s));
    p.drawLine(QPointF(0.5 * s, 0.70 * s), QPointF(0.5 * s, 0.92 * s));
    p.drawLine(QPointF(0.08 * s, 0.5 * s), QPointF(0.30 * s, 0.5 * s));
    p.drawLine(QPointF(0.70 * s, 0.5 * s), QPointF(0.92 * s, 0.5 * s));
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    // The accent dot is drawn last, over the cross lines.
    p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.11 * s, 0.11 * s);
}

void playSymbol(QPainter& p, qreal s)
{
    QPainterPath t;
    t.moveTo(0.26 * s, 0.16 * s);
    t.lineTo(0.84 * s, 0.5 * s);
    t.lineTo(0.26 * s, 0.84 * s);
    t.closeSubpath();
    QLinearGradient g(0, 0.16 * s, 0, 0.84 * s);
    g.setColorAt(0, kTeal.lighter(130));
    g.setColorAt(1, kTeal.darker(130));
    // The round joins soften the triangle's three corners.
    p.setPen(QPen(kInk, 0.04 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(t);
}

void stopSymbol(QPainter& p, qreal s)
{
    QLinearGradient g(0, 0.2 * s, 0, 0.8 * s);
    g.setColorAt(0, kAccent.lighter(120));
    g.setColorAt(1, kAccent.darker(130));
    p.setPen(QPen(kInk, 0.04 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    // The square is centred, with 0.22s margins on every side.
    p.drawRoundedRect(QRectF(0.22 * s, 0.22 * s, 0.56 * s, 0.56 * s), 0.06 * s, 0.06 * s);
}

// Three joined dots: sharing a scene.
void shareSymbol(QPainter& p, qreal s)
{
    const QPointF a(0.24 * s, 0.5 * s), b(0.74 * s, 0.22 * s), c(0.74 * s, 0.78 * s);
    // The joining lines are drawn first, so the dots cover their ends.
    p.setPen(QPen(kInk, 0.07 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.drawLine(a, c);
    p.setPen(QPen(kInk, 0.03 * s));
    // The first dot is accent-coloured and the two it joins are teal.
    for (const auto& [pt, colour] : {std::pair{a, kAccent}, std::pair{b, kTeal}, std::pair{c, kTeal}}) {
        p.setBrush(colour);
        p.drawEllipse(pt, 0.14 * s, 0.14 * s);
    }
}

// People joined by a network: sharing a scene with others. Twice as wide as tall.
void together(QPainter& p, qreal w)
{
    // The height is taken as half the width, which holds for the 160×80 image it is drawn into.
    const qreal s = w / 2; // the height
    const QPointF heads[3] = {{0.22 * w, 0.34 * s}, {0.5 * w, 0.26 * s}, {0.78 * w, 0.34 * s}};
    const QColor colours[3] = {kTeal, kAccent, kTeal};
    // The dotted links are drawn first, so the people cover their ends.
    p.setPen(QPen(QColor(0x8a, 0x97, 0xa3), 0.05 * s, Qt::DotLine, Qt::RoundCap));
    p.drawLine(heads[0], heads[1]);
    p.drawLine(heads[1], heads[2]);
    for (int i = 0; i < 3; ++i) {
        // The middle person is larger: head radius 0.15s against 0.13s, body half-width 0.30s
        // against 0.26s.
        const qreal r = i == 1 ? 0.15 * s : 0.13 * s;
        QLinearGradient g(0, heads[i].y() - r, 0, s);
        g.setColorAt(0, colours[i].lighter(125));
        g.setColorAt(1, colours[i].darker(130));
        p.setPen(QPen(kInk, 0.035 * s));
        p.setBrush(g);
        QPainterPath body;
        const qreal bw = i == 1 ? 0.30 * s : 0.26 * s;
        body.moveTo(heads[i].x() - bw, 0.95 * s);
        // Each body rises from the bottom (0.95s) to a point 1.5r below the head's centre and
        // comes back down. The head is drawn after the body, so it sits on top.
        body.quadTo(heads[i].x() - bw, heads[i].y() + 1.5 * r, heads[i].x(), heads[i].y() + 1.5 * r);
        body.quadTo(heads[i].x() + bw, heads[i].y() + 1.5 * r, heads[i].x() + bw, 0.95 * s);
        body.closeSubpath();
        p.drawPath(body);
        p.drawEllipse(heads[i], r, r);
    }
}

// The radar of the processing display: rings, a cross and a sweep fading behind its beam.
void radar(QPainter& p, qreal s)
{
    const QPointF c(0.5 * s, 0.5 * s);
    QRadialGradient bg(c, 0.48 * s);
    bg.setColorAt(0, QColor(0xff, 0xf3, 0xe6));
    bg.setColorAt(1, QColor(0xff, 0xc8, 0x90));
    p.setPen(QPen(QColor(0xff, 0x55, 0x00), 0.025 * s));
    p.setBrush(bg);
    p.drawEllipse(c, 0.47 * s, 0.47 * s);
    p.setPen(QPen(QColor(0xff, 0x55, 0x00, 110), 0.012 * s));
    p.setBrush(Qt::NoBrush);
    for (qreal r : {0.16, 0.31})
        p.drawEllipse(c, r * s, r * s);
    p.drawLine(QPointF(0.05 * s, 0.5 * s), QPointF(0.95 * s, 0.5 * s));
    p.drawLine(QPointF(0.5 * s, 0.05 * s), QPointF(0.5 * s, 0.95 * s));
    // The conical gradient starts at 0° and runs counter-clockwise, like drawPie. The strong
    // colour at 0 fades to nothing by 0.25, a quarter turn, across the pie's span of 90 × 16
    // sixteenths of a degree (0° to 90°).
    QConicalGradient sweep(c, 0);
    sweep.setColorAt(0, QColor(0xff, 0x55, 0x00, 200));
    sweep.setColorAt(0.25, QColor(0xff, 0x55, 0x00, 0));
    sweep.setColorAt(1, QColor(0xff, 0x55, 0x00, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sweep);
    p.drawPie(QRectF(0.03 * s, 0.03 * s, 0.94 * s, 0.94 * s), 0, 90 * 16);
    p.setPen(QPen(QColor(0xff, 0x55, 0x00), 0.02 * s, Qt::SolidLine, Qt::RoundCap));
    // The beam points at 0°, three o'clock, along the sweep's brightest edge.
    p.drawLine(c, QPointF(0.97 * s, 0.5 * s));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0x55, 0x00));
    p.drawEllipse(c, 0.03 * s, 0.03 * s);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(0.68 * s, 0.36 * s), 0.025 * s, 0.025 * s); // a blip
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    // One argument is expected; any extra ones are ignored.
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorvane_make_icons OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // `&=` keeps trying every image after a failure and reports once at the end.
    bool ok = true;
    ok &= draw(out.filePath("photocamera.png"), 64, 64,
               [](QPainter& p, qreal s) { cameraBody(p, s, QColor(0x8a, 0x97, 0xa3), false); });
    ok &= draw(out.filePath("webcam.png"), 64, 64,
               [](QPainter& p, qreal s) { cameraBody(p, s, QColor(0x8a, 0x97, 0xa3), true); });
    // The recording light, radius 0.07s at y = 0.22s, spans 0.15s–0.29s, just above the body that
    // starts at 0.30s.
    ok &= draw(out.filePath("webcamOn.png"), 64, 64, [](QPainter& p, qreal s) {
        cameraBody(p, s, kAccent, true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe0, 0x22, 0x22));
        p.drawEllipse(QPointF(0.17 * s, 0.22 * s), 0.07 * s, 0.07 * s); // the recording light
    });
    ok &= draw(out.filePath("delete.png"), 64, 64, [](QPainter& p, qreal s) {
        // A waste bin: lid, handle and a ribbed body.
        p.setPen(QPen(QColor(0x7a, 0x1c, 0x12), 0.04 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QLinearGradient g(0.2 * s, 0, 0.8 * s, 0);
        g.setColorAt(0, QColor(0xe8, 0x5b, 0x3a));
        g.setColorAt(1, QColor(0xb3, 0x32, 0x1c));
        p.setBrush(g);
        // The body narrows from 0.56s wide at the top to 0.44s at the bottom. The lid is drawn
        // after it and covers its top edge. The handle is outlined only, as the brush is cleared.
        QPainterPath body;
        body.moveTo(0.22 * s, 0.30 * s);
        body.lineTo(0.78 * s, 0.30 * s);
        body.lineTo(0.72 * s, 0.90 * s);
        body.lineTo(0.28 * s, 0.90 * s);
        body.closeSubpath();
        p.drawPath(body);
        p.drawRoundedRect(QRectF(0.14 * s, 0.18 * s, 0.72 * s, 0.10 * s), 0.03 * s, 0.03 * s);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.40 * s, 0.08 * s, 0.20 * s, 0.10 * s), 0.03 * s, 0.03 * s);
        p.setPen(QPen(QColor(255, 255, 255, 150), 0.035 * s, Qt::SolidLine, Qt::RoundCap));
        for (qreal x : {0.38, 0.5, 0.62})
            p.drawLine(QPointF(x * s, 0.40 * s), QPointF(x * s, 0.80 * s));
    });
    ok &= draw(out.filePath("spain.png"), 32, 32, flagSpain);
    ok &= draw(out.filePath("england.png"), 32, 32, flagEngland);
    ok &= draw(out.filePath("china.png"), 32, 32, flagChina);
    // The same viewer tile as the desktop icon, drawn once at 256 px.
    ok &= draw(out.filePath("QuorvaneViewer.png"), 256, 256,
               [](QPainter& p, qreal s) { drawViewerTile(p, QRectF(0, 0, s, s)); });
    ok &= draw(
        out.filePath("fondo.jpg"), 512, 512,
        [](QPainter& p, qreal s) {
            // A quiet dark backdrop with a faint grid of marker cells.
            QLinearGradient g(0, 0, s, s);
            g.setColorAt(0, QColor(0x1b, 0x23, 0x2c));
            g.setColorAt(1, QColor(0x0c, 0x11, 0x17));
            p.fillRect(QRectF(0, 0, s, s), g);
            p.setPen(QPen(QColor(255, 255, 255, 12), 1));
            // i runs 0 to 16 inclusive: 17 lines each way, including both edges, every 32 px at
            // 512.
            for (int i = 0; i <= 16; ++i) {
                p.drawLine(QPointF(i * s / 16, 0), QPointF(i * s / 16, s));
                p.drawLine(QPointF(0, i * s / 16), QPointF(s, i * s / 16));
            }
        },
        true);
    // Up and down raise or lower content and use the accent colour; left and right move in the
    // marker's plane and use teal.
    ok &= draw(out.filePath("up.png"), 64, 64, [](QPainter& p, qreal s) { arrow(p, s, 0, kAccent); });
    ok &= draw(out.filePath("down.png"), 64, 64, [](QPainter& p, qreal s) { arrow(p, s, 180, kAccent); });
    ok &= draw(out.filePath("left.png"), 64, 64, [](QPainter& p, qreal s) { arrow(p, s, -90, kTeal); });
    ok &= draw(out.filePath("right.png"), 64, 64, [](QPainter& p, qreal s) { arrow(p, s, 90, kTeal); });
    // The `away` arrow narrows upward; `backward` is the same arrow flipped.
    ok &= draw(out.filePath("frontward.png"), 64, 64, [](QPainter& p, qreal s) { depthArrow(p, s, true); });
    ok &= draw(out.filePath("backward.png"), 64, 64, [](QPainter& p, qreal s) { depthArrow(p, s, false); });
    ok &= draw(out.filePath("back.png"), 64, 64, undoArrow);
    ok &= draw(out.filePath("center.png"), 64, 64, target);
    ok &= draw(out.filePath("broom.png"), 64, 64, broom);
    ok &= draw(out.filePath("play.png"), 64, 64, playSymbol);
    ok &= draw(out.filePath("stop.png"), 64, 64, stopSymbol);
    ok &= draw(out.filePath("QuorvaneShare.png"), 64, 64, shareSymbol);
    // 2:1, the proportion `together` assumes for its height.
    ok &= draw(out.filePath("juntos2.png"), 160, 80, together);
    ok &= draw(out.filePath("radar.png"), 202, 202, radar);
    if (!ok) {
        // The message names only the directory, not the file that failed.
        std::fprintf(stderr, "quorvane_make_icons: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
