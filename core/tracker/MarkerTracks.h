// Steady markers for drawing: a stage on top of CMarkerDetector that follows each marker from
// frame to frame, steadies its pose with an adaptive low-pass (still markers barely move, moving
// ones barely lag), holds back a single-frame jump of its rotation (a far marker's two mirror
// poses), and keeps a marker that went out of sight for a few frames, reported as held.
//
// The detector is left as it is; its GetMarkers() stays the raw result of the frame.
//
// How a view uses it, per repaint (the detector configured as before):
//
//     detector.ProcessFrame(pixels);
//     tracks.Update(detector, seconds);        // seconds: the frame's time, steady clock or video position
//     hide every marker slot;
//     for (const trk::SteadyMarker& s : tracks.Markers()) {
//         slot = the slot of trk::MarkerNumberOfCode(s.marker.code);
//         set its pose from s.marker.rotation and s.marker.translation, and show it;
//         if (s.held)                           // not found in this frame: keep the content, and may
//             fade it by s.framesMissing / tracks.Params().holdFrames, or pause a video;
//     }
//
// Call Reset() when the frames stop being one sequence: another camera, a photograph, a video
// that seeks or loops, a change of focal length or mirroring. A still photograph repainted
// over and over is fine as it is: its markers settle and stay.
#pragma once

#include "MarkerMatrix.h"
#include "TrackParams.h"

#include <vector>

namespace trk {

class CMarkerDetector;

struct SteadyMarker
{
    // The marker with its steadied corners (centred camera coordinates, as the detector leaves
    // them) and pose. While held, the last steadied corners and pose.
    CMarkerMatrix marker;
    // Not found in this frame, and kept because it was found within the last holdFrames frames.
    bool held = false;
    // Frames since it was last found: 0 when found in this frame, 1..holdFrames while held.
    int framesMissing = 0;
    // Its rotation jumped by more than the gate in this frame and the jump is held back until
    // the next frame confirms it; the rotation shown is the previous one.
    bool gated = false;
};

class MarkerTracks
{
public:
    MarkerTracks() = default;

    // The tuning (default: TrackParams()). SetParams refuses a set with a field out of its range,
    // and then keeps the current one. Changing the filter kind starts the tracks afresh.
    bool SetParams(const TrackParams& params);
    const TrackParams& Params() const { return m_params; }

    // Takes the detector's markers of its last frame, at time `seconds`: the marker size, the
    // focal length and the pose steps come from the detector.
    void Update(const CMarkerDetector& detector, double seconds);
    // The same for markers from elsewhere: centred corners and poses of markers of side fSize,
    // seen with focal length fFocal; FilterCorners fits the pose to the steadied corners with
    // nPoseIterations Levenberg-Marquardt steps.
    void Update(const std::vector<CMarkerMatrix>& detected, double seconds, float fSize, float fFocal,
                int nPoseIterations = 3);

    // The steady markers of the last update: those found in that frame in the detector's order,
    // then those held, in the order they were first seen. Valid until the next update.
    const std::vector<SteadyMarker>& Markers() const { return m_output; }

    // Forgets every marker: the next frame starts afresh, with nothing held.
    void Reset();

private:
    struct Track
    {
        int code = 0;
        SteadyMarker shown;   // what the last update reported
        SPoint2f raw[4];      // the last corners found
        SPoint2f corners[4];  // steadied corners
        double speed = 0.0;   // steadied speed of the corners, pixels a second
        CQuaternion rotation; // steadied pose (FilterPose)
        CVector3 translation; // steadied pose (FilterPose)
        bool pending = false; // a rotation jump waits for confirmation
        CQuaternion pendingRotation;
        double lastSeen = 0.0; // time the marker was last found
        int missing = 0;
    };

    Track* Find(int code);
    void Start(Track& track, const CMarkerMatrix& m, double seconds);
    void Follow(Track& track, const CMarkerMatrix& m, double seconds, float fSize, float fFocal, int nIterations);
    // The gate: whether `candidate` may replace the rotation shown; holds back or confirms a jump.
    bool PassGate(Track& track, const CQuaternion& candidate);
    double Interval(double from, double to) const;

    TrackParams m_params;
    std::vector<Track> m_tracks;
    std::vector<SteadyMarker> m_output;
};

// Spherical interpolation from a to b by t in [0, 1], along the shorter way (q and -q are one
// rotation). Unit quaternions in, a unit quaternion out.
CQuaternion Slerp(const CQuaternion& a, const CQuaternion& b, float t);

} // namespace trk
