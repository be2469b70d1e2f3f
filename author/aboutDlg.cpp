/*
 * Builds the about dialog. It shows a header with the picture, the tagline and the service link
 * when one is set; then the program version, the release and a table of the libraries with their
 * licences and uses. Its analytics check box writes straight to the analytics manager.
 */
#include "aboutDlg.h"

#include "ui_aboutDlg.h"

#include "GoogleAnalyticsManager.h"
#include "QuorvaneDotCom.h"
#include "VersionCheck.h"

#include <QPushButton>

#include <opencv2/core/version.hpp>
#include <osg/Version>

#ifndef QUORVANE_VERSION
// Builds that do not define a version show "0".
#define QUORVANE_VERSION "0"
#endif

namespace {

// name and licence are Latin-1 text shown untranslated. use is translation source text, marked
// with QT_TRANSLATE_NOOP and translated with tr() when the table is built.
struct Library
{
    const char* name;
    QString version;
    const char* licence;
    const char* use;
};

} // namespace

aboutDlg::aboutDlg(QWidget* parent) : QDialog(parent), ui(new Ui::aboutDlg)
{
    ui->setupUi(this);

    QString head = QStringLiteral("<p align=\"center\"><img src=\":/Quorvane/Resources/about_es.png\"></p>"
                                  "<p align=\"center\" style=\"color:#5a6672;\">%1</p>")
                       .arg(tr("Realidad aumentada sobre marcas impresas").toHtmlEscaped());
    // The link is added only when the service URL is not empty. The href uses the fully encoded
    // form and the visible text the readable form, both HTML-escaped.
    const QUrl site = QuorvaneDotCom::instance().serviceUrl();
    if (!site.isEmpty())
        head += QStringLiteral("<p align=\"center\"><a href=\"%1\">%2</a></p>")
                    .arg(site.toString(QUrl::FullyEncoded).toHtmlEscaped(), site.toString().toHtmlEscaped());
    ui->textBrowser->setHtml(head);

    // An empty version, as for zlib and Liberation Sans, leaves the version column blank, so only
    // the name shows.
    const QList<Library> libraries = {
        {"Qt", QString::fromLatin1(qVersion()), "GNU LGPL 3",
         QT_TRANSLATE_NOOP("aboutDlg", "ventanas, ficheros y red")},
        {"OpenSceneGraph", QString::fromLatin1(osgGetVersion()), "OpenSceneGraph Public License (GNU LGPL 2.1)",
         QT_TRANSLATE_NOOP("aboutDlg", "la vista 3D")},
        {"OpenCV", QStringLiteral(CV_VERSION), "Apache 2.0", QT_TRANSLATE_NOOP("aboutDlg", "la cámara y los vídeos")},
        {"Open Asset Import Library (assimp)", QStringLiteral("5"), "BSD 3-Clause",
         QT_TRANSLATE_NOOP("aboutDlg", "la importación de modelos 3D")},
        {"lib3ds", QStringLiteral("1.3"), "GNU LGPL 2.1",
         QT_TRANSLATE_NOOP("aboutDlg", "las texturas de los modelos 3DS")},
        {"zlib", QString(), "zlib", QT_TRANSLATE_NOOP("aboutDlg", "la compresión de modelos y escenas")},
        {"Liberation Sans", QString(), "SIL Open Font License 1.1",
         QT_TRANSLATE_NOOP("aboutDlg", "el texto de las etiquetas")},
    };
    QString rows;
    for (const Library& l : libraries)
        rows += QStringLiteral("<tr><td><b>%1</b> %2</td><td>%3</td><td>%4</td></tr>")
                    .arg(QString::fromLatin1(l.name), l.version.toHtmlEscaped(), QString::fromLatin1(l.licence),
                         tr(l.use).toHtmlEscaped());
    // %1 is filled with the build's version string and %2 with the release constant, each by its
    // own arg() call.
    ui->textBrowser_2->setHtml(
        tr("<h3>Quorvane Author %1</h3>"
           "<p>Número de versión %2.</p>"
           "<p>Ponga modelos 3D, imágenes y vídeos sobre marcas impresas y véalos sobre la cámara. Exporte la "
           "escena para Quorvane Viewer o para visores móviles, y compártala con su servicio para compartir.</p>"
           "<p>Quorvane Author se apoya en estas bibliotecas, cada una con su licencia:</p>")
            .arg(QStringLiteral(QUORVANE_VERSION))
            .arg(VersionCheck::kOwnRelease) +
        QStringLiteral("<table cellspacing=\"4\">%1</table>").arg(rows) +
        tr("<p>Las estadísticas de uso solo se envían al recolector que se haya configurado, y nunca si usted las "
           "desactiva aquí.</p>"));

    GoogleAnalyticsManager& analytics = GoogleAnalyticsManager::instance();
    ui->checkBox_analytics->setChecked(analytics.isEnabled());
    // Without a collector, the box shows the current setting but cannot be changed.
    if (!analytics.isConfigured()) {
        // Nothing is sent without a collector: there is nothing to switch.
        ui->checkBox_analytics->setEnabled(false);
        ui->checkBox_analytics->setToolTip(
            tr("No hay ningún recolector de estadísticas configurado: no se envía nada."));
    }
    // Each toggle is stored at once, not when the dialog closes.
    connect(ui->checkBox_analytics, &QCheckBox::toggled, this,
            [](bool on) { GoogleAnalyticsManager::instance().setEnabled(on); });
    connect(ui->pushButton_cerrar, &QPushButton::clicked, this, &QDialog::accept);
}

aboutDlg::~aboutDlg()
{
    // The form is allocated in the constructor and owned only by this dialog.
    delete ui;
}
