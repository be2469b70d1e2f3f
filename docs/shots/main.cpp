// Screenshots of the real programs for the reference manuals and the README, taken on a display (a
// virtual one at build time) with the demo desk as the camera:
//   quorvane_shots author LANG OUT_DIR LIBRARY_DIR TRANSLATION_DIR
//   quorvane_shots viewer LANG OUT_DIR SCENE CLIP TRANSLATION_DIR
// Nothing of the user's is read or written: the programs' settings live in a private folder for the run.
#include "ShotKit.h"
#include "Shots.h"

#include "PlatformPaths.h"
#include "Resources.h"

#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    shots::isolateHome(home.path());

    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const bool author = args.value(0) == QLatin1String("author") && args.size() == 5;
    const bool viewer = args.value(0) == QLatin1String("viewer") && args.size() == 6;
    if (!author && !viewer) {
        std::fprintf(stderr, "usage: quorvane_shots author LANG OUT_DIR LIBRARY_DIR TRANSLATION_DIR\n"
                             "       quorvane_shots viewer LANG OUT_DIR SCENE CLIP TRANSLATION_DIR\n");
        return 2;
    }
    quorvane::initResources();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QCoreApplication::setOrganizationName(QString::fromLatin1(quorvane::kOrganization));
    QCoreApplication::setApplicationName(
        QString::fromLatin1(author ? quorvane::kAuthorApplication : quorvane::kViewerApplication));

    // A dialog nobody expected (a warning about the sample library, say) would wait for a click forever:
    // the build is not held up by it.
    QTimer::singleShot(180000, [] {
        std::fprintf(stderr, "shots: the programs did not finish within three minutes\n");
        std::_Exit(3);
    });

    shots::Run run;
    run.language = args.at(1);
    run.out = args.at(2);
    run.input = QDir(args.at(3)).absolutePath();
    run.clip = viewer ? QDir(args.at(4)).absolutePath() : QString();
    run.translations = args.last();
    run.work = home.filePath(QStringLiteral("work"));
    QDir().mkpath(run.out);
    QDir().mkpath(run.work);
    return author ? shots::authorShots(run) : shots::viewerShots(run);
}
