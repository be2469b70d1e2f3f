// The picture and the video of the sample library: a greeting poster and a clock whose hand goes once
// round. Both carry text, so that a picture shown the wrong way round is seen at once.
#include "DemoContent.h"

#include <QFontDatabase>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <cmath>

namespace {

// The family of the font file, loaded once; empty when it cannot be read (Qt's default stands in).
QString family(const QString& fontFile)
{
    static const QString loaded = [&fontFile] {
        const int id = QFontDatabase::addApplicationFont(fontFile);
        return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return loaded;
}

QFont font(const QString& fontFile, int pixels, bool bold)
{
    QFont f(family(fontFile));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

namespace demo {

bool writePoster(const QString& dir, const QString& fontFile)
{
    QImage poster(512, 320, QImage::Format_ARGB32_Premultiplied);
    poster.fill(Qt::transparent);
    QPainter p(&poster);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(6, 6, 500, 308), 36, 36);
    QLinearGradient warm(0, 0, 0, 320);
    warm.setColorAt(0, QColor(0xff, 0xb3, 0x47));
    warm.setColorAt(1, QColor(0xe8, 0x5d, 0x1f));
    p.fillPath(card, warm);
    p.setPen(QPen(QColor(0x12, 0x2a, 0x3f), 8));
    p.drawPath(card);

    p.setPen(Qt::white);
    p.setFont(font(fontFile, 120, true));
    p.drawText(QRectF(0, 20, 512, 170), Qt::AlignCenter, QStringLiteral("¡Hola!"));
    p.setPen(QColor(0x12, 0x2a, 0x3f));
    p.setFont(font(fontFile, 34, true));
    p.drawText(QRectF(0, 180, 512, 50), Qt::AlignCenter, QStringLiteral("Esto es Quorvane"));
    p.setFont(font(fontFile, 24, false));
    p.drawText(QRectF(0, 232, 512, 40), Qt::AlignCenter, QStringLiteral("realidad aumentada sobre tus marcas"));
    p.end();
    return poster.save(dir + QStringLiteral("/cartel.png"));
}

bool writeClock(const QString& dir, const QString& fontFile)
{
    constexpr int kSize = 240;
    constexpr double kFps = 12.0;
    constexpr int kFrames = 48; // four seconds: the hand goes once round
    cv::VideoWriter writer((dir + QStringLiteral("/reloj.avi")).toStdString(),
                           cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), kFps, cv::Size(kSize, kSize));
    if (!writer.isOpened())
        return false;
    const QPointF centre(kSize / 2.0, kSize / 2.0);
    for (int i = 0; i < kFrames; ++i) {
        const double turn = double(i) / kFrames;
        QImage frame(kSize, kSize, QImage::Format_RGB888);
        frame.fill(QColor(0x12, 0x2a, 0x3f));
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xfb, 0xfc, 0xfd));
        p.drawEllipse(centre, 110, 110);
        // The time gone by fills the dial in the accent colour.
        p.setBrush(QColor(0xf2, 0x8c, 0x28));
        p.drawPie(QRectF(centre.x() - 100, centre.y() - 100, 200, 200), 90 * 16, -int(turn * 360 * 16));
        p.setPen(QColor(0x12, 0x2a, 0x3f));
        p.setFont(font(fontFile, 28, true));
        for (int h = 0; h < 4; ++h) {
            const double a = h * M_PI / 2;
            const QPointF at = centre + QPointF(82 * std::sin(a), -82 * std::cos(a));
            p.drawText(QRectF(at.x() - 24, at.y() - 18, 48, 36), Qt::AlignCenter, QString::number(h == 0 ? 12 : 3 * h));
        }
        const double a = turn * 2 * M_PI;
        p.setPen(QPen(QColor(0xc8, 0x1e, 0x2a), 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre, centre + QPointF(92 * std::sin(a), -92 * std::cos(a)));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x12, 0x2a, 0x3f));
        p.drawEllipse(centre, 9, 9);
        p.end();
        cv::Mat rgb(kSize, kSize, CV_8UC3, frame.bits(), size_t(frame.bytesPerLine()));
        cv::Mat bgr;
        cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
        writer.write(bgr);
    }
    return true;
}

} // namespace demo
