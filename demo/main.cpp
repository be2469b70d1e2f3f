// Makes the demo material at build time, from code only:
//   quorvane_make_demo content DIR FONT.ttf       the sample library's sources (models, picture, video)
//   quorvane_make_demo scene MODEL_DIR OUT.qvs2   the sample scene over the imported model files
//   quorvane_make_demo clip OUT.avi SECONDS       the clip of the scene's markers on a desk
#include "DemoClip.h"
#include "DemoContent.h"
#include "DemoScene.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Drawing only into pictures: never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString what = args.value(0);
    bool ok = false;
    if (what == QLatin1String("content") && args.size() == 3) {
        const QString dir = args[1], font = args[2];
        ok = QDir().mkpath(dir) && demo::writeDie(dir) && demo::writeWindmill(dir) && demo::writePoster(dir, font) &&
             demo::writeClock(dir, font);
    } else if (what == QLatin1String("scene") && args.size() == 3) {
        ok = demo::writeSampleScene(args[1], args[2]);
    } else if (what == QLatin1String("clip") && args.size() == 3) {
        ok = demo::writeDemoClip(args[1], args[2].toFloat());
    } else {
        std::fprintf(stderr, "usage: quorvane_make_demo content DIR FONT | scene MODEL_DIR OUT.qvs2 | clip OUT.avi "
                             "SECONDS\n");
        return 2;
    }
    if (!ok) {
        std::fprintf(stderr, "quorvane_make_demo %s: cannot write %s\n", qPrintable(what),
                     qPrintable(args.value(args.size() - 1)));
        return 1;
    }
    return 0;
}
