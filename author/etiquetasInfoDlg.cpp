/*
 * Shows a fixed help page on placing 3D text labels, with an OK button that accepts the dialog and
 * a show-again checkbox tied to kSettingKey through a ShowAgainSetting that lives as long as the
 * dialog.
 */
#include "etiquetasInfoDlg.h"

#include "ui_etiquetasInfoDlg.h"

etiquetasInfoDlg::etiquetasInfoDlg(QWidget* parent) : QDialog(parent), ui(new Ui::etiquetasInfoDlg)
{
    ui->setupUi(this);
    ui->textBrowser->setHtml(
        tr("<h3 style=\"color:#ff5500;\">Etiquetas</h3>"
           "<p>Ahora puede añadir etiquetas de texto 3D a su modelo.</p>"
           "<p>Haga doble clic con el botón izquierdo del ratón sobre la parte del modelo 3D donde quiera "
           "anclar la etiqueta. Se abrirá una ventana flotante en la que puede escribir el texto y elegir "
           "su tamaño, sus colores y su posición.</p>"));
    m_showAgain =
        std::make_unique<quorvane::ShowAgainSetting>(QString::fromLatin1(kSettingKey), ui->checkBox_showAgain);
    connect(ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

etiquetasInfoDlg::~etiquetasInfoDlg()
{
    // The setting object is released first, while the checkbox it was given still exists; ui is
    // deleted afterwards.
    m_showAgain.reset();
    delete ui;
}
