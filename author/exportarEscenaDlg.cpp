/*
 * Builds one dialog for both export targets: the protected constructor takes the target and the
 * two public constructors pick Viewer or Mobile, so window title, save title, filter and suffix
 * all come from the ExportKind. The constructor fills the credentials box, the recovery link and
 * the logo controls from QuorvaneDotCom and the stored ExportSettings, and the destructor writes
 * the session state and logo choice back. Save writes the archive through exportTo and accepts the
 * dialog. Compartir needs a configured service and an active session, uploads through shareScene
 * with an UploadDisplay and opens the scene's page. The connection label is refreshed on show, on
 * activation and after each login or share.
 */
#include "exportarEscenaDlg.h"

#include "SceneSharing.h"

#include "ui_exportarEscenaDlg.h"

#include "ExportSettings.h"
#include "Messages.h"
#include "OverrideCursor.h"
#include "PlatformPaths.h"
#include "QuorvaneDotCom.h"
#include "UploadDisplay.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace {

// Qt resource path of the logo shown until a stored or chosen file replaces it.
const char kDefaultLogo[] = ":/Quorvane/logotex.png";

} // namespace

exportarEscenaDlg::exportarEscenaDlg(const QByteArray& sceneData, QWidget* mainWindow)
    : exportarEscenaDlg(quorvane::ExportTarget::Viewer, sceneData, mainWindow)
{}

exportarEscenaMovilDlg::exportarEscenaMovilDlg(const QByteArray& sceneData, QWidget* mainWindow)
    : exportarEscenaDlg(quorvane::ExportTarget::Mobile, sceneData, mainWindow)
{}

exportarEscenaDlg::exportarEscenaDlg(quorvane::ExportTarget target, const QByteArray& sceneData, QWidget* mainWindow)
    : QDialog(mainWindow), ui(new Ui::exportarEscenaDlg), m_kind(quorvane::exportKind(target)), m_sceneData(sceneData)
{
    // The wait cursor covers the whole constructor, including reading settings and the service
    // state, and ends when wait goes out of scope.
    const quorvane::OverrideCursor wait(Qt::WaitCursor);
    ui->setupUi(this);
    setWindowTitle(tr(m_kind.windowTitle));
    ui->imageWidget_logo->setFilename(QString::fromLatin1(kDefaultLogo));

    QuorvaneDotCom& dotcom = QuorvaneDotCom::instance();
    const QString site = siteName();
    // With no service address the title carries no site name, for example " Credenciales " instead
    // of " Credenciales host:8080 ".
    ui->groupBox_credentials->setTitle(site.isEmpty() ? tr(" Credenciales ") : tr(" Credenciales %1 ").arg(site));
    const QUrl recovery = dotcom.passwordRecoveryUrl();
    // Both the URL and the translated text are escaped because they go into a rich-text label; a
    // click reaches lanzarLink through linkActivated.
    if (recovery.isValid() && !recovery.isEmpty())
        ui->label_4->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(recovery.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                      tr("Recuperar contraseña").toHtmlEscaped()));
    else
        ui->label_4->hide(); // no service: there is no page to recover a password on

    const quorvane::ExportSettings stored = quorvane::ExportSettings::read();
    ui->lineEdit_user->setText(dotcom.user());
    // An empty scene file gives an empty title, so the name starts as the translated "Escena"
    // until setSceneFile is called again.
    setSceneFile(QString());
    ui->checkBox_blankLogo->setChecked(stored.noLogo);
    // A stored logo path is used only if it still names an existing file; otherwise the controls
    // keep the default logo.
    if (!stored.logoFile.isEmpty() && QFileInfo(stored.logoFile).isFile()) {
        ui->lineEdit_logoFile->setText(stored.logoFile);
        ui->imageWidget_logo->setFilename(stored.logoFile);
    }
    showConnectionState();
    ui->checkBox_blankLogo->setEnabled(true);
    // The logo controls follow the stored no-logo flag here, and toggled is connected only further
    // down, so the setChecked call above does not reach noLogoToggled.
    setLogoControlsEnabled(!stored.noLogo);

    connect(ui->pushButton_connect, &QPushButton::clicked, this, &exportarEscenaDlg::conectar);
    connect(ui->pushButton_findLogoFile, &QPushButton::clicked, this, &exportarEscenaDlg::buscarLogo);
    connect(ui->pushButton, &QPushButton::clicked, this, &exportarEscenaDlg::exportar);
    connect(ui->pushButton_compartir, &QPushButton::clicked, this, &exportarEscenaDlg::compartir);
    connect(ui->checkBox_blankLogo, &QCheckBox::toggled, this, &exportarEscenaDlg::noLogoToggled);
    connect(ui->label_4, &QLabel::linkActivated, this, &exportarEscenaDlg::lanzarLink);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &QDialog::reject);
}

