/*
 * A tool dialog that edits one Label3d live: each widget's change signal writes straight to the
 * label, with no apply or cancel step. The constructor fills the widgets from the label while
 * their signals are blocked, widening ranges where needed. Colour buttons open QColorDialog and
 * then call refreshStyleSheet(), so the text box previews the label's font and box colours. Every
 * handler goes through m_label, so the label must outlive the dialog.
 */
#include "Label3dPropertyDlg.h"

#include "Label3d.h"
#include "ui_Label3dPropertyDlg.h"

#include <QColorDialog>
#include <QSignalBlocker>

#include <algorithm>

namespace quorvane {

namespace {

// Turns a 0–1 osg colour into a QColor, used as the colour picker's starting colour.
QColor toQColor(const osg::Vec4& c)
{
    return QColor::fromRgbF(c.r(), c.g(), c.b(), c.a());
}

} // namespace

Label3dPropertyDlg::Label3dPropertyDlg(Label3d* label, QWidget* parent)
    : QDialog(parent, Qt::Tool), ui(new Ui::Label3dPropertyDlg), m_label(label)
{
    ui->setupUi(this);
    connect(ui->doubleSpinBox_fontSize, &QDoubleSpinBox::valueChanged, this,
            &Label3dPropertyDlg::onSpinBoxFontSizeCambiado);
    connect(ui->sb_distancia, &QSpinBox::valueChanged, this, &Label3dPropertyDlg::onSpinBoxCambiado);
    connect(ui->horizontalSlider, &QSlider::valueChanged, this, &Label3dPropertyDlg::onSliderCambiado);
    connect(ui->textEdit, &QPlainTextEdit::textChanged, this, &Label3dPropertyDlg::onTextoCambiado);
    connect(ui->btnFontColor, &QPushButton::clicked, this, &Label3dPropertyDlg::onBotonCambiarColorFuente);
    connect(ui->btnBackgroundColor, &QPushButton::clicked, this, &Label3dPropertyDlg::onBotonCambiarColorFondo);
    connect(ui->btn_eliminar, &QPushButton::clicked, this, &Label3dPropertyDlg::onEliminar);

    // Opening the dialog changes nothing: the boxes show the label's values (a label from an older
    // scene may lie beyond the usual ranges) without writing them back rounded or clamped.
    const QString text = QString::fromUtf8(label->textUtf8().c_str());
    // Truncated for the integer spin box: a distance of 52.7 shows as 52, while the label keeps
    // 52.7 because no signal fires.
    const int distance = static_cast<int>(label->distance());
    // The slider holds the angle plus 360, and onSliderCambiado takes the 360 off again: an angle
    // of -30 shows as 330.
    const int angle = static_cast<int>(label->angle()) + 360;
    const double size = label->size();
    const QSignalBlocker blockText(ui->textEdit), blockDistance(ui->sb_distancia), blockAngle(ui->horizontalSlider),
        blockSize(ui->doubleSpinBox_fontSize);
    ui->textEdit->setPlainText(text);
    // Raising the maximum before setValue keeps a larger stored distance from being clamped.
    ui->sb_distancia->setMaximum(std::max(ui->sb_distancia->maximum(), distance));
    ui->sb_distancia->setValue(distance);
    ui->horizontalSlider->setValue(angle);
    // The range is widened both ways, so a stored size below the minimum or above the maximum
    // shows unchanged.
    ui->doubleSpinBox_fontSize->setRange(std::min(ui->doubleSpinBox_fontSize->minimum(), size),
                                         std::max(ui->doubleSpinBox_fontSize->maximum(), size));
    ui->doubleSpinBox_fontSize->setValue(size);
    refreshStyleSheet();
}

Label3dPropertyDlg::~Label3dPropertyDlg()
{
    // ui is a raw pointer created in the constructor and owned here.
    delete ui;
}

void Label3dPropertyDlg::refreshStyleSheet()
{
    // Colours are 0–1 and the style sheet wants 0–255; only red, green and blue are used, so alpha
    // isn't previewed.
    const osg::Vec4 f = m_label->fontColor(), b = m_label->backgroundColor();
    ui->textEdit->setStyleSheet(QStringLiteral("color: rgb(%1,%2,%3);\nbackground-color: rgb(%4,%5,%6);")
                                    .arg(f.r() * 255.0)
                                    .arg(f.g() * 255.0)
                                    .arg(f.b() * 255.0)
                                    .arg(b.r() * 255.0)
                                    .arg(b.g() * 255.0)
                                    .arg(b.b() * 255.0));
}

QColor Label3dPropertyDlg::chooseColor(const QColor& initial, const QString& title)
{
    // QColorDialog returns an invalid colour when the user cancels; both callers test for it.
    return QColorDialog::getColor(initial, this, title);
}

void Label3dPropertyDlg::onSpinBoxFontSizeCambiado(double valor)
{
    m_label->setSize(static_cast<float>(valor));
}

void Label3dPropertyDlg::onSpinBoxCambiado(int value)
{
    m_label->setDistance(static_cast<float>(value));
}

void Label3dPropertyDlg::onSliderCambiado(int value)
{
    // A slider value of 450 gives an angle of 90.
    m_label->setAngle(static_cast<float>(value - 360));
}

void Label3dPropertyDlg::onTextoCambiado()
{
    // Each keystroke sets the label's text, and with it the font.
    m_label->setText(ui->textEdit->toPlainText().toUtf8().toStdString());
}

void Label3dPropertyDlg::onBotonCambiarColorFuente()
{
    const QColor c = chooseColor(toQColor(m_label->fontColor()), tr("Color de fuente"));
    if (!c.isValid())
        return;
    // The font colour is made opaque; the picker's alpha is dropped.
    m_label->setFontColor(osg::Vec4(c.red() / 255.0f, c.green() / 255.0f, c.blue() / 255.0f, 1.0f));
    refreshStyleSheet();
}

void Label3dPropertyDlg::onBotonCambiarColorFondo()
{
    const QColor c = chooseColor(toQColor(m_label->backgroundColor()), tr("Color de fondo"));
    if (!c.isValid())
        return;
    // The background keeps the picker's alpha, and setBackgroundColor also recolours the leader
    // line.
    m_label->setBackgroundColor(osg::Vec4(c.red() / 255.0f, c.green() / 255.0f, c.blue() / 255.0f, c.alpha() / 255.0f));
    refreshStyleSheet();
}

void Label3dPropertyDlg::onBotonDesplazamientoArriba()
{
    // Moves the text 5 mm further from the anchor along its current angle.
    m_label->setDistance(m_label->distance() + 5.0f);
}

void Label3dPropertyDlg::onBotonDesplazamientoAbajo()
{
    // Never goes below zero: 3 mm becomes 0, not -2.
    m_label->setDistance(m_label->distance() > 5.0f ? m_label->distance() - 5.0f : 0.0f);
}

void Label3dPropertyDlg::onBotonDesplazamientoIzquierda()
{
    // A sideways move changes only the text position, so a later setDistance or setAngle
    // recomputes it from distance and angle and the shift is lost.
    m_label->shiftText(-5.0f);
}

void Label3dPropertyDlg::onBotonDesplazamientoDerecha()
{
    m_label->shiftText(5.0f);
}

void Label3dPropertyDlg::onEliminar()
{
    // Clearing the box fires textChanged, so onTextoCambiado gives the label empty text before the
    // dialog closes.
    ui->textEdit->clear();
    close();
}

} // namespace quorvane
