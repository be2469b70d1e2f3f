// The AR view of both programs: the camera picture as background and, over it, the content of
// every marker the tracker finds, posed on the printed marker.
#pragma once

#include "MarkerCodes.h"
#include "MarkerContent.h"
#include "MarkerDetect.h"
#include "MarkerTracks.h"

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <osg/Camera>
#include <osg/Geode>
#include <osg/Group>
#include <osg/Image>
#include <osg/MatrixTransform>
#include <osg/PositionAttitudeTransform>
#include <osg/Projection>
#include <osg/Switch>
#include <osgViewer/CompositeViewer>
#include <osgViewer/GraphicsWindow>

#include <memory>
#include <vector>

class QGridLayout;

namespace quorvane {

class Label3d;
class OsgGLWidget;
class PickHandler;

class ViewerWidget : public QWidget, public osgViewer::CompositeViewer
{
    Q_OBJECT
public:
    ViewerWidget(bool logoVisible, bool mirrored, QWidget* parent = nullptr,
                 osgViewer::ViewerBase::ThreadingModel threadingModel = osgViewer::ViewerBase::SingleThreaded);
    ~ViewerWidget() override;

    // The camera's focal length in pixels: the tracker's poses and the background's projection follow it.
    void setFocalLength(float focalLength);
    // Shows a camera picture (blue-green-red, bottom row first): copied into the view's own picture, so the
    // caller's memory may change or go at once. A new size sets up the background and the tracker; the view
    // tracks and draws it at its next repaint.
    void showFrame(const unsigned char* pixels, int width, int height);
    // The same from a picture of type CV_8UC3.
    void showFrame(const cv::Mat& frame);
    void setMirrored(bool mirrored);
    bool setLogo(const QImage& image);
    void setLogoVisible(bool visible);
    // Removes the logo overlay (a new scene brings its own logo, or none).
    void clearLogo();
    void setPickingEnabled(bool enabled);
    // The tracker's fallback for markers in poor light, far away or steeply tilted, on from the
    // start; off, the tracker runs its classic pass alone.
    void setTrackerFallback(bool on)
    {
        m_tracker.SetFallback(on ? trk::CMarkerDetector::FallbackTracking : trk::CMarkerDetector::FallbackOff);
    }
    bool trackerFallback() const { return m_tracker.Fallback() != trk::CMarkerDetector::FallbackOff; }
    // Steadies the markers' poses from frame to frame and keeps content a few frames after its marker
    // is lost (a hand passing over it); off, every frame's poses are drawn as the tracker finds them.
    void setSteadyPose(bool on);
    bool steadyPose() const { return m_steady; }
    // The frames stop being one sequence (another camera, a photograph): nothing is carried over.
    void restartTracking() { m_tracks.Reset(); }

    bool isMirrored() const { return m_mirrored; }
    bool isLogoVisible() const { return m_logoVisible; }
    float focalLength() const { return m_focalLength; }
    int frameWidth() const { return m_frameWidth; }
    int frameHeight() const { return m_frameHeight; }
    float markerSize() const { return m_markerSize; }

    const trk::CMarkerDetector& tracker() const { return m_tracker; }
    const std::vector<unsigned int>& markerCodes() const { return m_markerCodes; }
    int slotCount() const { return static_cast<int>(m_slots.size()); }
    MarkerContent* slot(int n) const;

    // Marker slot operations by marker number; each does nothing for a number outside the slots.
    bool setMarkerContent(int n, const QString& file);
    void resetMarker(int n);
    void resetAllMarkers();
    void setMarkerScale(int n, float factor);
    void setMarkerRotation(int n, float ax, float ay, float az);
    void translateMarkerContent(int n, float dx, float dy, float dz);
    std::vector<Label3d*> markerLabels(int n) const;
    // A label read from a scene: made at its anchor (content units), then given its distance, angle
    // and size.
    Label3d* addMarkerLabel(int n, const std::string& utf8, const osg::Vec4& fontColor,
                            const osg::Vec4& backgroundColor, const osg::Vec3& point, float distance, float angle,
                            float size);

    // Opens the label dialog; afterwards deletes the label when its text is blank (false).
    bool editLabel(Label3d* label);
    bool editLabelById(unsigned int id);
    // A new label at a world point of slot n's content, then its dialog (the pick handler's double-click).
    void addLabelAndEdit(int n, const osg::Vec3d& worldPoint);
    int slotOfDraggerRoot(const osg::Node* node) const;

    osg::Group* rootGroup() const { return m_root.get(); }
    osg::Camera* mainCamera() const { return m_camera.get(); }
    osg::PositionAttitudeTransform* pickMarker() const { return m_pickMarker.get(); }
    osg::MatrixTransform* logoTransform() const { return m_logoTransform.get(); }
    osg::Projection* logoProjection() const { return m_logoProjection.get(); }
    OsgGLWidget* glWidget() const { return m_glWidget; }
    PickHandler* pickHandler() const { return m_pickHandler.get(); }

    // Renders one frame now and returns it as the user sees it (for tests and snapshots).
    QImage grabFrame();
    // Tracks the current picture and renders it into the GL widget at once (for benchmarks).
    void renderNow();
    osg::Image* backgroundImage() const { return m_backgroundImage.get(); }

signals:
    // The user added, changed or removed a label of marker n's content in the view.
    void labelsEdited(int marker);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The construction, in the order it runs.
    void buildSceneRoot();
    osg::ref_ptr<osgViewer::GraphicsWindowEmbedded> buildGraphicsWindow();
    void buildCameraAndView(osgViewer::GraphicsWindowEmbedded* window);
    void buildGLWidget(osgViewer::GraphicsWindowEmbedded* window);
    void buildMarkerSlots();
    void buildPickMarker();

    // The background plane, the projection and the tracker for the current picture, focal length and
    // view size.
    void setupBackground();
    void trackAndPose();
    // Keeps everything drawn within the camera's picture (the scissor of the root's state).
    void clipToPicture();
    // The logo's place for a view of this width.
    void placeLogo(int viewWidth);
    void addSlot(unsigned int code);

    float m_focalLength = 500.0f;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    const float m_markerSize = trk::kMarkerSide;
    trk::CMarkerDetector m_tracker;
    trk::MarkerTracks m_tracks;
    bool m_steady = false;
    QElapsedTimer m_trackClock;
    std::vector<unsigned int> m_markerCodes;
    std::vector<std::unique_ptr<MarkerContent>> m_slots;

    osg::ref_ptr<osg::Group> m_root;
    osg::ref_ptr<PickHandler> m_pickHandler;
    OsgGLWidget* m_glWidget = nullptr;
    QGridLayout* m_layout = nullptr;
    osg::ref_ptr<osg::PositionAttitudeTransform> m_pickMarker;
    osg::ref_ptr<osg::Camera> m_camera;
    osg::ref_ptr<osg::Image> m_backgroundImage;
    bool m_mirrored = false;
    osg::ref_ptr<osg::Switch> m_backgroundSwitch;
    osg::ref_ptr<osg::Geode> m_bufferPlane;
    osg::ref_ptr<osg::Geode> m_bufferPlaneInverted;
    osg::ref_ptr<osg::Switch> m_logoSwitch;
    osg::ref_ptr<osg::Geode> m_logoGeode;
    osg::ref_ptr<osg::Projection> m_logoProjection;
    osg::ref_ptr<osg::MatrixTransform> m_logoTransform;
    bool m_logoVisible = false;
    float m_logoWidth = 0.0f;
    static constexpr float kLogoMargin = 20.0f;
};

} // namespace quorvane
