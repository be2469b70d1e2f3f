// A picture that fits its widget: scaled with its aspect ratio kept and smooth filtering, drawn
// centred, and drawn as a grey copy while the widget is disabled.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class QImageWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString filename READ filename WRITE setFilename)

public:
    explicit QImageWidget(QWidget* parent = nullptr);

    QString filename() const { return m_filename; }
    const QImage& image() const { return m_source; }
    // What is drawn: the scaled copy, and its grey twin for the disabled state.
    const QImage& displayImage() const { return m_display; }
    const QImage& disabledImage() const { return m_grey; }

    QSize sizeHint() const override;

public slots:
    // Loads the picture when the file exists (the name is kept either way).
    void setFilename(const QString& file);
    void setImage(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rescale();

    QString m_filename;
    QImage m_source;
    QImage m_display;
    QImage m_grey;
};
