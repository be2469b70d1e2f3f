// Camera-like scenes for the tracker's tests and benchmarks: named conditions (light falling
// across the desk with a shadow, far markers, steep views, blur, noise, JPEG, frames with decoys
// only) and short hand-held clips of one to three printed markers over clutter in each.
#pragma once

#include "FrameSynth.h"

#include <opencv2/core.hpp>

#include <vector>

namespace trk {

struct SynthCondition
{
    const char* name;
    float minSide, maxSide; // side of the black square seen head-on, pixels at 640 x 480
    float minTilt, maxTilt; // degrees away from facing the camera
    float blur, noise, gradient, shadow;
    int jpegQuality;
    bool decoysOnly; // no marker of ours: clutter, squares with codes not ours, other families
};

// The conditions, in table order. The first is the clean desk.
const std::vector<SynthCondition>& SynthConditions();
// The condition of that name, or nullptr.
const SynthCondition* FindSynthCondition(const char* name);

// A short clip of one scene: its markers (or decoys) placed once, then moving a little from
// frame to frame as a hand holds them, over the same desk, with fresh sensor noise per frame.
class SynthClip
{
public:
    // Scene number `scene` of the condition, for frames of width x height and focal length focal.
    // extraDecoys are printed squares of other families (8-bit grey, the black square edge to edge)
    // that a decoy scene may show besides its own.
    SynthClip(const SynthCondition& condition, int scene, int width, int height, float focal,
              const std::vector<cv::Mat>& extraDecoys = {});

    // Frame `index` of the clip. With prints, marker n is drawn as prints[n] (another family's
    // square, as SynthMarker::pattern) instead of ours; the truth then has code -1.
    SynthFrame Frame(int index, const std::vector<cv::Mat>* prints = nullptr) const;
    int MarkerCount() const { return static_cast<int>(m_placements.size()); }

private:
    struct Placement
    {
        int marker; // -1 for a decoy
        float distance, spin, tiltX, tiltY, u, v;
        float du, dv, dspin; // motion per frame
        cv::Mat pattern;     // a decoy's print, empty for a marker of ours
    };
    bool Fits(const Placement& p, const std::vector<Placement>& others) const;
    SynthMarker Pose(const Placement& p, int index) const;

    SynthCondition m_condition;
    SynthOptions m_options;
    std::vector<Placement> m_placements;
};

} // namespace trk
