// quorvane archive: look into export archives and take them apart, without a window.
#include "Commands.h"

#include "ArchiveFile.h"
#include "CommandLine.h"
#include "Limits.h"
#include "SafePath.h"
#include "SaveFile.h"
#include "Scene.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// Help text handed to usageExit in runArchive. The two forms listed match the only argument counts
// runArchive dispatches: info with one path, and extract with two.
const char kUsage[] = "Usage: quorvane archive info FILE\n"
                      "       quorvane archive extract FILE DIR\n"
                      "\n"
                      "FILE is a viewer archive (.qvx2, .qvx, or without magic) or a mobile archive (.qvm2).\n"
                      "  info     print the layout, the markers with their models and labels, and the logo size\n"
                      "  extract  write the model files, the logo (logo.png) and, for viewer archives, a scene file\n"
                      "           (scene.qvs2) naming the extracted models into DIR\n";

// Reports under the "archive" command name. Every error path in this file returns its result as
// the exit code.
int fail(const QString& message)
{
    return qvtool::fail("archive", message);
}

// Only the .qvm2 suffix, in any letter case, selects the mobile reader. Every other name,
// including one without a suffix, goes to the viewer reader: "a.QVM2" is mobile, "a.qvm" is not.
bool isMobile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("qvm2"), Qt::CaseInsensitive) == 0;
}

// Names a layout for the info output. The empty string after the switch is reached only by a value
// outside the three listed enumerators.
const char* layoutName(quorvane::ArchiveLayout layout)
{
    switch (layout) {
    case quorvane::ArchiveLayout::ViewerFormat2:
        return "viewer archive, format 2";
    case quorvane::ArchiveLayout::ViewerFormat1:
        return "viewer archive, format 1";
    case quorvane::ArchiveLayout::PlainRecords:
        return "records without magic";
    }
    return "";
}

// Stricter than readViewerArchiveFile: a damaged or cut archive is refused here rather than read
// as far as it goes, so info and extract only ever act on whole contents.
bool readViewer(const QString& path, quorvane::ViewerArchiveContents* c, QString* error)
{
    // Only a .qvx suffix (any case) selects format 1. A .qvx2 name, a name without a suffix or any
    // other suffix is read as format 2.
    const bool format2 = QFileInfo(path).suffix().compare(QLatin1String("qvx"), Qt::CaseInsensitive) != 0;
    if (!qvtool::readViewerArchiveFile(path, format2, c, error))
        return false;
    // The scrambling depends on the length, so a file cut short unscrambles into a wrong version word.
    if (!c->versionOk || !c->complete) {
        *error = QStringLiteral("%1: truncated or damaged archive").arg(path);
        return false;
    }
    return true;
}

// Why the viewer would not unpack the archive's models (one line naming the file), or empty.
QString unpackProblem(const QString& path, const quorvane::ArchiveUnpackCheck& check)
{
    // Indices of the too-large models, used only in the ModelTooLarge message: markers 3 and 7
    // give "marker 3, 7".
    QStringList markers;
    for (int m : check.modelsTooLarge)
        markers << QString::number(m);
    // Each refusal returns its own line. None falls through to the empty string, which both
    // callers treat as no problem.
    switch (check.refusal) {
    case quorvane::UnpackRefusal::None:
        break;
    case quorvane::UnpackRefusal::ModelTooLarge:
        return QStringLiteral("%1: refused, the model of marker %2 would unpack more than %3")
            .arg(path, markers.join(QStringLiteral(", ")), qvtool::gibibytes(quorvane::kMaxModelUnpackedBytes));
    case quorvane::UnpackRefusal::ArchiveTooLarge:
        return QStringLiteral("%1: refused, its models would unpack %2, more than %3 an archive may")
            .arg(path, qvtool::gibibytes(check.bytes), qvtool::gibibytes(quorvane::kMaxArchiveUnpackedBytes));
    case quorvane::UnpackRefusal::NoDiskSpace:
        return QStringLiteral("%1: refused, its models would unpack %2 and the disk has not that much free space")
            .arg(path, qvtool::gibibytes(check.bytes));
    }
    return QString();
}

