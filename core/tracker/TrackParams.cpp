/*
 * Checks TrackParams against its documented ranges: the filter must be one of the three enum
 * values, and each field must pass the inclusive In range test.
 */
#include "TrackParams.h"

namespace trk {

namespace {

// Written so that NaN fails every range.
template <typename T>
bool In(T v, T low, T high)
{
    // Any comparison with NaN is false, so NaN returns false.
    return v >= low && v <= high;
}

} // namespace

bool TrackParams::IsValid() const
{
    const bool filterKnown = filter == FilterOff || filter == FilterCorners || filter == FilterPose;
    // In's lower bound is inclusive, so the separate "> 0.0" tests exclude zero; gateDegrees may
    // be exactly 0 (gate off) or else 1..90.
    return filterKnown && minCutoff > 0.0 && In(minCutoff, 0.0, 1000.0) && In(beta, 0.0, 100.0) && speedCutoff > 0.0 &&
           In(speedCutoff, 0.0, 1000.0) && (gateDegrees == 0.0f || In(gateDegrees, 1.0f, 90.0f)) &&
           In(holdFrames, 0, 300) && nominalInterval > 0.0 && In(nominalInterval, 0.0, 1.0);
}

} // namespace trk
