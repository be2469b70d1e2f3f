// Clips with a known truth for steadying markers: one marker held still near or far under
// sensor noise, one moving across the picture and turning, one covered by a hand for a few
// frames. 30 frames a second; the poses of every frame are known, also while covered.
#pragma once

#include "FrameSynth.h"

#include <string>
#include <vector>

namespace trk {

class SynthSequence
{
public:
    enum Kind {
        StillNear, // 2 s of a marker 700 mm away (135 px across), light blur and noise
        StillFar,  // 2 s of a marker 2500 mm away (38 px across), blurred and noisy
        Moving,    // 5 s at 800 mm: 2 s still, 1 s moving 300 mm across and turning 90 degrees, 2 s still
        MovingFar, // the same at 2500 mm, blurred and noisy
        Covered,   // 2 s at 1000 mm, a hand over the marker in frames 30, 31 and 32
    };

    explicit SynthSequence(Kind kind, int width = 640, int height = 480, float focal = 700.0f);

    // The kinds' names as the command line takes them ("still-near", "still-far", "moving",
    // "moving-far", "covered"), and back; false for an unknown name.
    static const char* Name(Kind kind);
    static bool FromName(const std::string& name, Kind& kind);
    static std::vector<Kind> Kinds();

    Kind GetKind() const { return m_kind; }
    int FrameCount() const { return m_frames; }
    static constexpr double kFps = 30.0;
    static double Time(int index) { return index / kFps; }

    // The picture conditions: changing blur, noise, light or JPEG keeps the motion.
    SynthOptions& Options() { return m_options; }
    const SynthOptions& Options() const { return m_options; }
    // Covers the marker in frames first .. first + count - 1 (count 0: never).
    void SetCover(int first, int count);
    bool IsCovered(int index) const;

    // The marker's true pose in frame `index`, covered or not.
    SynthMarker Pose(int index) const;
    // Frame `index`; a covered marker is not in its truth.
    SynthFrame Frame(int index) const;

private:
    Kind m_kind;
    int m_frames;
    float m_focal;
    float m_distance;
    SynthOptions m_options;
    int m_coverFirst = 0;
    int m_coverCount = 0;
};

} // namespace trk
