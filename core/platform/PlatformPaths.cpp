#include "PlatformPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QHash>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

namespace {

// The folder itself, not what a link there points to, and ours.
bool isOwnRealFolder(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// The scratch folders are emptied by the programs: a link placed where one belongs (to the user's
// documents, say), a file, or a folder of another user must never be what gets emptied. A link or a
// file is removed (only itself); a foreign folder is moved aside.
void replaceUnsafe(const QString& base, const QString& name, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    if (isOwnRealFolder(path))
        return;
    if (info.isSymLink() || !info.isDir()) {
        QFile::remove(path);
        return;
    }
    const QString aside =
        QStringLiteral("%1.replaced-%2").arg(name).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    QDir(base).rename(name, aside);
}

} // namespace

QDir localDataDirectory(const QString& name)
{
    QString base = qEnvironmentVariable("localappdata");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString path = base + QLatin1Char('/') + name;
    replaceUnsafe(base, name, path);
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink() && QDir().mkpath(path))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (isOwnRealFolder(path))
        return QDir(path);
    // What stands there could not be replaced (a folder we may not write in): a private folder of our
    // own in the system's temporary folder serves instead, the same one for the whole run.
    static QHash<QString, QString> fallbacks;
    QString& fallback = fallbacks[name];
    if (fallback.isEmpty() || !isOwnRealFolder(fallback)) {
        QTemporaryDir made(QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral("-XXXXXX"));
        made.setAutoRemove(false);
        fallback = made.isValid() ? made.path() : QString();
    }
    return QDir(fallback.isEmpty() ? path : fallback);
}

std::unique_ptr<QSettings> machineSettings()
{
    // It holds the web account's login token: it lives in a folder only the user may enter.
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Quorvane/machine");
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return std::make_unique<QSettings>(dir + QStringLiteral("/Quorvane Author.conf"), QSettings::IniFormat);
}

std::unique_ptr<QSettings> userSettings(const char* application)
{
    return std::make_unique<QSettings>(QSettings::UserScope, QString::fromLatin1(kOrganization),
                                       QString::fromLatin1(application));
}

std::unique_ptr<QSettings> authorSettings()
{
    return userSettings(kAuthorApplication);
}

std::unique_ptr<QSettings> viewerSettings()
{
    return userSettings(kViewerApplication);
}

QString importDirectory()
{
    const auto settings = authorSettings();
    // Asked only without a setting: the default is a folder made on the way.
    if (settings->contains(QLatin1String(kImportDirKey)))
        return settings->value(QLatin1String(kImportDirKey)).toString();
    return defaultImportDirectory();
}

QString defaultImportDirectory()
{
    // The folder is named in the program's language for a new user; one that exists under the name the
    // programs always gave it is kept, with the models in it.
    const QString documents = documentsDirectory();
    QString folder = documents + QStringLiteral("/Mis modelos Quorvane");
    if (!QFileInfo(folder).isDir()) {
        QString name = QCoreApplication::translate("Quorvane", "Mis modelos Quorvane");
        name.replace(QLatin1Char('/'), QLatin1Char('-'));
        if (!name.trimmed().isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
            folder = documents + QLatin1Char('/') + name;
    }
    QDir().mkpath(folder);
    const QString canonical = QDir(folder).canonicalPath();
    return canonical.isEmpty() ? folder : canonical;
}

QString documentsDirectory()
{
    const QString profile = qEnvironmentVariable("userprofile");
    if (!profile.isEmpty())
        return profile + QStringLiteral("/Documents");
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString programDataPath(const QString& relative)
{
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + relative;
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/" QUORVANE_INSTALLED_DATA_DIR "/") + relative);
    return QFileInfo::exists(installed) ? installed : beside;
}

} // namespace quorvane
