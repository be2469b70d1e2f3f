// The tuning of MarkerTracks: how strongly a marker's pose is steadied, when a sudden turn is
// believed, and how long a marker that went out of sight is kept. A default-constructed
// TrackParams is what the programs run when steadying is on.
#pragma once

namespace trk {

struct TrackParams
{
    // What is steadied.
    enum Filter {
        // Each frame's pose as the detector gives it; only the hold (and no gate) applies.
        FilterOff = 0,
        // The four corners in pixels, and the pose estimated again from them (the default): the
        // corners' noise is about the same near and far, so one setting fits every distance, and
        // the drawn pose always agrees with the steadied corners.
        FilterCorners = 1,
        // The pose itself: translation and (by spherical interpolation) rotation, with the same
        // adaptive factor; the corners are steadied alike only for the record.
        FilterPose = 2,
    };
    Filter filter = FilterCorners;

    // ---- The adaptive low-pass (one per marker; its speed is that of the marker's corners) ----

    // Cut-off at rest, hertz. Default 1. Above 0. Lower steadies a still marker more and lets
    // it lag more when it starts to move.
    double minCutoff = 1.0;
    // How much the cut-off rises with the corners' speed, hertz per pixel a second. Default 0.05:
    // at 100 px/s (a hand moving a far marker) the cut-off is 6 Hz, 27 ms of lag. At least 0;
    // 0 is a plain low-pass.
    double beta = 0.05;
    // Cut-off of the speed estimate itself, hertz. Default 1. Above 0. Lower keeps the noise of
    // a still marker from opening the filter, and reacts later to a start.
    double speedCutoff = 1.0;

    // ---- The turn gate ----

    // A rotation that differs from the last one shown by more than this, degrees, is held back
    // for one frame, and shown only when the next frame confirms it (lies within this angle of
    // it). Default 8: a far marker seen nearly head-on swaps between two mirror poses 13 to 19
    // degrees apart, while a hand turns a marker by at most 3 to 5 degrees a frame at 30 fps.
    // 0 switches the gate off; else 1..90.
    float gateDegrees = 8.0f;

    // ---- The hold ----

    // Frames a marker that is no longer found keeps its last steadied pose, reported as held,
    // before it is dropped. Default 5 (170 ms at 30 fps): longer than a finger passing over the
    // print or a frame blurred by a jerk, short enough that content does not hang in the air
    // once the print is gone. 0..300.
    int holdFrames = 5;

    // ---- Time ----

    // Frame interval assumed when the time stamps do not advance (the first frame, a still
    // picture repainted, a source without time), seconds. Default 1/30. Above 0, at most 1.
    double nominalInterval = 1.0 / 30.0;

    // True when every field lies in its range.
    bool IsValid() const;
};

} // namespace trk
