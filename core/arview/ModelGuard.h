// Model files and videos come from other people and are read by third-party readers (OpenSceneGraph's
// plug-ins, assimp, FFmpeg) that can crash, hang or allocate without bound on a hostile file. Before the
// view reads one, the same readers try it in the guard (quorvane-render) under memory and time limits; a
// file that takes that process down, or that no reader takes, is not loaded, and neither is any when the
// guard cannot be started. Verdicts are kept per file (path, size and time) for the run, and good ones
// also across runs, by a SHA-256 of the bytes the guard read (the content file, the side files unpacked
// beside it, and the guard's own identity) in the folder "QuorvaneGuard" of the user's local data: a
// model dropped again, or opened again in a scene, is not read in a guard process again, while an edited
// file or another guard is.
#pragma once

#include <QString>
#include <QStringList>

namespace quorvane {

class ModelGuard
{
public:
    enum class Verdict {
        Safe,         // it read cleanly in the guard
        Unsafe,       // no reader takes it, or reading it broke a limit or the guard itself
        GuardMissing, // the guard cannot be started here: nothing is read without it
    };

    static Verdict verdict(const QString& modelFile);
    static bool isSafeToLoad(const QString& modelFile) { return verdict(modelFile) == Verdict::Safe; }
    // Checks many models with one guard process (a scene's models before they are loaded).
    static void checkAll(const QStringList& modelFiles);
    // Why the last verdict on the file refused it, translated (empty when it did not).
    static QString refusalReason(const QString& modelFile);
};

} // namespace quorvane
