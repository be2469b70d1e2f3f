// quorvane scene: print a scene file and export it as an archive, headless (for batch work).
#include "Commands.h"

#include "Archive.h"
#include "FileRead.h"
#include "Limits.h"
#include "Messages.h"
#include "Model.h"
#include "Scene.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// Passed to usageExit in runScene, and the only text that gives users the argument shapes of the
// two subcommands.
const char kUsage[] =
    "Usage: quorvane scene info FILE.qvs2\n"
    "       quorvane scene export FILE.qvs2 (--viewer OUT.qvx2 | --mobile OUT.qvm2) [--logo PICTURE | --no-logo]\n"
    "\n"
    "  info    print the model file, transform and labels of every marker in use\n"
    "  export  write the viewer archive or the mobile archive of the scene with its model files;\n"
    "          the logo is PICTURE fitted into 256 x 256, none with --no-logo, else the built-in logo\n";

// Puts "scene" in front of every error of this command through qvtool::fail and returns its exit
// code, so callers can return the result directly.
int fail(const QString& message)
{
    return qvtool::fail("scene", message);
}

// Succeeds only when path is a regular file, readSceneFile reports Ok, and all kMarkerCount marker
// records were read whole. Otherwise error gets one line naming the path. labelsLeftOut goes
// straight to readSceneFile: info asks for it and exportScene does not.
bool readScene(const QString& path, quorvane::Scene* scene, QString* error, int* labelsLeftOut = nullptr)
{
    // The file-type check comes before parsing, so a folder or other non-regular path gets the
    // regularFileProblem text instead of a parse message.
    if (const QString problem = quorvane::regularFileProblem(path); !problem.isEmpty()) {
        *error = QStringLiteral("%1: %2").arg(path, problem);
        return false;
    }
    // readSceneFile counts in whole the marker records it parsed completely. An Ok status alone
    // does not mean the scene is complete.
    int whole = 0;
    switch (quorvane::readSceneFile(path, scene, &whole, labelsLeftOut)) {
    case quorvane::SceneReadStatus::Ok:
        // Example: a file cut off after 3 records reads Ok with whole 3 and is reported as
        // "truncated scene file (3 of kMarkerCount markers whole)".
        if (whole == quorvane::kMarkerCount)
            return true;
        // A file that is not a scene (empty, text, anything else) parses as no whole record at all.
        *error = whole == 0 ? QStringLiteral("%1: not a scene file").arg(path)
                            : QStringLiteral("%1: truncated scene file (%2 of %3 markers whole)")
                                  .arg(path)
                                  .arg(whole)
                                  .arg(quorvane::kMarkerCount);
        // Leaves error set and falls through to the final return false, like the other failing
        // statuses.
        break;
    case quorvane::SceneReadStatus::CannotOpen:
        *error = QStringLiteral("%1: cannot open the file").arg(path);
        break;
    case quorvane::SceneReadStatus::UnsupportedVersion:
        *error = QStringLiteral("%1: not a scene file (no format version 1 at its start)").arg(path);
        break;
    }
    return false;
}

// Joins the first n values of v with single spaces, each at 7 significant digits. A lone float
// such as scale or a label's distance is passed by address with n 1.
QString floats(const float* v, int n)
{
    QStringList parts;
    for (int i = 0; i < n; ++i)
        parts << QString::number(double(v[i]), 'g', 7);
    return parts.join(QLatin1Char(' '));
}

int info(const QString& path)
{
    quorvane::Scene scene;
    QString error;
    int leftOut = 0;
    if (!readScene(path, &scene, &error, &leftOut))
        return fail(error);
    QTextStream out(stdout);
    out << "file: " << path << "\n";
    // Counts markers that have a model file or at least one label. A marker with neither is
    // skipped entirely and does not count as in use.
    int used = 0;
    for (int i = 0; i < quorvane::kMarkerCount; ++i) {
        const quorvane::MarkerRecord& r = scene.markers[size_t(i)];
        if (r.modelFile.isEmpty() && r.labels.isEmpty())
            continue;
        ++used;
        out << "marker " << i << ": " << (r.modelFile.isEmpty() ? QStringLiteral("(no model)") : r.modelFile)
            << (r.modelFile.isEmpty() || QFileInfo::exists(r.modelFile) ? "" : " (missing)") << "\n";
        out << "  rotation " << floats(r.rotation.data(), 3) << "  translation " << floats(r.translation.data(), 3)
            << "  scale " << floats(&r.scale, 1) << "\n";
        for (const quorvane::Label& l : r.labels)
            out << "  label \"" << l.text << "\" at " << floats(l.anchor.data(), 3) << ", distance "
                << floats(&l.distance, 1) << ", angle " << floats(&l.angle, 1) << ", size "
                << floats(&l.characterSize, 1) << "\n";
    }
    out << used << " of " << quorvane::kMarkerCount << " markers in use\n";
    // leftOut is the number of labels the reader dropped for going over the per-marker or
    // per-scene limits, so they are absent from the list above.
    if (leftOut > 0)
        out << "labels left out: " << leftOut << " (at most " << quorvane::kMaxLabelsPerMarker << " a marker, "
            << quorvane::kMaxLabelsPerScene << " a scene)\n";
    return 0;
}

