#include "SynthScenes.h"

#include "MarkerCodes.h"
#include "MarkerMatrix.h"
#include "MarkerPicture.h"
#include "PoseEstimate.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace trk {

namespace {

constexpr float kMarkerSize = kMarkerSide;
constexpr float kPi = 3.14159265f;
constexpr float kShake = 3.0f; // how far a hand-held print wanders, pixels
constexpr float kTurn = 2.0f;  // ... and turns, degrees
constexpr int kAttempts = 300; // placements tried per print before the scene makes do with fewer

// A code printed as ours that no misread cell turns into one of ours: every reading differs
// from every reading of our codes in two cells or more.
int DecoyCode(cv::RNG& rng)
{
    for (;;) {
        const int code = rng.uniform(1, 0x10000);
        int cells[16];
        for (int k = 0; k < 16; ++k)
            cells[k] = (code >> (15 - k)) & 1;
        unsigned readings[4];
        CellReadings(cells, readings);
        bool far = true;
        for (int ours : kMarkerCodes) {
            int own[16];
            for (int k = 0; k < 16; ++k)
                own[k] = (ours >> (15 - k)) & 1;
            unsigned ownReadings[4];
            CellReadings(own, ownReadings);
            for (unsigned r : readings)
                for (unsigned o : ownReadings)
                    far = far && __builtin_popcount(r ^ o) >= 2;
        }
        if (far)
            return code;
    }
}

// A square of another family: a black border one cell wide around n x n random cells.
cv::Mat FamilyDecoy(int n, cv::RNG& rng)
{
    cv::Mat m(n + 2, n + 2, CV_8UC1, cv::Scalar(0));
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            m.at<unsigned char>(r, c) = rng.uniform(0, 2) ? 255 : 0;
    return m;
}

cv::Mat Decoy(int kind, cv::RNG& rng)
{
    switch (kind) {
    case 0:
        return DrawMarkerCode(DecoyCode(rng), 8);
    case 1:
        return FamilyDecoy(4, rng); // the layout of 4 x 4 dictionaries and 16h5 tags
    case 2:
        return FamilyDecoy(6, rng); // the layout of 36h11 tags
    case 3: {
        cv::Mat outline(16, 16, CV_8UC1, cv::Scalar(255)); // a frame drawn in thin ink
        cv::rectangle(outline, cv::Rect(0, 0, 16, 16), cv::Scalar(0), 1);
        return outline;
    }
    case 4:
        return cv::Mat(8, 8, CV_8UC1, cv::Scalar(0)); // a black square
    default: {
        cv::Mat checker(4, 4, CV_8UC1);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                checker.at<unsigned char>(r, c) = (r + c) % 2 ? 255 : 0;
        return checker;
    }
    }
}

cv::Rect2f Bounds(const SynthMarker& m, float focal, int width, int height)
{
    const float q = kMarkerSize * 0.75f; // the black square and its quiet zone of two cells
    const CMatrix3 R = m.rotation.ToMatrix();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float sx : {-q, q})
        for (float sy : {-q, q}) {
            const CVector3 c = R * CVector3(sx, sy, 0.0f) + m.translation;
            if (c[2] > -1.0f)
                return {-1e9f, -1e9f, 2e9f, 2e9f}; // behind the camera: fits nowhere
            const SPoint2f s = ProjectPoint(c, focal);
            x0 = std::min(x0, s.x + static_cast<float>(width) * 0.5f);
            x1 = std::max(x1, s.x + static_cast<float>(width) * 0.5f);
            y0 = std::min(y0, s.y + static_cast<float>(height) * 0.5f);
            y1 = std::max(y1, s.y + static_cast<float>(height) * 0.5f);
        }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

const std::vector<SynthCondition>& SynthConditions()
{
    // name, side min/max px, tilt min/max degrees, blur, noise, light fall-off, shadow, JPEG, decoys only
    static const std::vector<SynthCondition> conditions = {
        {"clean", 45, 150, 0, 40, 0.0f, 0.0f, 0.0f, 0.0f, 0, false},
        {"uneven light 60% + shadow", 45, 150, 0, 40, 0.0f, 0.0f, 0.6f, 0.5f, 0, false},
        {"uneven light 85% + shadow", 45, 150, 0, 40, 0.0f, 0.0f, 0.85f, 0.5f, 0, false},
        {"far (22-40 px)", 22, 40, 0, 30, 0.0f, 0.0f, 0.0f, 0.0f, 0, false},
        {"far + blur", 22, 40, 0, 30, 0.8f, 0.0f, 0.0f, 0.0f, 0, false},
        {"far + uneven light", 22, 40, 0, 30, 0.0f, 0.0f, 0.6f, 0.5f, 0, false},
        {"steep (60-75 deg)", 60, 150, 60, 75, 0.0f, 0.0f, 0.0f, 0.0f, 0, false},
        {"blur + noise + light + JPEG", 45, 150, 0, 40, 1.0f, 6.0f, 0.6f, 0.4f, 60, false},
        {"noise", 45, 150, 0, 40, 0.0f, 10.0f, 0.0f, 0.0f, 0, false},
        {"decoys only", 40, 150, 0, 40, 0.0f, 3.0f, 0.0f, 0.0f, 0, true},
    };
    return conditions;
}

const SynthCondition* FindSynthCondition(const char* name)
{
    for (const SynthCondition& c : SynthConditions())
        if (std::strcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

SynthClip::SynthClip(const SynthCondition& condition, int scene, int width, int height, float focal,
                     const std::vector<cv::Mat>& extraDecoys)
    : m_condition(condition)
{
    uint64_t nameHash = 14695981039346656037u; // FNV-1a: the same scenes on every machine
    for (const char* c = condition.name; *c; ++c)
        nameHash = (nameHash ^ static_cast<unsigned char>(*c)) * 1099511628211u;
    cv::RNG rng(nameHash ^ (static_cast<uint64_t>(scene) * 2654435761u));
    m_options.width = width;
    m_options.height = height;
    m_options.focal = focal;
    m_options.background = SynthOptions::Textured;
    m_options.blurSigma = condition.blur;
    m_options.noiseSigma = condition.noise;
    m_options.gradient = condition.gradient;
    m_options.shadow = condition.shadow;
    m_options.jpegQuality = condition.jpegQuality;
    m_options.seed = static_cast<unsigned>(rng.next() | 1u);

    const float scale = static_cast<float>(std::min(width, height)) / 480.0f;
    const int count = condition.decoysOnly ? rng.uniform(3, 7) : rng.uniform(1, 4);
    std::vector<int> ids(kMarkerCount);
    for (int i = 0; i < kMarkerCount; ++i)
        ids[static_cast<size_t>(i)] = i;
    for (int i = kMarkerCount - 1; i > 0; --i)
        std::swap(ids[static_cast<size_t>(i)], ids[static_cast<size_t>(rng.uniform(0, i + 1))]);

    const int decoyKinds = 6 + static_cast<int>(extraDecoys.size());
    for (int i = 0; i < count; ++i) {
        Placement p{};
        p.marker = ids[static_cast<size_t>(i)];
        if (condition.decoysOnly) {
            p.marker = -1;
            const int kind = rng.uniform(0, decoyKinds);
            p.pattern = kind < 6 ? Decoy(kind, rng) : extraDecoys[static_cast<size_t>(kind - 6)];
        }
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const float side = rng.uniform(condition.minSide, condition.maxSide) * scale;
            p.distance = focal * kMarkerSize / side;
            p.spin = rng.uniform(0.0f, 360.0f);
            // Tilted mostly about one axis of the picture, a little about the other.
            const float tilt = rng.uniform(condition.minTilt, condition.maxTilt) * (rng.uniform(0, 2) ? 1.0f : -1.0f);
            const float other = rng.uniform(-0.15f, 0.15f) * std::min(std::fabs(tilt), 20.0f);
            const bool aboutX = rng.uniform(0, 2) != 0;
            p.tiltX = aboutX ? tilt : other;
            p.tiltY = aboutX ? other : tilt;
            p.u = rng.uniform(-0.5f, 0.5f) * static_cast<float>(width);
            p.v = rng.uniform(-0.5f, 0.5f) * static_cast<float>(height);
            p.du = rng.uniform(0.0f, 2.0f * kPi); // phases of the hand's wandering
            p.dv = rng.uniform(0.0f, 2.0f * kPi);
            p.dspin = rng.uniform(0.0f, 2.0f * kPi);
            if (Fits(p, m_placements)) {
                m_placements.push_back(p);
                break;
            }
        }
    }
}

SynthMarker SynthClip::Pose(const Placement& p, int index) const
{
    const float t = static_cast<float>(index);
    SynthMarker m = PoseMarker(p.marker, p.distance, p.spin + kTurn * std::sin(0.31f * t + p.dspin), p.tiltX, p.tiltY,
                               p.u + kShake * std::sin(0.23f * t + p.du), p.v + kShake * std::sin(0.29f * t + p.dv),
                               m_options.focal);
    m.pattern = p.pattern;
    return m;
}

bool SynthClip::Fits(const Placement& p, const std::vector<Placement>& others) const
{
    // The print, with room for the hand's wandering, inside the frame and clear of the others.
    const float room = kShake + 2.0f;
    const cv::Rect2f frame(room, room, static_cast<float>(m_options.width) - 2 * room,
                           static_cast<float>(m_options.height) - 2 * room);
    auto bounds = [this, room](const Placement& q) {
        cv::Rect2f b = Bounds(Pose(q, 0), m_options.focal, m_options.width, m_options.height);
        // A turn of a few degrees moves the corners of the print by up to this much.
        const float turn = std::max(b.width, b.height) * 0.5f * std::sin(kTurn * kPi / 180.0f) + room;
        return cv::Rect2f(b.x - turn, b.y - turn, b.width + 2 * turn, b.height + 2 * turn);
    };
    const cv::Rect2f mine = bounds(p);
    if ((mine & frame) != mine)
        return false;
    for (const Placement& q : others)
        if ((mine & bounds(q)).area() > 0.0f)
            return false;
    return true;
}

SynthFrame SynthClip::Frame(int index, const std::vector<cv::Mat>* prints) const
{
    std::vector<SynthMarker> markers;
    for (const Placement& p : m_placements) {
        markers.push_back(Pose(p, index));
        if (prints && p.marker >= 0 && static_cast<size_t>(p.marker) < prints->size())
            markers.back().pattern = (*prints)[static_cast<size_t>(p.marker)];
    }
    SynthOptions o = m_options;
    o.noiseSeed = m_options.seed * 7919u + static_cast<unsigned>(index) + 1u;
    SynthFrame f = SynthesizeFrame(markers, o);
    // Decoys are nobody's markers: nothing to find.
    f.truth.erase(std::remove_if(f.truth.begin(), f.truth.end(), [](const SynthTruth& t) { return t.marker < 0; }),
                  f.truth.end());
    return f;
}

} // namespace trk
