/*
 * Drives the view from a QTimer. On each tick, newFrame grabs a picture from the open camera when
 * in Video mode and hands it to the view; in every mode it then asks the view to repaint.
 * startCamera and showPicture set the mode, restart the view's tracking, show a first picture at
 * once and start the timer. setCamera releases the open source whenever the index changes, so
 * startCamera then reopens it. paused stops the timer around a piece of work and restarts it only
 * if it was running before.
 */
#include "FrameLoop.h"

#include "ProgramSetup.h"
#include "VideoCaptureIM.h"
#include "VideoCaptureOCV.h"
#include "ViewerWidget.h"
#include "Warning.h"
#include "selectionDialog.h"

#include <QCoreApplication>
#include <QTimer>

namespace quorvane {

FrameLoop::FrameLoop(ViewerWidget& view, QObject* parent) : QObject(parent), m_view(view), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &FrameLoop::newFrame);
}

FrameLoop::~FrameLoop()
{
    m_timer->stop();
}

bool FrameLoop::isRunning() const
{
    return m_timer->isActive();
}

int FrameLoop::chooseCamera(QWidget* parent, bool always)
{
    QStringList names;
    {
        // This capture object only lists devices, and it is destroyed before the dialog opens.
        Vandrel::VideoCaptureIM lister;
        lister.listDevices(names);
    }
    if (names.isEmpty()) {
        warnUser(parent, QCoreApplication::translate("Quorvane", "No se detectaron cámaras."));
        return -1;
    }
    if (names.size() == 1 && !always)
        return 0;
    selectionDialog dialog(parent);
    dialog.setList(names);
    return dialog.exec() == QDialog::Accepted ? dialog.currentIndex() : -1;
}

bool FrameLoop::startCamera(int index)
{
    if (index < 0)
        return false;
    setCamera(index);
    // setCamera keeps the source only when the index is unchanged, so an already open camera is
    // reused here.
    if (!m_source)
        m_source = openCameraOrWarn(index);
    if (!m_source) {
        m_mode = Mode::None;
        return false;
    }
    m_mode = Mode::Video;
    m_view.restartTracking();
    m_source->grabInto(m_frame);
    m_view.showFrame(m_frame);
    start();
    return true;
}

void FrameLoop::stopCamera()
{
    // Only Video mode is left; the timer keeps running, so newFrame still redraws the view without
    // grabbing.
    if (m_mode == Mode::Video)
        m_mode = Mode::None;
}

void FrameLoop::setCamera(int index)
{
    if (index == m_cameraIndex)
        return;
    if (m_mode == Mode::Video)
        m_mode = Mode::None;
    m_source.reset();
    m_cameraIndex = index;
}

void FrameLoop::showPicture(const cv::Mat& picture)
{
    cv::Mat bottomUp;
    // The picture is flipped vertically so its rows run bottom first, like m_frame.
    cv::flip(picture, bottomUp, 0);
    m_mode = Mode::Photo;
    m_view.restartTracking();
    m_view.showFrame(bottomUp);
    start();
}

void FrameLoop::start()
{
    m_timer->start(kPeriodMs);
}

void FrameLoop::stop()
{
    m_timer->stop();
}

void FrameLoop::paused(const std::function<void()>& work, bool redrawLater)
{
    const bool wasRunning = isRunning();
    stop();
    work();
    if (wasRunning)
        start();
    else if (redrawLater)
        QTimer::singleShot(kRedrawDelayMs, this, &FrameLoop::newFrame);
}

void FrameLoop::redrawSoon()
{
    if (!isRunning())
        QTimer::singleShot(kRedrawDelayMs, this, &FrameLoop::newFrame);
}

void FrameLoop::newFrame()
{
    if (m_mode == Mode::Video && m_source) {
        m_source->grabInto(m_frame);
        m_view.showFrame(m_frame);
    }
    m_view.update();
}

} // namespace quorvane
