// Draws the programs' desktop icons at build time, at every size the desktop's icon theme asks for:
// OUTPUT_DIR/hicolor/<N>x<N>/apps/quorvane-author.png and quorvane-viewer.png.
// Usage: QT_QPA_PLATFORM=offscreen quorvane_make_desktop_icons OUTPUT_DIR
#include "Emblems.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>

int main(int argc, char* argv[])
{
    // The usage line above expects the offscreen platform, so this runs without a display.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvane_make_desktop_icons OUTPUT_DIR\n");
        return 2;
    }
    using Painter = std::function<void(QPainter&, const QRectF&)>;
    // The std::function type lets both free drawing functions sit in one array. Each name becomes
    // the PNG's file name.
    const std::pair<const char*, Painter> icons[] = {{"quorvane-author", quorvane::emblems::drawAuthorTile},
                                                     {"quorvane-viewer", quorvane::emblems::drawViewerTile}};
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        // "%2" appears twice, so both are filled with the size: for 48 this gives
        // OUTPUT_DIR/hicolor/48x48/apps.
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!QDir().mkpath(dir)) {
            std::fprintf(stderr, "quorvane_make_desktop_icons: cannot create %s\n", qPrintable(dir));
            return 1;
        }
        for (const auto& [name, paint] : icons) {
            // A transparent premultiplied image keeps the corners outside the rounded tile
            // see-through.
            QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
            icon.fill(Qt::transparent);
            QPainter p(&icon);
            p.setRenderHint(QPainter::Antialiasing);
            paint(p, QRectF(0, 0, size, size));
            // Painting is ended before saving, so the file gets the finished image.
            p.end();
            const QString file = QStringLiteral("%1/%2.png").arg(dir, QLatin1String(name));
            // The first failure ends the run with 1; files written before it stay in place.
            if (!icon.save(file)) {
                std::fprintf(stderr, "quorvane_make_desktop_icons: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    // 9 sizes × 2 icons: 18 PNGs on success.
    return 0;
}
