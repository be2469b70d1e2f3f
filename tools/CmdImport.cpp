// quorvane import: turn content files into model files (.qmd) of a model library, without a window. Each
// file is read and converted in quorvane-render under memory and time limits, so a file that breaks a
// reader fails alone, with one line.
#include "Commands.h"

#include "GuardedProcess.h"
#include "ImportRules.h"
#include "PlatformPaths.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace qvtool {

// Imports each file in its own guarded child run and keeps going after a failed file. The exit
// code is 1 if any file was not imported, else 0.
int runImport(const QStringList& args)
{
    OptionParser p(
        "import",
        QStringLiteral(
            "Imports pictures (BMP, JPG, PNG), videos (MPG, AVI, MP4) and 3D models (OBJ, DAE, 3DS, DXF, STL, SVG,\n"
            "and FBX, glTF/GLB or any other format assimp reads, converted to FBX) into model files DIR/NAME.qmd,\n"
            "NAME being the file name up to its first dot.\n"
            "Model thumbnails are rendered off screen and need an X display (or xvfb-run); without one the\n"
            "built-in picture stands in for them. Pictures and videos need no display."));
    p.addOption({QStringLiteral("to"),
                 QStringLiteral("Model library folder (default: the author program's import folder)."),
                 QStringLiteral("DIR")});
    p.addOption({QStringLiteral("force"), QStringLiteral("Overwrite existing model files.")});
    p.addPositionalArgument(QStringLiteral("FILES"), QStringLiteral("Content files to import"),
                            QStringLiteral("FILES..."));
    if (const int code = p.parseArguments(args); code >= 0)
        return code;
    const QStringList files = p.positionalArguments();
    if (files.isEmpty()) {
        return p.fail(QStringLiteral("no files given (try --help)"), 2);
    }
    // --to takes precedence over the default import folder. The folder is created before the loop,
    // so a failure here stops before any child runs.
    const QString dir = p.isSet(QStringLiteral("to")) ? p.value(QStringLiteral("to")) : quorvane::importDirectory();
    if (!QDir().mkpath(dir)) {
        return p.fail(QStringLiteral("cannot create %1").arg(dir), 1);
    }
    // Carriage-return progress lines and erase codes are used only when stdout is a terminal, so
    // redirected output holds just the result lines.
    const bool terminal = isatty(fileno(stdout));
    const bool force = p.isSet(QStringLiteral("force"));
    const QString renderer = quorvane::guardProgram();
    int failed = 0;
    for (int i = 0; i < files.size(); ++i) {
        const QString source = files[i];
        // The target is derived from the source name below the absolute library folder.
        const QString destination = quorvane::importTarget(QDir(dir).absolutePath(), source);
        const QString counter = QStringLiteral("[%1/%2]").arg(i + 1).arg(files.size());
        if (terminal) {
            std::printf("%s importing %s ...\r", qPrintable(counter), qPrintable(source));
            std::fflush(stdout);
        }
        bool imported = false;
        // An existing target without --force is skipped, and it counts as a failed file in the
        // summary and exit code.
        if (QFileInfo::exists(destination) && !force) {
            if (terminal)
                std::printf("\033[K");
            std::fflush(stdout);
            p.fail(QStringLiteral("%1: skipped: %2 exists (--force overwrites it)").arg(source, destination));
        } else {
            // The child prints its own reason when it fails; a child that was stopped cannot.
            const quorvane::GuardedRun run = quorvane::runGuarded(
                renderer, {QStringLiteral("import"), source, destination}, {}, quorvane::ChildOutput::Forward);
            // Success needs both a clean child run and the target file on disk, so a child that
            // exits well but writes nothing still counts as failed.
            imported = run.succeeded() && QFileInfo::exists(destination);
            if (terminal)
                std::printf("\033[K");
            std::fflush(stdout);
            // Nothing is read without the guard, so no later file would fare better.
            if (run.status == quorvane::GuardedRun::Status::FailedToStart)
                return p.fail(QStringLiteral("%1: not imported: %2 cannot be started, and files are read only "
                                             "through it")
                                  .arg(source, renderer),
                              1);
            if (run.status != quorvane::GuardedRun::Status::Finished)
                p.fail(QStringLiteral("%1: not a readable model (%2)").arg(source, run.stopReason()));
        }
        if (imported) {
            std::printf("%s %s -> %s\n", qPrintable(counter), qPrintable(source), qPrintable(destination));
            std::fflush(stdout);
        } else {
            ++failed;
        }
    }
    // The summary is added only for more than one file, since a single file's own line already
    // says it failed.
    if (failed && files.size() > 1)
        p.fail(QStringLiteral("%1 of %2 files not imported").arg(failed).arg(files.size()));
    return failed ? 1 : 0;
}

} // namespace qvtool
