/*
 * Shows a fixed explanation of how to get an account and share, followed either by the
 * not-configured message or by a link to the configured service URL. The dialog then grows to fit
 * the text and ties a show-again checkbox to kSettingKey.
 */
#include "shareInfoDlg.h"

#include "ui_shareInfoDlg.h"

#include "QuorvaneDotCom.h"

shareInfoDlg::shareInfoDlg(QWidget* parent) : QDialog(parent), ui(new Ui::shareInfoDlg)
{
    ui->setupUi(this);
    QString text = tr("<p><b>Comparta sus escenas</b></p>"
                      "<p>Para compartir una escena en las redes sociales necesita una cuenta de usuario en el "
                      "servicio para compartir de su centro o de su equipo. Pida la cuenta a quien lo administra: "
                      "es quien le da de alta con un usuario y una contraseña.</p>"
                      "<p>Después, entre con ellos en la ventana de exportación y pulse \"Compartir\": la escena se "
                      "sube y su página se abre en el navegador, con un enlace y un código QR para verla en otros "
                      "equipos.</p>");
    const QUrl site = QuorvaneDotCom::instance().serviceUrl();
    // Both parts of the link are escaped because they go into rich text; the href uses the fully
    // encoded form, the visible text the readable one.
    if (site.isEmpty())
        text += QStringLiteral("<p><i>%1</i></p>").arg(QuorvaneDotCom::notConfiguredMessage().toHtmlEscaped());
    else
        text += tr("<p>Servicio para compartir: <a href=\"%1\">%2</a></p>")
                    .arg(site.toString(QUrl::FullyEncoded).toHtmlEscaped(), site.toString().toHtmlEscaped());
    // The text is set before measuring, since the height needed depends on it.
    ui->label_text->setText(text);
    // As tall as its text at the form's width, in every language.
    if (const int h = layout()->totalHeightForWidth(width()); h > height())
        resize(width(), h);
    m_showAgain = std::make_unique<quorvane::ShowAgainSetting>(QString::fromLatin1(kSettingKey), ui->checkBox_mostrar);
    connect(ui->pushButton_continuar, &QPushButton::clicked, this, &QDialog::accept);
}

shareInfoDlg::~shareInfoDlg()
{
    // The setting object is released before ui is deleted, while its checkbox still exists.
    m_showAgain.reset();
    delete ui;
}
