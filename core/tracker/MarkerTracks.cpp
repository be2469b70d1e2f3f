/*
 * Follows each detected marker from frame to frame by its code, with one Track per code in
 * m_tracks and m_output rebuilt on every Update. Update ages every track, starts a track for a new
 * code or runs Follow on a known one, then drops tracks missing for more than holdFrames updates
 * and reports the rest as held. Follow low-passes the corners with a cut-off that rises with their
 * steadied speed. It then either fits the pose to those corners or steadies the detector's pose
 * itself, and PassGate holds back a one-frame rotation jump.
 */
#include "MarkerTracks.h"

#include "FrameSynth.h"
#include "MarkerDetect.h"
#include "PoseEstimate.h"

#include <algorithm>
#include <cmath>

namespace trk {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Smoothing factor of a first-order low-pass with cut-off `cutoff` hertz over `dt` seconds.
float Alpha(double cutoff, double dt)
{
    // A cut-off of 1 Hz at 30 frames a second gives tau 0.159 s, tau/dt 4.77 and a factor of about
    // 0.17, so each frame moves 17% of the way to the new value; a higher cut-off or a longer dt
    // moves further.
    const double tau = 1.0 / (kTwoPi * cutoff);
    return static_cast<float>(1.0 / (1.0 + tau / dt));
}

SPoint2f Mix(const SPoint2f& from, const SPoint2f& to, float a)
{
    return {from.x + a * (to.x - from.x), from.y + a * (to.y - from.y)};
}

float Distance(const SPoint2f& a, const SPoint2f& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

CQuaternion Slerp(const CQuaternion& a, const CQuaternion& b, float t)
{
    float dot = a.X() * b.X() + a.Y() * b.Y() + a.Z() * b.Z() + a.W() * b.W();
    // A negative dot flips b's weight so the path takes the shorter way, and the clamp keeps acos
    // defined when rounding pushes the dot just above 1.
    const float sign = dot < 0.0f ? -1.0f : 1.0f;
    dot = std::min(1.0f, dot * sign);
    float wa = 1.0f - t, wb = t * sign;
    // Close rotations: the straight mix is as good and keeps away from dividing by a tiny sine.
    if (dot < 0.9995f) {
        const float theta = std::acos(dot);
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = sign * std::sin(t * theta) / s;
    }
    CQuaternion q(wa * a.X() + wb * b.X(), wa * a.Y() + wb * b.Y(), wa * a.Z() + wb * b.Z(), wa * a.W() + wb * b.W());
    const float len2 = q.LengthSquared();
    // The straight mix comes out shorter than unit length, so it is normalised; a zero-length
    // result returns b.
    return len2 > 0.0f ? CQuaternion(q * (1.0f / std::sqrt(len2))) : b;
}

bool MarkerTracks::SetParams(const TrackParams& params)
{
    if (!params.IsValid())
        return false;
    // The filter kinds keep different state in a track, so switching kinds clears every track.
    if (params.filter != m_params.filter)
        Reset();
    m_params = params;
    return true;
}

void MarkerTracks::Reset()
{
    m_tracks.clear();
    m_output.clear();
}

void MarkerTracks::Update(const CMarkerDetector& detector, double seconds)
{
    Update(detector.GetMarkers(), seconds, detector.MarkerSize(), detector.FocalLength(),
           detector.Params().poseIterations);
}

MarkerTracks::Track* MarkerTracks::Find(int code)
{
    for (Track& t : m_tracks)
        if (t.code == code)
            return &t;
    return nullptr;
}

double MarkerTracks::Interval(double from, double to) const
{
    const double dt = to - from;
    // A repeated or backward timestamp would give a zero or negative dt and an infinite speed, so
    // nominalInterval is used instead.
    return std::isfinite(dt) && dt > 0.0 ? dt : m_params.nominalInterval;
}

void MarkerTracks::Update(const std::vector<CMarkerMatrix>& detected, double seconds, float fSize, float fFocal,
                          int nPoseIterations)
{
    m_output.clear();
    // Every track ages here and those found below go back to 0, so missing counts the updates
    // since each track was last found.
    for (Track& t : m_tracks)
        ++t.missing;
    for (const CMarkerMatrix& m : detected) {
        Track* track = Find(m.code);
        if (!track) {
            m_tracks.emplace_back();
            track = &m_tracks.back();
            Start(*track, m, seconds);
        } else {
            Follow(*track, m, seconds, fSize, fFocal, nPoseIterations);
        }
        track->missing = 0;
        track->lastSeen = seconds;
        m_output.push_back(track->shown);
    }
    // Markers out of sight: held while young enough, then dropped.
    m_tracks.erase(std::remove_if(m_tracks.begin(), m_tracks.end(),
                                  [this](const Track& t) { return t.missing > m_params.holdFrames; }),
                   m_tracks.end());
    // Found tracks are already in the output in the detector's order; erase keeps order, so held
    // ones follow in the order they first appeared.
    for (Track& t : m_tracks) {
        if (t.missing == 0)
            continue;
        t.shown.held = true;
        t.shown.gated = false;
        t.shown.framesMissing = t.missing;
        m_output.push_back(t.shown);
    }
}

void MarkerTracks::Start(Track& track, const CMarkerMatrix& m, double /*seconds*/)
{
    track.code = m.code;
    track.shown = SteadyMarker{m, false, 0, false};
    for (int i = 0; i < 4; ++i)
        track.raw[i] = track.corners[i] = m.corners[i];
    track.speed = 0.0;
    track.rotation = m.rotation;
    track.translation = m.translation;
    track.pending = false;
}

bool MarkerTracks::PassGate(Track& track, const CQuaternion& candidate)
{
    const float gate = m_params.gateDegrees;
    // A gateDegrees of 0 or less turns the gate off. The candidate is compared with the rotation
    // last shown, not the raw one.
    if (gate <= 0.0f || RotationDistanceDeg(track.shown.marker.rotation, candidate) <= gate) {
        track.pending = false;
        return true;
    }
    // A jump. Shown once the next frame lands near it again; until then the last rotation stays.
    if (track.pending && RotationDistanceDeg(track.pendingRotation, candidate) <= gate) {
        track.pending = false;
        return true;
    }
    track.pending = true;
    track.pendingRotation = candidate;
    return false;
}

void MarkerTracks::Follow(Track& track, const CMarkerMatrix& m, double seconds, float fSize, float fFocal,
                          int nIterations)
{
    // A marker back from the hold continues from where it was shown, over the whole gap.
    const double dt = Interval(track.lastSeen, seconds);
    SteadyMarker out{m, false, 0, false};
    if (m_params.filter == TrackParams::FilterOff) {
        track.shown = out;
        return;
    }

    float moved = 0.0f;
    for (int i = 0; i < 4; ++i)
        moved += Distance(m.corners[i], track.raw[i]);
    // Mean corner travel per second, measured against the last raw corners so the steadying does
    // not feed back into the speed: corners moving 2 px in 1/30 s give 60 px/s.
    const double rawSpeed = moved * 0.25 / dt;
    track.speed += Alpha(m_params.speedCutoff, dt) * (rawSpeed - track.speed);
    // With minCutoff 1 and beta 0.01, a speed of 60 px/s raises the cut-off to 1.6 Hz, so moving
    // markers lag less.
    const float a = Alpha(m_params.minCutoff + m_params.beta * track.speed, dt);
    for (int i = 0; i < 4; ++i) {
        track.raw[i] = m.corners[i];
        track.corners[i] = Mix(track.corners[i], m.corners[i], a);
        out.marker.corners[i] = track.corners[i];
    }

    if (m_params.filter == TrackParams::FilterCorners) {
        // The pose is fitted to the steadied corners; track.rotation and track.translation are not
        // used in this branch.
        EstimatePose(out.marker, fSize, fFocal, nIterations);
        if (!PassGate(track, out.marker.rotation)) {
            out.marker.rotation = track.shown.marker.rotation;
            out.gated = true;
        }
    } else {
        const CVector3& t = m.translation;
        track.translation = track.translation + (t - track.translation) * a;
        if (!PassGate(track, m.rotation)) {
            // The steadied rotation stays as it was, while the translation still follows.
            out.gated = true;
        } else if (RotationDistanceDeg(track.rotation, m.rotation) > m_params.gateDegrees &&
                   m_params.gateDegrees > 0.0f) {
            track.rotation = m.rotation; // a confirmed jump is taken whole, not swung into over frames
        } else {
            track.rotation = Slerp(track.rotation, m.rotation, a);
        }
        out.marker.rotation = track.rotation;
        out.marker.translation = track.translation;
    }
    track.shown = out;
}

} // namespace trk
