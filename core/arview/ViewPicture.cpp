/*
 * Saves the view as a PNG picture. writeViewPicture does the write; saveViewPicture grabs the
 * frame, starts the save dialog in a folder kept in the running program's settings, writes the
 * file, warns on failure and remembers the folder only after a successful write.
 */
#include "ViewPicture.h"

#include "PlatformPaths.h"
#include "ViewerWidget.h"
#include "Warning.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace quorvane {

bool writeViewPicture(const QImage& picture, const QString& path)
{
    if (picture.isNull())
        return false;
    // If open or save fails, commit is never reached: QSaveFile discards its temporary file and
    // leaves any existing file at the path as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
}

bool saveViewPicture(ViewerWidget& view, QWidget* parent)
{
    // The moment the user asked for, before the dialog covers anything.
    const QImage picture = view.grabFrame();
    // The running program's own preferences.
    const QByteArray program = QCoreApplication::applicationName().toUtf8();
    const std::unique_ptr<QSettings> settings = userSettings(program.constData());
    // The folder falls back in order: the stored one, the pictures location, then home, each taken
    // only if it exists.
    QString folder = settings->value(QStringLiteral("viewPictureDir")).toString();
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString suggested =
        QDir(folder).filePath(QStringLiteral("Quorvane %1.png")
                                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"))));
    // The texts name their context in each call, so the translation tools file them where they are looked up.
    QString path =
        QFileDialog::getSaveFileName(parent, QCoreApplication::translate("ViewPicture", "Guardar imagen de la vista"),
                                     suggested, QCoreApplication::translate("ViewPicture", "Imágenes PNG (*.png)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return false;
    // A case-insensitive check: "view.PNG" is kept as it is, "view" becomes "view.png".
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        path += QLatin1String(".png");
    if (!writeViewPicture(picture, path)) {
        warnUser(parent,
                 QCoreApplication::translate(
                     "ViewPicture", "No se pudo guardar la imagen en %1. Compruebe que la carpeta existe y que puede "
                                    "escribir en ella.")
                     .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // Only a written picture moves the remembered folder.
    settings->setValue(QStringLiteral("viewPictureDir"), QFileInfo(path).absolutePath());
    return true;
}

} // namespace quorvane
