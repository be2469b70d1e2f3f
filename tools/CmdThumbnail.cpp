// quorvane thumbnail: the 256 x 256 picture of a model, rendered off screen as an import does. The model
// is read and drawn in quorvane-render under limits.
#include "Commands.h"

#include "FileRead.h"

#include "GuardedProcess.h"

#include <QFileInfo>

namespace qvtool {

// Each step that stops early returns the exit code it is given: 0 after --help, 2 for wrong
// arguments, 1 for a file that cannot be used.
int runThumbnail(const QStringList& args)
{
    OptionParser p(
        "thumbnail",
        QStringLiteral("Renders a model file (any format the scene library reads) into a 256 x 256 picture on pure "
                       "green.\nNeeds an X display or a virtual one (xvfb-run)."));
    p.addPositionalArgument(QStringLiteral("MODEL"), QStringLiteral("Model file"));
    p.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("Picture to write (PNG, JPEG, BMP)"));
    if (const int code = p.parseArguments(args); code >= 0)
        return code;
    const QStringList pos = p.positionalArguments();
    if (pos.size() != 2)
        return p.fail(QStringLiteral("expected MODEL OUT.png"), 2);
    // Checked here so a missing or unusable path gets its own message instead of showing up as a
    // failed render in the child.
    if (const QString problem = quorvane::regularFileProblem(pos[0]); !problem.isEmpty())
        return p.fail(QStringLiteral("%1: %2").arg(pos[0], problem), 1);
    const quorvane::GuardedRun run =
        quorvane::runGuarded(quorvane::companionProgram(QStringLiteral("quorvane-render")),
                             {QStringLiteral("thumbnail"), pos[0], pos[1]}, {}, quorvane::ChildOutput::Forward);
    // A child that finishes on its own passes its exit code through, having printed its own
    // messages. Any other stop is reported here with stopReason().
    if (run.status == quorvane::GuardedRun::Status::Finished)
        return run.exitCode;
    return p.fail(QStringLiteral("%1: not a readable model (%2)").arg(pos[0], run.stopReason()), 1);
}

} // namespace qvtool