void printLabelsLeftOut(QTextStream& out, int leftOut)
{
    // Nothing is printed when no labels were dropped, so the line appears only when the per-marker
    // or per-scene limits cut something.
    if (leftOut > 0)
        out << "labels left out: " << leftOut << " (at most " << quorvane::kMaxLabelsPerMarker << " a marker, "
            << quorvane::kMaxLabelsPerScene << " a scene)\n";
}

void printLabels(QTextStream& out, const QList<quorvane::Label>& labels)
{
    for (const quorvane::Label& l : labels)
        out << "  label \"" << l.text << "\"\n";
}

// The mobile layout has no magic: a file whose first words are no version 1 and a record count of at most
// twenty is some other file.
bool readMobile(const QString& path, quorvane::MobileArchiveContents* c, QString* error)
{
    QByteArray bytes;
    if (!qvtool::readArchiveFile(path, &bytes, error))
        return false;
    // Whether the file counts as a mobile archive is judged from the version and declared count
    // the parse fills in. Version 1 with 20 records is accepted, while 21 records or a negative
    // count is refused.
    quorvane::parseMobileArchive(bytes, c);
    if (c->version != 1 || c->declaredCount < 0 || c->declaredCount > quorvane::kMarkerCount) {
        *error = QStringLiteral("%1: not a mobile archive").arg(path);
        return false;
    }
    return true;
}

// Prints the contents to stdout and reports problems through fail. A mobile archive that ends
// early still lists the markers read before the failure line.
int info(const QString& path)
{
    QString error;
    QTextStream out(stdout);
    if (isMobile(path)) {
        quorvane::MobileArchiveContents c;
        if (!readMobile(path, &c, &error))
            return fail(error);
        const bool complete = c.complete;
        out << "file: " << path << "\nlayout: mobile archive\nrecords: " << c.declaredCount << "\n";
        for (const quorvane::MobileMarker& m : c.markers) {
            out << "marker " << m.index << ": " << m.pack.size() << " packed entries\n";
            for (const quorvane::MobilePackEntry& e : m.pack)
                out << "  " << e.name << ": " << e.data.size() << " bytes\n";
            printLabels(out, m.record.labels);
        }
        // The markers read so far are already printed. The logo line is printed only for a
        // complete mobile archive.
        if (!complete)
            return fail(QStringLiteral("%1: the archive ends early").arg(path));
        out << "logo: " << c.logoPng.size() << " bytes\n";
        return 0;
    }
    quorvane::ViewerArchiveContents c;
    if (!readViewer(path, &c, &error))
        return fail(error);
    out << "file: " << path << "\nlayout: " << layoutName(c.layout) << "\n";
    // Walks every record slot but prints only those holding a model or a label, so empty markers
    // stay silent.
    for (int i = 0; i < quorvane::kMarkerCount; ++i) {
        const quorvane::MarkerRecord& r = c.scene.markers[size_t(i)];
        if (c.models[size_t(i)].isEmpty() && r.labels.isEmpty())
            continue;
        out << "marker " << i << ": " << (r.modelFile.isEmpty() ? QStringLiteral("(no model)") : r.modelFile) << ", "
            << c.models[size_t(i)].size() << " bytes\n";
        printLabels(out, r.labels);
    }
    if (c.hasLogo)
        out << "logo: " << c.logoPng.size() << " bytes\n";
    printLabelsLeftOut(out, c.labelsLeftOut);
    // Called with an empty folder, unlike extract, which passes DIR. The figure printed is the
    // declared unpacked size that any refusal below is about.
    const quorvane::ArchiveUnpackCheck check = quorvane::checkArchiveUnpack(c, QString());
    out << "unpacks to: " << check.bytes << " bytes (as declared)\n";
    // Flushed so the listing is written out before a possible failure line.
    out.flush();
    if (const QString problem = unpackProblem(path, check); !problem.isEmpty())
        return fail(problem);
    return 0;
}

