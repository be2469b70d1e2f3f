// The demo clip's desk at one moment, as a still picture for the file camera: on plain grey, with a blue
// patch in its upper left corner (so that a picture shown as a mirror is told at once), and where each of
// the sample scene's markers lies in it. And the check that content stands on those markers: the viewer's
// picture of the scene against its picture of the same desk with an empty scene.
#pragma once

#include "DemoClip.h"
#include "RenderCheck.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <map>

namespace testutil {

struct DemoDesk
{
    cv::Mat picture;                 // blue-green-red, top row first
    std::map<int, cv::Rect> markers; // bounding box of each marker's corners, picture pixels
    static cv::Rect patch() { return {20, 20, 60, 40}; }
};

inline DemoDesk demoDesk(float phase = 0.0f)
{
    trk::SynthOptions o;
    const trk::SynthFrame frame = trk::SynthesizeFrame(demo::deskMarkers(phase), o);
    DemoDesk desk;
    desk.picture = frame.Picture();
    cv::rectangle(desk.picture, DemoDesk::patch(), cv::Scalar(230, 60, 20), cv::FILLED);
    for (const trk::SynthTruth& t : frame.truth) {
        std::vector<cv::Point> corners;
        for (const trk::SPoint2f& c : t.corners)
            corners.emplace_back(int(c.x), int(c.y));
        desk.markers[t.marker] = cv::boundingRect(corners);
    }
    return desk;
}

inline bool writeDemoDesk(const QString& file, const DemoDesk& desk)
{
    return cv::imwrite(file.toStdString(), desk.picture);
}

// Where the blue patch is in a picture of the view (picture scaled to the desk's size), or an empty
// rectangle.
inline QRect bluePatchIn(const QImage& view)
{
    const cv::Mat rgb = rgbMat(view.scaled(640, 480, Qt::IgnoreAspectRatio));
    cv::Mat mask;
    cv::inRange(rgb, cv::Scalar(0, 30, 170), cv::Scalar(60, 100, 255), mask);
    const cv::Rect r = cv::boundingRect(mask);
    return QRect(r.x, r.y, r.width, r.height);
}

// For each marker of `desk`, the share (0..1) of the pixels round it, from its foot up to one marker
// height above it, where the picture of the scene differs clearly from the picture of the empty scene.
inline std::map<int, double> contentOverMarkers(const DemoDesk& desk, const QImage& scene, const QImage& empty)
{
    const cv::Mat a = rgbMat(scene.scaled(640, 480, Qt::IgnoreAspectRatio));
    const cv::Mat b = rgbMat(empty.scaled(640, 480, Qt::IgnoreAspectRatio));
    cv::Mat diff, grey, changed;
    cv::absdiff(a, b, diff);
    cv::cvtColor(diff, grey, cv::COLOR_RGB2GRAY);
    cv::threshold(grey, changed, 40, 255, cv::THRESH_BINARY);
    std::map<int, double> share;
    for (const auto& [marker, box] : desk.markers) {
        const cv::Rect around = cv::Rect(box.x - box.width / 4, box.y - box.height, box.width * 3 / 2, box.height * 2) &
                                cv::Rect(0, 0, changed.cols, changed.rows);
        share[marker] = double(cv::countNonZero(changed(around))) / double(around.area());
    }
    return share;
}

} // namespace testutil