exportarEscenaDlg::~exportarEscenaDlg()
{
    // A fresh ExportSettings is filled from the controls rather than reusing the one read at
    // construction, so what the user left is stored; this also runs when the dialog was cancelled.
    quorvane::ExportSettings s;
    s.lastSessionActive = sessionActive();
    s.noLogo = ui->checkBox_blankLogo->isChecked();
    s.logoFile = ui->lineEdit_logoFile->text();
    s.write();
    delete ui;
}

bool exportarEscenaDlg::sessionActive() const
{
    return quorvane::serviceSessionActive();
}

bool exportarEscenaDlg::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        showConnectionState();
    return QDialog::event(e);
}

void exportarEscenaDlg::setSceneFile(const QString& sceneFile)
{
    const QString title = quorvane::shareTitleOf(sceneFile);
    ui->lineEdit_sceneName->setText(title.isEmpty() ? tr("Escena") : title);
}

QString exportarEscenaDlg::sharedName() const
{
    return quorvane::sharedFileName(ui->lineEdit_sceneName->text(), m_kind, tr("Escena"));
}

QString exportarEscenaDlg::siteName() const
{
    const QUrl url = QuorvaneDotCom::instance().serviceUrl();
    if (url.isEmpty())
        return QString();
    // The port shows only when the URL sets one: a URL with port 8080 gives "host:8080", one
    // without (port() is -1) gives just "host".
    return url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
}

QString exportarEscenaDlg::supportLine() const
{
    // Appended after the write and upload failures in compartir, so those messages name the
    // service.
    return tr("Si el problema continúa, consulte a quien administra el servicio para compartir (%1).").arg(siteName());
}

void exportarEscenaDlg::warn(const QString& text)
{
    QMessageBox::warning(this, tr("Error"), text, QMessageBox::Ok);
}

void exportarEscenaDlg::showConnectionState()
{
    // Green with the user name when the session is active, red otherwise.
    if (sessionActive()) {
        ui->label_user_connected->setText(tr("%1 está online.").arg(QuorvaneDotCom::instance().user()));
        ui->label_user_connected->setStyleSheet(QStringLiteral("color: rgb(0, 127, 0);"));
    } else {
        ui->label_user_connected->setText(tr("Ningún usuario conectado."));
        ui->label_user_connected->setStyleSheet(QStringLiteral("color: rgb(127, 0, 0);"));
    }
}

void exportarEscenaDlg::setLogoControlsEnabled(bool enabled)
{
    ui->label_tituloLogo->setEnabled(enabled);
    ui->imageWidget_logo->setEnabled(enabled);
    ui->lineEdit_logoFile->setEnabled(enabled);
    ui->pushButton_findLogoFile->setEnabled(enabled);
}

quorvane::LogoChoice exportarEscenaDlg::logoChoice() const
{
    // Read afresh from the controls on each call, so an export or share takes the logo as the
    // controls stand at that moment.
    return quorvane::exportLogoChoice(ui->checkBox_blankLogo->isChecked(), ui->lineEdit_logoFile->text());
}

void exportarEscenaDlg::conectar()
{
    // busy receives the service's text, which the Busy case shows as it is.
    quorvane::LoginOutcome outcome = quorvane::LoginOutcome::NotConfigured;
    QString busy;
    {
        const quorvane::OverrideCursor wait(Qt::WaitCursor);
        // The login waits in a local event loop: nothing in the dialog may start a second request.
        setEnabled(false);
        outcome = quorvane::logInToService(ui->lineEdit_user->text(), ui->lineEdit_password->text(), &busy);
        // The dialog is enabled again before the cursor is restored, whatever the outcome.
        setEnabled(true);
    }
    // The label is refreshed before any warning, so the message box opens over the current login
    // state.
    showConnectionState();
    switch (outcome) {
    case quorvane::LoginOutcome::NotConfigured:
        warn(QuorvaneDotCom::notConfiguredMessage());
        return;
    case quorvane::LoginOutcome::WrongCredentials:
        warn(tr("Usuario o contraseña no válidos\n"));
        break;
    case quorvane::LoginOutcome::Busy:
        warn(busy);
        break;
    case quorvane::LoginOutcome::NoAnswer:
        warn(tr("No se obtuvo respuesta del servicio de autenticación.\nAsegurese de tener conexión a internet e "
                "inténtelo de nuevo\n"));
        break;
    // Nothing to report: the label refreshed above already shows the user online.
    case quorvane::LoginOutcome::LoggedIn:
        break;
    }
}

void exportarEscenaDlg::buscarLogo()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Seleccionar fichero"), QString(),
                                                      tr("Imágenes (*.bmp *.jpg *.jpeg *.png)"));
    // A cancelled file dialog gives an empty name and changes nothing.
    if (!file.isEmpty())
        useLogoFile(file);
}

