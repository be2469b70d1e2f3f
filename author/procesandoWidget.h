// The display of a long piece of work (an upload): a framed title and subtitle over a spinning
// radar picture, how far the work has come, and a control that asks it to stop.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class QTimer;

namespace Ui {
class procesandoWidget;
}

class procesandoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit procesandoWidget(QWidget* parent = nullptr);
    ~procesandoWidget() override;

    Ui::procesandoWidget* form() const { return ui; }
    QString text() const { return m_title; }
    QString subtext() const { return m_subtitle; }
    qreal angle() const { return m_angle; }
    bool cancelRequested() const { return m_cancelRequested; }

    // How much of the work is done; a total of 0 or less shows no progress.
    void setProgress(qint64 done, qint64 total);

public slots:
    void setText(const QString& title);
    void setSubtext(const QString& subtitle);
    // One step of the spin: 18 degrees more.
    void siguiente();

signals:
    void cancelClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showTexts();
    void paintRadar();

    Ui::procesandoWidget* ui;
    QString m_title;
    QString m_subtitle;
    QImage m_radar;
    qreal m_angle = 0.0;
    QTimer* m_timer = nullptr;
    bool m_cancelRequested = false;
};
