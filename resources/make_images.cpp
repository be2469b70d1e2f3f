// Draws the built-in pictures of resources/images once; the PNGs are committed, so the build never
// runs this. Usage: QT_QPA_PLATFORM=offscreen quorvane_make_images OUTPUT_DIR
#include "Emblems.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

using namespace quorvane::emblems;

QImage canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Application picture and fallback thumbnail: the emblem on a rounded tile.
QImage appPicture()
{
    QImage img = canvas(256, 256);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawTile(p, QRectF(0, 0, 256, 256));
    drawMarkerAndCube(p, QRectF(36, 30, 184, 184));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(26);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(f);
    p.setPen(QColor(0xf5, 0xf7, 0xfa));
    p.drawText(QRectF(8, 206, 240, 34), Qt::AlignCenter, QStringLiteral("Quorvane"));
    return img;
}

// Default logo of exported scenes: emblem and word mark on transparency, wider than tall.
QImage logoPicture()
{
    QImage img = canvas(512, 256);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawMarkerAndCube(p, QRectF(8, 40, 176, 176));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(64);
    // Fit the word mark into the room right of the emblem.
    const qreal room = 512 - 200 - 8;
    const qreal natural = QFontMetricsF(f).horizontalAdvance(QStringLiteral("Quorvane"));
    if (natural > room)
        f.setPixelSize(int(64 * room / natural));
    p.setFont(f);
    QPainterPath text;
    text.addText(QPointF(200, 142), f, QStringLiteral("Quorvane"));
    p.fillPath(text.translated(2, 3), QColor(0, 0, 0, 90));
    QLinearGradient g(0, 90, 0, 150);
    g.setColorAt(0, QColor(0xff, 0xff, 0xff));
    g.setColorAt(1, QColor(0xd8, 0xe2, 0xec));
    p.fillPath(text, g);
    QPen outline(kInk, 2.5);
    p.strokePath(text, outline);
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(20);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(small);
    p.setPen(kAccent);
    p.drawText(QPointF(200, 182), QStringLiteral("AUGMENTED REALITY"));
    return img;
}

// The about box's banner: the emblem and the program's name, on white. What it does is text of the
// dialog, so that it is translated.
QImage aboutPicture()
{
    QImage img(480, 200, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawMarkerAndCube(p, QRectF(12, 16, 168, 168));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(46);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QPointF(196, 92), QStringLiteral("Quorvane"));
    f.setBold(false);
    f.setPixelSize(30);
    p.setFont(f);
    p.setPen(kAccent);
    p.drawText(QPointF(198, 128), QStringLiteral("Author"));
    return img;
}

// The small colour logo of the information dialogs: the emblem alone.
QImage smallLogo()
{
    QImage img = canvas(50, 50);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawMarkerAndCube(p, QRectF(0, 0, 50, 50));
    return img;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvane_make_images OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = appPicture().save(out.filePath(QStringLiteral("Quorvane.png")));
    ok = logoPicture().save(out.filePath(QStringLiteral("logotex.png"))) && ok;
    ok = canvas(256, 256).save(out.filePath(QStringLiteral("256Transparent.png"))) && ok;
    ok = aboutPicture().save(out.filePath(QStringLiteral("about_es.png"))) && ok;
    ok = smallLogo().save(out.filePath(QStringLiteral("logo-color-50_.png"))) && ok;
    return ok ? 0 : 1;
}
