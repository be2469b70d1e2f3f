// What the screenshot taker needs around the real windows: a private home for the programs' settings,
// the language of the run, a desk photographed with markers on it for the file camera, waiting for the
// view, and grabbing windows, parts of them and the dialogs they open.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace shots {

// Points every folder the programs write to (settings, caches, documents, local data) into `root`.
void isolateHome(const QString& root);

// Writes "language" for the program as the language actions do and loads its translations (the program's
// "<prefix>LANG.qm" from `translationDir`, with the English fallback, and the toolkit's own), as the
// program's entry does. Missing files leave the texts in Spanish, the source language.
void useLanguage(const char* application, const char* prefix, const QString& language, const QString& translationDir);

// A camera picture of the demo desk with these of its markers on it.
bool writeDesk(const QString& file, const std::vector<int>& markers);

// Runs the event loop until `done` holds or `ms` pass; true when it held.
bool waitFor(const std::function<bool()>& done, int ms);
void settle(int ms);

// What the display shows of a window or of a widget inside it (OpenGL views included).
QImage grabScreen(QWidget* widget);

// Runs `open`, which opens a modal dialog, grabs the dialog once it is drawn, then closes it. Null when no
// dialog came.
QImage grabModal(const std::function<void()>& open);

// Saves a shot as OUT_DIR/NAME.png, and says so; false (and a line on standard error) when it fails.
bool save(const QImage& shot, const QString& outDir, const QString& name);

} // namespace shots
