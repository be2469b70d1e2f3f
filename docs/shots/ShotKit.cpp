/*
 * Supplies what the screenshot runs need around the real windows: environment folders under one
 * root, installed translators, a synthetic desk picture, event-loop waits and screen grabs.
 * waitFor drives the event loop and settle is waitFor with a condition that never holds. grabModal
 * builds on both and on grabScreen, catching a dialog from inside the dialog's own event loop.
 * save turns any null or unsaved grab into a reported failure.
 */
#include "ShotKit.h"

#include "DemoClip.h"
#include "PlatformPaths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <opencv2/imgcodecs.hpp>

#include <cstdio>

namespace shots {

void isolateHome(const QString& root)
{
    // Each pair names an environment variable and its folder under `root`; the folder is made
    // owner-only and the variable is pointed at it.
    const std::pair<const char*, const char*> folders[] = {{"HOME", "home"},
                                                           {"XDG_RUNTIME_DIR", "runtime"},
                                                           {"XDG_CONFIG_HOME", "config"},
                                                           {"XDG_CACHE_HOME", "cache"},
                                                           {"XDG_DATA_HOME", "data"},
                                                           {"localappdata", "localappdata"},
                                                           {"userprofile", "profile"}};
    for (const auto& [variable, folder] : folders) {
        const QString path = QDir(root).filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, path.toLocal8Bit());
    }
}

void useLanguage(const char* application, const char* prefix, const QString& language, const QString& translationDir)
{
    // Stored as prefix plus language, so prefix "quorvane_" with "en" writes "quorvane_en".
    quorvane::userSettings(application)->setValue(QStringLiteral("language"), QString::fromLatin1(prefix) + language);
    // Translators installed later are searched first, so the chosen language overrides the English
    // fallback, which overrides the Spanish source texts.
    const std::pair<QString, QString> files[] = {
        {QStringLiteral("qt_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)},
        {QString::fromLatin1(prefix) + QStringLiteral("en"), translationDir},
        {QString::fromLatin1(prefix) + language, translationDir}};
    for (const auto& [file, dir] : files) {
        // Parented to the application so it lives as long as the run, whether or not it loads.
        auto* t = new QTranslator(qApp);
        if (t->load(file, dir))
            QCoreApplication::installTranslator(t);
        else if (language != QLatin1String("es") && file.startsWith(QLatin1String(prefix)))
            std::printf("shots: no translation %s in %s, texts stay in Spanish\n", qPrintable(file), qPrintable(dir));
    }
}

bool writeDesk(const QString& file, const std::vector<int>& markers)
{
    std::vector<trk::SynthMarker> chosen;
    // A marker listed twice in `markers` is added twice, since every wanted number is compared
    // with each desk marker.
    for (const trk::SynthMarker& m : demo::deskMarkers(0.0f))
        for (int wanted : markers)
            if (m.marker == wanted)
                chosen.push_back(m);
    trk::SynthOptions o; // the demo clip's desk
    o.background = trk::SynthOptions::Textured;
    o.noiseSigma = 2.0f;
    o.seed = 7;
    return cv::imwrite(file.toStdString(), trk::SynthesizeFrame(chosen, o).Picture());
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds returns true even when
    // `ms` is 0.
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        // Each pass handles events for at most 20 ms, so a timeout is noticed up to about that
        // late.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void settle(int ms)
{
    // The condition never holds, so this always runs the full `ms`.
    waitFor([] { return false; }, ms);
}

QImage grabScreen(QWidget* widget)
{
    QWidget* top = widget->window();
    QScreen* screen = top->screen();
    if (!screen || !top->windowHandle())
        return widget->grab().toImage();
    // grabWindow takes coordinates within the native window, so the widget's offset in its
    // top-level window is needed.
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    return screen->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height()).toImage();
}

QImage grabModal(const std::function<void()>& open)
{
    QImage shot;
    QTimer poll;
    poll.setInterval(50);
    // A modal `open` only returns once its dialog closes, so the grab has to happen in this slot,
    // run by the dialog's own event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        settle(400);
        shot = grabScreen(dialog);
        // Rejecting ends the dialog's loop, which lets `open` return.
        if (auto* d = qobject_cast<QDialog*>(dialog))
            d->reject();
        else
            dialog->close();
    });
    poll.start();
    open();
    // Also covers an `open` that returned with no dialog; `shot` then stays null.
    poll.stop();
    return shot;
}

bool save(const QImage& shot, const QString& outDir, const QString& name)
{
    const QString file = QDir(outDir).filePath(name + QStringLiteral(".png"));
    if (shot.isNull() || !shot.save(file)) {
        std::fprintf(stderr, "shots: %s could not be taken\n", qPrintable(name));
        return false;
    }
    std::printf("shots: %s\n", qPrintable(file));
    return true;
}

} // namespace shots
