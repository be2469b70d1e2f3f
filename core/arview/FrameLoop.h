// The frame loop of both programs: every 33 ms the next picture of the video source (a camera or the
// file camera) goes to the view, which tracks it and draws it; or a still picture stays there. The loop
// owns the video source; the view owns its copy of the picture. Commands that open dialogs or change the
// window's geometry run paused(), so no frame is grabbed while they wait.
#pragma once

#include <QObject>

#include <opencv2/core.hpp>

#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace Vandrel {
class VideoCaptureOCV;
}

namespace quorvane {

class ViewerWidget;

class FrameLoop : public QObject
{
    Q_OBJECT
public:
    enum class Mode { None, Video, Photo };
    // The period of the loop, and the delay of the one redraw after a geometry change while it stands
    // still.
    static constexpr int kPeriodMs = 33;
    static constexpr int kRedrawDelayMs = 100;

    explicit FrameLoop(ViewerWidget& view, QObject* parent = nullptr);
    ~FrameLoop() override;

    Mode mode() const { return m_mode; }
    bool isRunning() const;
    QTimer* timer() const { return m_timer; }
    // The camera shown or last chosen; -1 before any.
    int cameraIndex() const { return m_cameraIndex; }
    const Vandrel::VideoCaptureOCV* source() const { return m_source.get(); }

    // Lets the user choose among the cameras of this machine: with one camera and `always` false, that
    // one without asking. Returns the index chosen, or -1 (no camera, which is said, or the choice was
    // cancelled).
    static int chooseCamera(QWidget* parent, bool always);

    // The camera to show from now on; an open camera other than it is closed.
    void setCamera(int index);
    // Shows camera `index` from now on: opens it unless it is the one open (a camera that cannot be opened
    // is said, once for each try), shows its first picture and runs. False when it cannot be opened: the
    // mode is then None, and the view keeps what it showed.
    bool startCamera(int index);
    // Stops showing the camera's pictures and keeps it open; the view is still redrawn.
    void stopCamera();
    // Shows a still picture (blue-green-red, top row first) from now on, and runs.
    void showPicture(const cv::Mat& picture);

    void start();
    void stop();
    // Runs `work` with the loop paused. When the loop stood still, the view is redrawn once a moment
    // later if `redrawLater` (a still picture at a new size).
    void paused(const std::function<void()>& work, bool redrawLater = false);
    // After a geometry change: while the loop stands still, one redraw a moment later.
    void redrawSoon();

public slots:
    void newFrame();

private:
    ViewerWidget& m_view;
    QTimer* m_timer;
    std::unique_ptr<Vandrel::VideoCaptureOCV> m_source;
    cv::Mat m_frame; // the source's last picture, bottom row first
    int m_cameraIndex = -1;
    Mode m_mode = Mode::None;
};

} // namespace quorvane
