// The demo clip: the sample scene's markers lying on a desk, seen by a camera that sways gently and comes
// back to where it started, so that the looping clip never jumps.
#include "DemoClip.h"

#include "DemoScene.h"
#include "FrameSynth.h"

#include <opencv2/videoio.hpp>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;

} // namespace

namespace demo {

std::vector<trk::SynthMarker> deskMarkers(float phase)
{
    // The camera looks down at the desk from the front, half a turn of the phase swings it a little to the
    // side and back; distances in millimetres, as the printed markers are 135 mm wide.
    const float swing = std::sin(2 * kPi * phase);
    const float bob = std::sin(4 * kPi * phase);
    const float yaw = 9.0f * swing, tilt = 50.0f + 4.0f * bob, distance = 980.0f - 40.0f * bob;
    const trk::CQuaternion facing = trk::AxisAngle({1, 0, 0}, kPi);
    const trk::CQuaternion desk = trk::Multiply(
        trk::Multiply(trk::AxisAngle({0, 1, 0}, yaw * kDeg), trk::AxisAngle({1, 0, 0}, tilt * kDeg)), facing);
    const trk::CVector3 centre(-110.0f - 40.0f * swing, -60.0f, -distance);

    std::vector<trk::SynthMarker> markers;
    for (const Placement& p : samplePlacements()) {
        trk::SynthMarker m;
        m.marker = p.marker;
        m.rotation = trk::Multiply(desk, trk::AxisAngle({0, 0, 1}, p.spin * kDeg));
        m.translation = desk.Rotate(trk::CVector3(p.deskX, p.deskY, 0.0f)) + centre;
        markers.push_back(m);
    }
    return markers;
}

bool writeDemoClip(const QString& file, float seconds)
{
    trk::SynthOptions o;
    o.background = trk::SynthOptions::Textured;
    o.noiseSigma = 2.0f;
    o.seed = 7;
    const double fps = 30.0;
    cv::VideoWriter writer(file.toStdString(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), fps,
                           cv::Size(o.width, o.height));
    if (!writer.isOpened())
        return false;
    const int frames = int(seconds * fps);
    for (int i = 0; i < frames; ++i)
        writer.write(trk::SynthesizeFrame(deskMarkers(float(i) / float(frames)), o).Picture());
    return true;
}

} // namespace demo