bool exportarEscenaDlg::useLogoFile(const QString& file)
{
    // A path that is not an existing file returns false without a warning, unlike an unreadable
    // picture.
    if (!QFileInfo(file).isFile())
        return false;
    // A file that is no readable picture would give the scene an empty logo: it is refused now.
    if (!quorvane::logoFileProblem(file).isEmpty()) {
        warn(tr("No se puede usar como logo el fichero %1: no es una imagen que se pueda leer.").arg(file));
        return false;
    }
    ui->lineEdit_logoFile->setText(file);
    // The choice is stored at once, in addition to the destructor's write.
    quorvane::ExportSettings::storeChosenLogo(file);
    ui->imageWidget_logo->setFilename(file);
    return true;
}

void exportarEscenaDlg::noLogoToggled(bool on)
{
    setLogoControlsEnabled(!on);
}

void exportarEscenaDlg::lanzarLink(const QString& link)
{
    QDesktopServices::openUrl(QUrl(link));
}

void exportarEscenaDlg::exportar()
{
    // The file dialog starts in the current working directory; its title and filter come from the
    // ExportKind.
    QFileDialog dialog(this, tr(m_kind.saveTitle), QStringLiteral("./"), tr(m_kind.saveFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without the suffix gets it, so the viewer recognises the file.
    dialog.setDefaultSuffix(QString::fromLatin1(m_kind.suffix));
    // Cancel, or no selection, leaves the dialog open with nothing written.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    exportTo(dialog.selectedFiles().constFirst());
}

bool exportarEscenaDlg::exportTo(const QString& path)
{
    bool written = false;
    {
        const quorvane::OverrideCursor wait(Qt::WaitCursor);
        // logoChoice is read at write time, so a logo change made after picking the file still
        // counts.
        written = quorvane::writeExportArchive(m_kind.target, path, m_sceneData, logoChoice());
    }
    if (!written) {
        // The dialog stays open, so the user can choose another place.
        warn(QApplication::translate("Quorvane", quorvane::messages::kCannotOpenForWriting).arg(path));
        return false;
    }
    // Only a written archive closes the dialog as Accepted.
    accept();
    return true;
}

void exportarEscenaDlg::compartir()
{
    // Checks run in order: a configured service, then an active session, and only then the upload.
    if (!QuorvaneDotCom::instance().isConfigured()) {
        warn(QuorvaneDotCom::notConfiguredMessage());
        return;
    }
    // Refreshed before testing, so the label matches the session state the check sees.
    showConnectionState();
    if (!sessionActive()) {
        warn(tr("Para compartir la escena introduzca el usuario y la contraseña de su cuenta en %1 y pulse "
                "\"Conectar\".")
                 .arg(siteName()));
        return;
    }
    using Status = quorvane::ShareOutcome::Status;
    // The display is parented to this dialog and is handed to shareScene, which reports to it
    // while the upload runs.
    quorvane::UploadDisplay display(this);
    quorvane::ShareOutcome outcome;
    {
        // The busy cursor keeps the display's "Cancelar" clickable.
        const quorvane::OverrideCursor busy(Qt::BusyCursor);
        outcome = quorvane::shareScene(m_kind, m_sceneData, logoChoice(), sharedName(), &display);
    }
    // The temporary file is kept whatever the status, so lastShareFile reports it even after a
    // failure.
    m_shareFile = outcome.shareFile;
    showConnectionState();
    // The refusal names the limit in whole megabytes.
    static_assert(quorvane::kMaxShareBytes == 50 * quorvane::kBytesPerMegabyte, "the message says 50 MB");
    // Every status except Refused returns inside the switch; Refused drops to the generic upload
    // error below.
    switch (outcome.status) {
    case Status::NotConfigured:
        warn(QuorvaneDotCom::notConfiguredMessage());
        return;
    case Status::CannotWrite:
        warn(tr("Ocurrió un error tratando de guardar la escena antes de compartirla.\nInténtelo de nuevo.") +
             QLatin1Char('\n') + supportLine());
        return;
    case Status::TooLarge:
        warn(tr("Ha excedido el tamaño máximo de escena (max 50 MB).\n\nLa escena ocupa %1 MB.\n\nReduzca el tamaño "
                "de la escena y vuelva a intentarlo.")
                 .arg(quorvane::wholeMegabytes(outcome.size)));
        return;
    case Status::Shared:
        // On success the scene's page opens in the system browser and the dialog closes as
        // Accepted.
        QDesktopServices::openUrl(outcome.page);
        accept();
        return;
    case Status::Cancelled:
        return; // the user stopped it: nothing to report
    case Status::SessionEnded:
        // The service's words say to connect again; the dialog now shows nobody connected.
        warn(outcome.message);
        return;
    case Status::Busy:
        warn(outcome.message);
        return;
    case Status::Refused:
        break;
    }
    // An empty server message is replaced, so the text after the tab is never blank.
    const QString message = outcome.message.isEmpty() ? tr("No se obtuvo respuesta del servidor.") : outcome.message;
    warn(tr("Ocurrió un error tratando de subir la escena.\nEl servidor devolvió el siguiente "
            "error:\n\n\t%1\n\nInténtelo de nuevo.")
             .arg(message) +
         QLatin1Char('\n') + supportLine());
}
