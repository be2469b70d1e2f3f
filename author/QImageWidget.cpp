/*
 * Keeps the source picture and two copies sized to the widget, a scaled one and its grey twin,
 * rebuilt on every setImage and resize; paintEvent only picks the copy for the enabled state and
 * draws it centred.
 */
#include "QImageWidget.h"

#include <QFileInfo>
#include <QPainter>

namespace {

// Grey levels of the picture, faded towards the background as disabled controls are; alpha is kept.
QImage greyCopy(const QImage& image)
{
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // Grey levels are squeezed into 96 to 255: black becomes 96 and white 96 + 159 = 255;
            // alpha drops by a quarter, 255 to 191.
            const int g = 96 + qGray(line[x]) * 5 / 8;
            line[x] = qRgba(g, g, g, qAlpha(line[x]) * 3 / 4);
        }
    }
    return grey;
}

} // namespace

QImageWidget::QImageWidget(QWidget* parent) : QWidget(parent)
{}

QSize QImageWidget::sizeHint() const
{
    return QSize(160, 80);
}

void QImageWidget::setFilename(const QString& file)
{
    m_filename = file;
    if (!QFileInfo(file).isFile())
        return;
    // A file that fails to decode leaves the previous picture shown.
    const QImage loaded(file);
    if (!loaded.isNull())
        setImage(loaded);
}

void QImageWidget::setImage(const QImage& image)
{
    m_source = image;
    rescale();
    update();
}

void QImageWidget::rescale()
{
    // Before the first layout the widget can be empty; the copies are cleared and resizeEvent
    // rebuilds them.
    if (m_source.isNull() || width() <= 0 || height() <= 0) {
        m_display = QImage();
        m_grey = QImage();
        return;
    }
    m_display = m_source.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_grey = greyCopy(m_display);
}

void QImageWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rescale();
}

void QImageWidget::paintEvent(QPaintEvent* /*event*/)
{
    const QImage& shown = isEnabled() ? m_display : m_grey;
    if (shown.isNull())
        return;
    QPainter p(this);
    // Centred by halving the spare room: a 160 × 80 widget with an 80 × 80 picture draws at x 40,
    // y 0.
    p.drawImage((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown);
}