// Writes `relative` below `dir`, never through a link found there. The written path, or empty.
QString writeInside(const QDir& dir, const QString& relative, const QByteArray& data)
{
    // An empty path from prepareSafeWrite means the name cannot be written inside dir. It is
    // passed on as empty, and the callers then report "cannot write".
    const QString path = quorvane::prepareSafeWrite(dir.absolutePath(), relative);
    if (path.isEmpty())
        return QString();
    return quorvane::saveFile(path, data) ? path : QString();
}

// A packed entry name is a path in the exporting machine's temporary folder; keep the part below it.
QString packedRelativeName(const QString& stored)
{
    // Backslashes become slashes first, so "C:\Users\x\QuorvaneTemp\a\b.png" becomes "a/b.png"
    // through the last /QuorvaneTemp/. "C:\x\b.png" keeps only "b.png", and a relative "a/b.png"
    // is kept whole.
    QString name = QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString marker = QStringLiteral("/QuorvaneTemp/");
    const int at = name.lastIndexOf(marker);
    if (at >= 0)
        name = name.mid(at + marker.size());
    else if (name.contains(QLatin1Char(':')) || name.startsWith(QLatin1Char('/')))
        name = QFileInfo(name).fileName();
    return name;
}

// Reads and checks the archive, then writes into DIR. Names that would leave DIR are collected and
// reported only after everything else is written, while any write failure stops at once.
int extract(const QString& path, const QString& dirPath)
{
    QString error;
    quorvane::MobileArchiveContents mobile;
    quorvane::ViewerArchiveContents viewer;
    // Only one of the two contents objects is filled. The suffix picks it the same way the later
    // branches do, so each branch reads the object its reader filled.
    if (isMobile(path) ? !readMobile(path, &mobile, &error) : !readViewer(path, &viewer, &error))
        return fail(error);
    // readViewer already refuses an incomplete viewer archive, but readMobile does not, so the
    // check is made here for the mobile layout.
    if (isMobile(path) && !mobile.complete)
        return fail(QStringLiteral("%1: truncated or damaged archive").arg(path));
    if (!QDir().mkpath(dirPath))
        return fail(QStringLiteral("cannot create the folder %1").arg(dirPath));
    // The absolute path is fixed once, so every target and every message is built below the same
    // folder.
    const QDir dir(QFileInfo(dirPath).absoluteFilePath());
    QTextStream out(stdout);
    QStringList skipped; // what the archive holds that would not land inside DIR
    QByteArray logo;
    if (isMobile(path)) {
        const quorvane::MobileArchiveContents& c = mobile;
        for (const quorvane::MobileMarker& m : c.markers) {
            // Each marker gets a two-digit, zero-padded folder: index 7 writes below "marker07".
            // The same entry name in two markers therefore never collides.
            const QString folder = QStringLiteral("marker%1").arg(m.index, 2, 10, QLatin1Char('0'));
            for (const quorvane::MobilePackEntry& e : m.pack) {
                const QString rel = packedRelativeName(e.name);
                if (e.name == QLatin1String("Error"))
                    continue; // a side file its import could not read: there is nothing to write
                // A name that is still absolute or climbs out after trimming is listed as skipped
                // rather than written.
                if (!quorvane::isSafeRelativePath(rel)) {
                    skipped << QStringLiteral("'%1'").arg(e.name);
                    continue;
                }
                const QString target = writeInside(dir, folder + QLatin1Char('/') + rel, e.data);
                if (target.isEmpty())
                    return fail(QStringLiteral("%1: cannot write").arg(dir.filePath(folder + QLatin1Char('/') + rel)));
                out << target << "\n";
            }
        }
        logo = c.logoPng;
    } else {
        const quorvane::ViewerArchiveContents& c = viewer;
        // What the viewer would refuse to unpack is not handed on either.
        if (const QString problem = unpackProblem(path, quorvane::checkArchiveUnpack(c, dir.absolutePath()));
            !problem.isEmpty())
            return fail(problem);
        // Labels dropped by the limits only cause a warning. The models and the scene are still
        // written.
        if (c.labelsLeftOut > 0)
            std::fprintf(stderr, "quorvane archive: warning: %d labels left out (at most %d a marker, %d a scene)\n",
                         c.labelsLeftOut, quorvane::kMaxLabelsPerMarker, quorvane::kMaxLabelsPerScene);
        // The copied scene has every model path cleared and refilled only with files written here.
        // The scene file therefore names the extracted models and nothing from the exporting
        // machine.
        quorvane::Scene scene = c.scene;
        for (int i = 0; i < quorvane::kMarkerCount; ++i) {
            quorvane::MarkerRecord& r = scene.markers[size_t(i)];
            const QString name = r.modelFile;
            r.modelFile.clear();
            if (c.models[size_t(i)].isEmpty())
                continue;
            // A stored model name is accepted only as a single file name after a leading slash.
            // "/car.qmd" writes car.qmd, while "car.qmd" and "/a/car.qmd" are skipped.
            if (!name.startsWith(QLatin1Char('/')) || !quorvane::isSafeRelativePath(name.mid(1)) ||
                name.mid(1).contains(QLatin1Char('/'))) {
                skipped << QStringLiteral("record %1 '%2'").arg(i).arg(name);
                continue;
            }
            const QString target = writeInside(dir, name.mid(1), c.models[size_t(i)]);
            if (target.isEmpty())
                return fail(QStringLiteral("%1: cannot write").arg(dir.filePath(name.mid(1))));
            // The scene records the absolute written path, so the scene file refers to the
            // extracted copy.
            r.modelFile = target;
            out << target << "\n";
        }
        // scene.qvs2 is written even when no model was written, and its markers then name no
        // model.
        const QString sceneFile = quorvane::prepareSafeWrite(dir.absolutePath(), QStringLiteral("scene.qvs2"));
        if (sceneFile.isEmpty() || !quorvane::writeSceneFile(scene, sceneFile))
            return fail(QStringLiteral("%1: cannot write").arg(sceneFile));
        out << sceneFile << "\n";
        if (c.hasLogo)
            logo = c.logoPng;
    }
    // Written last for both layouts. An empty logo, or a viewer archive without one, writes no
    // logo.png.
    if (!logo.isEmpty()) {
        const QString logoFile = writeInside(dir, QStringLiteral("logo.png"), logo);
        if (logoFile.isEmpty())
            return fail(QStringLiteral("%1: cannot write").arg(dir.filePath(QStringLiteral("logo.png"))));
        out << logoFile << "\n";
    }
    out.flush();
    // Reached only after every write succeeded, so the output lists what landed while the exit
    // code still reports the skipped names.
    if (!skipped.isEmpty())
        return fail(QStringLiteral("%1: not written, the names leave the folder: %2")
                        .arg(path, skipped.join(QStringLiteral(", "))));
    return 0;
}

} // namespace

// Dispatches on the action word and the exact argument count. Any other shape, such as "info"
// followed by two files, fails with a bad-arguments message.
int qvtool::runArchive(const QStringList& args)
{
    if (const int code = usageExit(args, kUsage); code >= 0)
        return code;
    if (args.at(0) == QLatin1String("info") && args.size() == 2)
        return info(args.at(1));
    if (args.at(0) == QLatin1String("extract") && args.size() == 3)
        return extract(args.at(1), args.at(2));
    return qvtool::fail("archive", QStringLiteral("bad arguments (try 'quorvane archive --help')"));
}
