// Where the programs keep things on this machine: the local application data folders, the settings
// file both programs share, the user's documents, and the data that comes with the programs. QtCore
// only, so that every library can ask.
#pragma once

#include <QDir>
#include <QString>

#include <memory>

class QSettings;

namespace quorvane {

// The folder `name` (such as "QuorvaneTemp") inside the user's local application data: the folder
// the environment variable "localappdata" names, else the user's cache folder. Created on demand,
// readable by the user alone. The programs empty these folders, so whatever stands there that is not a
// real folder of this user (a symbolic link, a file, another user's folder) is replaced, never followed:
// a link or file is removed, a foreign folder moved aside. When even that fails, a private folder in the
// system's temporary folder serves for the run.
QDir localDataDirectory(const QString& name);

// The settings both programs share (camera focal length "f", the web account): one file in the
// user's configuration folder, readable by the user alone.
std::unique_ptr<QSettings> machineSettings();

// The names the programs' own settings files are kept under.
inline constexpr char kOrganization[] = "Quorvane";
inline constexpr char kAuthorApplication[] = "Quorvane Author";
inline constexpr char kViewerApplication[] = "Quorvane Viewer";

// One program's own preferences (language, folders, "show again" switches): the user's settings of
// `application`, one of the two names above.
std::unique_ptr<QSettings> userSettings(const char* application);
std::unique_ptr<QSettings> authorSettings();
std::unique_ptr<QSettings> viewerSettings();

// The folder Quorvane Author imports into and the command-line tool imports into by default: the
// author's "importDir" setting, else defaultImportDirectory().
inline constexpr char kImportDirKey[] = "importDir";
QString importDirectory();
// "Mis modelos Quorvane" in the user's documents, created, by its canonical path when it has one. Named in
// the program's language (its translation of that name) unless the Spanish-named folder already exists.
QString defaultImportDirectory();

// The user's documents folder: "Documents" inside the folder the environment variable "userprofile"
// names, else the desktop's documents folder.
QString documentsDirectory();

// A file or folder that comes with the programs, by its path relative to the data folder: beside the
// executable (a build tree), else in the install tree's "share/quorvane". When it exists in neither,
// the path beside the executable.
QString programDataPath(const QString& relative);

} // namespace quorvane
