#include "SynthSequences.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace trk {

namespace {

constexpr int kMarker = 3;
constexpr float kMoveStart = 2.0f;   // seconds still before the move
constexpr float kMoveSeconds = 1.0f; // then moving for this long
constexpr float kSpeed = 300.0f;     // millimetres a second across the picture
constexpr float kTurnSpeed = 90.0f;  // degrees a second in the marker's plane

const char* const kNames[] = {"still-near", "still-far", "moving", "moving-far", "covered"};

bool IsFar(SynthSequence::Kind k)
{
    return k == SynthSequence::StillFar || k == SynthSequence::MovingFar;
}

bool IsMoving(SynthSequence::Kind k)
{
    return k == SynthSequence::Moving || k == SynthSequence::MovingFar;
}

} // namespace

SynthSequence::SynthSequence(Kind kind, int width, int height, float focal) : m_kind(kind), m_focal(focal)
{
    m_frames = IsMoving(kind) ? 150 : 60;
    m_distance = kind == StillNear ? 700.0f : kind == Moving ? 800.0f : kind == Covered ? 1000.0f : 2700.0f;
    m_options.width = width;
    m_options.height = height;
    m_options.focal = focal;
    m_options.background = SynthOptions::Textured;
    m_options.seed = 99;
    m_options.blurSigma = IsFar(kind) ? 1.5f : 0.6f;
    m_options.noiseSigma = IsFar(kind) ? 10.0f : 4.0f;
    if (kind == Covered)
        SetCover(30, 3);
}

const char* SynthSequence::Name(Kind kind)
{
    return kNames[kind];
}

bool SynthSequence::FromName(const std::string& name, Kind& kind)
{
    for (Kind k : Kinds())
        if (name == kNames[k]) {
            kind = k;
            return true;
        }
    return false;
}

std::vector<SynthSequence::Kind> SynthSequence::Kinds()
{
    return {StillNear, StillFar, Moving, MovingFar, Covered};
}

void SynthSequence::SetCover(int first, int count)
{
    m_coverFirst = first;
    m_coverCount = std::max(0, count);
}

bool SynthSequence::IsCovered(int index) const
{
    return index >= m_coverFirst && index < m_coverFirst + m_coverCount;
}

SynthMarker SynthSequence::Pose(int index) const
{
    // Moving kinds cross from 150 mm left of the centre to 150 mm right of it.
    float moved = 0.0f;
    if (IsMoving(m_kind))
        moved = std::clamp(static_cast<float>(Time(index)) - kMoveStart, 0.0f, kMoveSeconds);
    const float x = IsMoving(m_kind) ? -0.5f * kSpeed * kMoveSeconds + kSpeed * moved : 40.0f * m_distance / m_focal;
    const float du = x * m_focal / m_distance;
    // Tilted 10 degrees about an axis 30 degrees off the picture's horizontal: nearly head-on,
    // where a small far marker's pose can swap with its mirror image.
    const float a = 30.0f * 3.14159265f / 180.0f;
    return PoseMarker(kMarker, m_distance, 15.0f + kTurnSpeed * moved, 10.0f * std::cos(a), 10.0f * std::sin(a), du,
                      -30.0f, m_focal);
}

SynthFrame SynthSequence::Frame(int index) const
{
    SynthOptions o = m_options;
    o.noiseSeed = 7777u + static_cast<unsigned>(index); // the same desk, fresh noise each frame
    SynthFrame f = SynthesizeFrame({Pose(index)}, o);
    if (!IsCovered(index) || f.truth.empty())
        return f;
    // A hand over the whole print: an ellipse of skin over the marker and its white margin.
    const SynthTruth& t = f.truth.front();
    cv::Point2f centre(0.0f, 0.0f);
    float radius = 0.0f;
    for (const SPoint2f& c : t.corners)
        centre += cv::Point2f(c.x, c.y) * 0.25f;
    for (const SPoint2f& c : t.corners)
        radius = std::max(radius, static_cast<float>(cv::norm(cv::Point2f(c.x, c.y) - centre)));
    cv::Mat picture = f.Picture();
    cv::ellipse(picture, cv::RotatedRect(centre, cv::Size2f(radius * 3.2f, radius * 2.6f), 20.0f),
                cv::Scalar(120, 150, 205), cv::FILLED, cv::LINE_AA);
    cv::flip(picture, f.frame, 0);
    f.truth.clear();
    return f;
}

} // namespace trk
