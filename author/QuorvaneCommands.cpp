// The small commands of the main window: language, reference manual, new version.
#include "Quorvane.h"

#include "ui_Quorvane.h"

#include "OnlineHooks.h"
#include "PlatformPaths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>

// Stores the code under "language" in the settings and shows the message with the frame loop
// paused; nothing here reloads the translations, which is why each message asks for a restart.
void Quorvane::setLanguage(const QString& value, const QString& title, const QString& text)
{
    settings->setValue(QStringLiteral("language"), value);
    paused([&] { QMessageBox::warning(this, title, text, QMessageBox::Ok); });
}

void Quorvane::idiomaEspanol()
{
    setLanguage(QStringLiteral("quorvane_es"), tr("Idioma"),
                tr("Idioma cambiado a español.\nReinicie la aplicación para hacer efectivo el cambio."));
}

void Quorvane::idiomaIngles()
{
    setLanguage(QStringLiteral("quorvane_en"), tr("Language"),
                tr("Language changed to English.\nRestart the application to apply changes."));
}

void Quorvane::idiomaChino()
{
    setLanguage(QStringLiteral("quorvane_zh"), tr("Language"),
                tr("Language changed to Chinese.\nRestart the application to apply changes."));
}

void Quorvane::onManualDeReferencia()
{
    // The last two letters of the stored code pick the manual: "quorvane_es" gives "es", and with
    // no setting at all the default "quorvane_en" gives "en".
    QString code =
        settings->value(QStringLiteral("language"), QStringLiteral("quorvane_en")).toString().right(2).toLower();
    // Only Spanish and English manuals are looked for, so any other code, such as "zh" from
    // idiomaChino, falls back to the English one.
    if (code != QLatin1String("es") && code != QLatin1String("en"))
        code = QStringLiteral("en");
    // A manual that is not there is not opened: the desktop would only complain about a missing file.
    const QString manual = quorvane::programDataPath(QStringLiteral("manual_%1.pdf").arg(code));
    if (QFileInfo(manual).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
}

void Quorvane::onNuevaVersionDisponible()
{
    // Stays No unless the box returns Yes, so dismissing it any other way keeps the program open.
    QMessageBox::StandardButton answer = QMessageBox::No;
    paused([&] {
        QMessageBox box(QMessageBox::Question, tr("Nueva versión"),
                        tr("Existe una nueva versión de Quorvane Author, ¿quieres ir a la página a descargarla? "
                           "Se cerrará Quorvane Author."),
                        QMessageBox::Yes | QMessageBox::No, this);
        // With no default button, pressing Enter alone does not choose to leave.
        box.setDefaultButton(QMessageBox::NoButton);
        answer = static_cast<QMessageBox::StandardButton>(box.exec());
    });
    if (answer != QMessageBox::Yes)
        return;
    // An invalid page address is not opened, but after Yes the window still closes.
    const QUrl page = quorvane::onlineHooks().downloadPage();
    if (page.isValid())
        QDesktopServices::openUrl(page);
    // Closing goes through closeEvent, so unsaved scene changes are asked about first and Cancel
    // there keeps the window open.
    close();
}