// args[0] is "export" and args[1] the scene file; options start at index 2. Steps in order: check
// options, read the scene, refuse to overwrite an input, warn about unusable models, refuse
// unsuitable mobile models, build the data, write the archive.
int exportScene(const QStringList& args)
{
    QString viewerOut, mobileOut, logo;
    bool noLogo = false;
    const QString source = args.value(1);
    // A value option in last place has no value and ends as "unexpected argument". Repeating an
    // option keeps its last value.
    for (int i = 2; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--viewer") && i + 1 < args.size())
            viewerOut = args.at(++i);
        else if (a == QLatin1String("--mobile") && i + 1 < args.size())
            mobileOut = args.at(++i);
        else if (a == QLatin1String("--logo") && i + 1 < args.size())
            logo = args.at(++i);
        else if (a == QLatin1String("--no-logo"))
            noLogo = true;
        else
            return fail(QStringLiteral("unexpected argument '%1' (try 'quorvane scene --help')").arg(a));
    }
    // The equality is true when both or neither of --viewer and --mobile are set, so exactly one
    // output is required.
    if (source.isEmpty() || viewerOut.isEmpty() == mobileOut.isEmpty())
        return fail(QStringLiteral("give a scene file and exactly one of --viewer OUT.qvx2 or --mobile OUT.qvm2"));
    if (noLogo && !logo.isEmpty())
        return fail(QStringLiteral("--logo and --no-logo exclude each other"));
    // A given logo is checked before the scene is read, so a bad picture fails before any other
    // input is read.
    if (!logo.isEmpty()) {
        if (const QString problem = quorvane::logoFileProblem(logo); !problem.isEmpty())
            return fail(QStringLiteral("%1: %2").arg(logo, problem));
    }

    quorvane::Scene scene;
    QString error;
    if (!readScene(source, &scene, &error))
        return fail(error);
    // The archive must not replace the scene or a model file it is made from.
    const QString target = QFileInfo(viewerOut.isEmpty() ? mobileOut : viewerOut).canonicalFilePath();
    // canonicalFilePath is empty when the output does not exist yet; nothing can be replaced then,
    // and the comparison is skipped.
    if (!target.isEmpty()) {
        QStringList inputs{source};
        // Markers without a model add empty strings, which the comparison loop skips.
        for (const auto& r : scene.markers)
            inputs << r.modelFile;
        for (const QString& input : inputs) {
            if (!input.isEmpty() && QFileInfo(input).canonicalFilePath() == target)
                return fail(
                    QStringLiteral("%1: the archive would replace %2, which it is made from").arg(target, input));
        }
    }
    // Missing or non-model files only cause warnings on stderr. The export goes on, and the
    // warning says those markers are exported without content.
    for (int i = 0; i < quorvane::kMarkerCount; ++i) {
        const QString& model = scene.markers[size_t(i)].modelFile;
        if (model.isEmpty())
            continue;
        if (!QFileInfo(model).isFile())
            std::fprintf(stderr, "quorvane scene: warning: marker %d: %s not found, exported without content\n", i,
                         qPrintable(model));
        else if (quorvane::inspectModelFile(model).status != quorvane::ModelFileInfo::Status::Ok)
            std::fprintf(stderr, "quorvane scene: warning: marker %d: %s is no model file, exported without content\n",
                         i, qPrintable(model));
    }

    const quorvane::ExportTarget kind =
        viewerOut.isEmpty() ? quorvane::ExportTarget::Mobile : quorvane::ExportTarget::Viewer;
    if (kind == quorvane::ExportTarget::Mobile) {
        // Only the mobile archive has this rule. Every model that modelsUnsuitableForMobile
        // returns is named in one message, and the whole export fails.
        if (const QStringList refused = quorvane::modelsUnsuitableForMobile(scene); !refused.isEmpty())
            return fail(QStringLiteral("the mobile viewer takes only OBJ models; not valid: %1")
                            .arg(refused.join(QLatin1String(", "))));
    }
    QByteArray data;
    if (!quorvane::buildExportSceneData(kind, scene, &data, quorvane::TempCleanup::Keep))
        return fail(QStringLiteral("cannot build the scene data (a model file cannot be read or is too large)"));

    const QString out = viewerOut.isEmpty() ? mobileOut : viewerOut;
    // exportLogoChoice turns the --no-logo flag and the picture path into the archive's logo. The
    // usage text says the built-in logo is used when neither is given.
    const bool written = quorvane::writeExportArchive(kind, out, data, quorvane::exportLogoChoice(noLogo, logo));
    if (!written)
        return fail(QStringLiteral("%1: cannot write the archive").arg(out));
    QTextStream(stdout) << "wrote " << out << "\n";
    return 0;
}

} // namespace

// A non-negative code from usageExit ends the command with that code; otherwise args[0] chooses
// the subcommand.
int qvtool::runScene(const QStringList& args)
{
    if (const int code = usageExit(args, kUsage); code >= 0)
        return code;
    // info takes exactly the file, so "info" with more arguments is a usage error. export gets all
    // arguments because exportScene reads options from index 2.
    if (args.at(0) == QLatin1String("info") && args.size() == 2)
        return info(args.at(1));
    if (args.at(0) == QLatin1String("export") && args.size() >= 2)
        return exportScene(args);
    return qvtool::fail("scene", QStringLiteral("bad arguments (try 'quorvane scene --help')"));
}
