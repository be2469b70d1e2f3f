// Quorvane Author from a drop to the content on its marker, timed in the real window: each of five real
// imported models dropped on a marker button for the first time (the guard process reads it) and again
// on another button (its good verdict found by the content's bytes, no guard process), side by side in one
// run; and the start of the program to its window on screen.
// Model thumbnails and content render with OpenGL, so run it under xvfb-run as the tests do:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/author/bench_drop [runs]
#include "GuardedProcess.h"
#include "ImportReporter.h"
#include "LibraryScanner.h"
#include "MarkerBoard.h"
#include "ModelDragPayload.h"
#include "ModelImporter.h"
#include "Quorvane.h"
#include "Resources.h"
#include "ViewerWidget.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

const QString kModels = QStringLiteral("/usr/share/assimp/models/");

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Drops the library entry of a model file on a widget as the toolkit delivers a drop.
void drop(QWidget* target, const QString& modelFile)
{
    quorvane::LibraryEntry e;
    quorvane::openLibraryEntry(modelFile, &e);
    std::unique_ptr<QMimeData> mime(quorvane::mimeData(quorvane::dragPayload(e, QPixmap(64, 64))));
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
}

// Milliseconds from the drop until the marker's slot shows content (-1 when it never does).
double dropToContent(Quorvane& w, int marker, const QString& modelFile)
{
    QElapsedTimer t;
    t.start();
    drop(w.markerButton(marker), modelFile);
    while (w.viewWidget()->slot(marker)->fileName().isEmpty()) {
        if (t.elapsed() > 30000)
            return -1;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    quorvane::initResources();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir work;
    qputenv("localappdata", work.filePath(QStringLiteral("localappdata")).toLocal8Bit());
    qputenv("userprofile", work.filePath(QStringLiteral("profile")).toLocal8Bit());
    qputenv("HOME", work.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("home/config")).toLocal8Bit());
    std::streambuf* out = std::cout.rdbuf();
    std::ostringstream sink;
    std::cout.rdbuf(sink.rdbuf()); // the thumbnails' capture lines
    // Questions the drops ask (the labels' information) are answered at once.
    QTimer answer;
    answer.setInterval(1);
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    answer.start();

    std::vector<double> start;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        Quorvane w;
        w.resize(1180, 760);
        w.show();
        while (!w.isVisible() || !w.windowHandle() || !w.windowHandle()->isExposed())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        start.push_back(t.nsecsElapsed() / 1e6);
    }

    quorvane::SilentImportReporter quiet;
    quorvane::ModelImporter importer(&quiet);
    QStringList models;
    for (const char* f : {"Collada/duck.dae", "OBJ/spider.obj", "3DS/cube_with_diffuse_texture.3DS", "FBX/box.fbx",
                          "STL/Spider_ascii.stl"}) {
        const QString source = kModels + QString::fromLatin1(f);
        const QString target = work.filePath(QStringLiteral("library/%1.qmd").arg(QFileInfo(source).baseName()));
        QDir().mkpath(QFileInfo(target).path());
        if (importer.importFile(source, target))
            models << target;
    }
    Quorvane w;
    w.resize(1180, 760);
    w.show();
    QApplication::processEvents();
    const QString realGuard = quorvane::guardProgram();
    std::vector<double> first, second;
    int marker = 0;
    for (int r = 0; r < runs; ++r) {
        // Each run under another name of the guard: verdicts are kept per guard, so the first drop of each
        // model is the first this guard sees of it.
        const QString guard = work.filePath(QStringLiteral("guard%1").arg(r));
        QFile::link(realGuard, guard);
        qputenv("QUORVANE_RENDER", guard.toLocal8Bit());
        for (const QString& model : models) {
            if (marker + 1 >= 20)
                marker = 0;
            first.push_back(dropToContent(w, marker, model));
            second.push_back(dropToContent(w, marker + 1, model));
            marker += 2;
        }
        w.markerBoard().clearAll();
    }
    std::cout.rdbuf(out);
    std::printf("### From a drop to the content on its marker (%d models x %d runs, medians)\n\n", int(models.size()),
                runs);
    std::printf("| first drop of a model ms | the same model dropped again ms | first / again |\n|---|---|---|\n");
    std::printf("| %.0f | %.0f | %.1f |\n\n", median(first), median(second),
                median(first) / std::max(0.1, median(second)));
    std::printf("Start of the window to its first exposure (%d runs, median): %.0f ms\n", runs, median(start));
    return 0;
}
