// What the tests of Quorvane Author's window share: model files made from pictures (PictureModels.h), drops,
// usage pages recorded instead of sent, and a camera picture of markers.
#pragma once

#include "FrameSynth.h"
#include "LibraryScanner.h"
#include "ModelDragPayload.h"
#include "OnlineHooks.h"
#include "PictureModels.h"
#include "PlatformPaths.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <QImage>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

#include <opencv2/imgcodecs.hpp>

#include <memory>

namespace testutil {

// Drops this data on a widget as the toolkit delivers a drop; true when the drop was accepted.
inline bool dropOn(QWidget* target, QMimeData* mime)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// The payload the library list writes for the entry of a model file.
inline QMimeData* entryPayload(const QString& modelFile, const QPixmap& picture = QPixmap(64, 64))
{
    quorvane::LibraryEntry e;
    quorvane::openLibraryEntry(modelFile, &e);
    return quorvane::mimeData(quorvane::dragPayload(e, picture));
}

// Drops a library model on a widget (a marker button).
inline bool dropModel(QWidget* target, const QString& modelFile)
{
    std::unique_ptr<QMimeData> mime(entryPayload(modelFile));
    return dropOn(target, mime.get());
}

// A camera picture (top row first) of these markers on a plain background, with its truth.
inline trk::SynthFrame markerPhoto(const QString& file, const std::vector<trk::SynthMarker>& markers, int width = 800,
                                   int height = 600)
{
    trk::SynthOptions o;
    o.width = width;
    o.height = height;
    trk::SynthFrame f = trk::SynthesizeFrame(markers, o);
    cv::imwrite(file.toStdString(), f.Picture());
    return f;
}

// Tests that put content on markers and do not look at the labels information switch off its offer,
// as a user who unticked "Volver a mostrar" has: it would stop them at every association.
inline void skipLabelsInfo()
{
    quorvane::authorSettings()->setValue(QStringLiteral("EtiquetasDialogShowAgain"), false);
}

// Usage pages and version checks recorded instead of sent; installed for the life of the object.
class RecordingHooks : public quorvane::OnlineHooks
{
public:
    struct Log
    {
        QStringList pages;
        int versionChecks = 0;
        std::function<void()> newVersion;
    };
    static std::shared_ptr<Log> install()
    {
        auto log = std::make_shared<Log>();
        quorvane::setOnlineHooks(std::make_unique<RecordingHooks>(log));
        return log;
    }
    explicit RecordingHooks(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    void sendUsagePage(const QString& page) override { m_log->pages << page; }
    void startVersionCheck(QObject*, std::function<void()> newVersionAvailable) override
    {
        ++m_log->versionChecks;
        m_log->newVersion = std::move(newVersionAvailable);
    }
    QUrl downloadPage() const override { return QUrl(QStringLiteral("https://downloads.invalid/quorvane")); }

private:
    std::shared_ptr<Log> m_log;
};

} // namespace testutil
