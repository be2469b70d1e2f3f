/*
 * Shows upload progress in a widget that paints its own framed card, with a title and subtitle
 * rendered as escaped HTML and a radar picture that a 33 ms timer turns 18 degrees per tick. The
 * radar is drawn by filtering the paint events of ui->widget rather than by a subclass of it.
 * Cancelar records the request, disables itself and emits cancelClicked.
 */
#include "procesandoWidget.h"

#include "ui_procesandoWidget.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

procesandoWidget::procesandoWidget(QWidget* parent) : QWidget(parent), ui(new Ui::procesandoWidget)
{
    ui->setupUi(this);
    m_radar = QImage(QStringLiteral(":/Quorvane/radar.png"));
    m_title = tr("Subiendo escena");
    m_subtitle = tr("Este proceso puede tardar varios minutos dependiendo del tamaño de la escena y de la "
                    "velocidad de su conexión");
    showTexts();
    ui->widget->installEventFilter(this);
    // Disabling the button stops further clicks, and cancelRequested stays true from then on.
    connect(ui->pushButton_cancelar, &QPushButton::clicked, this, [this] {
        m_cancelRequested = true;
        ui->pushButton_cancelar->setEnabled(false);
        emit cancelClicked();
    });
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &procesandoWidget::siguiente);
    // At 18 degrees per 33 ms tick, one full turn takes 20 ticks, about 0.66 s.
    m_timer->start(33);
}

procesandoWidget::~procesandoWidget()
{
    delete ui;
}

void procesandoWidget::setText(const QString& title)
{
    m_title = title;
    showTexts();
}

void procesandoWidget::setSubtext(const QString& subtitle)
{
    m_subtitle = subtitle;
    showTexts();
}

void procesandoWidget::showTexts()
{
    ui->elTexto->setText(
        QStringLiteral("<p align=\"center\" style=\"font-family:Arial; font-size:16pt; font-weight:bold; "
                       "color:#ff5500;\">%1</p><p align=\"center\" style=\"font-size:9pt;\">%2</p>")
            .arg(m_title.toHtmlEscaped(), m_subtitle.toHtmlEscaped()));
}

void procesandoWidget::setProgress(qint64 done, qint64 total)
{
    // Everything handed to the network, the answer still to come: the bar shows that it waits.
    if (total > 0 && done >= total) {
        ui->progressBar->setRange(0, 0);
        return;
    }
    ui->progressBar->setRange(0, 1000);
    // Scaled to 0..1000: done 250 of total 1000 gives 250, done 3 of 4 gives 750, and a total of 0
    // or less gives 0.
    ui->progressBar->setValue(total > 0 ? int(qBound(qint64(0), done * 1000 / total, qint64(1000))) : 0);
}

void procesandoWidget::paintEvent(QPaintEvent* /*event*/)
{
    // Shown as a window of its own over the busy one: a light card with an orange edge.
    QPainter p(this);
    p.fillRect(rect(), QColor(0xfd, 0xfa, 0xf6));
    p.setPen(QPen(QColor(0xff, 0x7f, 0x2a), 2));
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void procesandoWidget::siguiente()
{
    m_angle += 18.0;
    // Wraps to keep the angle in [0, 360).
    if (m_angle >= 360.0)
        m_angle -= 360.0;
    ui->widget->update();
}

bool procesandoWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->widget && event->type() == QEvent::Paint) {
        paintRadar();
        // Returning true stops the child's own painting, so only the radar is drawn there.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void procesandoWidget::paintRadar()
{
    QPainter p(ui->widget);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Rotation about the centre of a 101-pixel area: translate to 50.5, rotate, then draw the 100
    // by 100 picture offset by -51.
    p.translate(101 / 2.0, 101 / 2.0);
    p.rotate(m_angle);
    p.drawImage(QRectF(-51, -51, 100, 100), m_radar);
}
