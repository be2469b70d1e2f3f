// What both programs do before their main window exists: look, settings identity, language,
// and the settings store they share.
#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QApplication;
class QCoreApplication;
class QTranslator;

namespace Vandrel {
class VideoCaptureOCV;
}

namespace quorvane {

struct ProgramIdentity
{
    const char* application;    // "Quorvane Author" or "Quorvane Viewer"
    const char* languagePrefix; // "quorvane_" or "quorvaneviewer_"
};

// Style, organisation, and the language value: the stored "language", or the prefix followed by
// the system locale's two letters; the value in force is written straight back.
// Returns the language value.
QString setupProgram(QApplication& app, const ProgramIdentity& id);

// The folder holding the program's own translation files: "translations" beside the executable (a build
// tree), else in the install tree's data folder.
QString programTranslationsFolder();

// One of the three translation files: where it may be, as (name without ".qm", folder) pairs tried in
// order. No candidate leaves its translator empty.
struct TranslationFile
{
    std::vector<std::pair<QString, QString>> candidates;
};

// The three translation files in the order they are installed: the toolkit's own messages ("qt_" and
// the language shown: beside the executable, else in the toolkit's translations folder), the English
// fallback, the chosen language. `folder` holds the program's files (empty: programTranslationsFolder()).
// Spanish is the source language: it takes no English fallback. A language without a file of its own is
// shown in English, and so are the toolkit's messages then.
std::vector<TranslationFile> translationFiles(const ProgramIdentity& id, const QString& language,
                                              const QString& folder = QString());

// Installs the three translators in order; the last installed is consulted first. Missing files leave a
// translator empty. The translators must outlive the program's windows.
std::vector<std::unique_ptr<QTranslator>> installTranslators(QCoreApplication& app, const ProgramIdentity& id,
                                                             const QString& language,
                                                             const QString& folder = QString());

// Opens camera `index` at 640 x 480 as both programs do; on failure warns the user ("Error" /
// "No se pudo inicializar la cámara.") and returns nothing.
std::unique_ptr<Vandrel::VideoCaptureOCV> openCameraOrWarn(int index);

} // namespace quorvane
