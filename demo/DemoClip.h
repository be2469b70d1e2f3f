// The demo clip that ./run shows in place of a webcam: the sample scene's markers on a desk.
#pragma once

#include "FrameSynth.h"

#include <QString>

#include <vector>

namespace demo {

// The markers as the camera sees them at `phase` (0..1, one loop of the clip).
std::vector<trk::SynthMarker> deskMarkers(float phase);

// A Motion JPEG clip of `seconds`, 640 x 480, 30 frames a second, that loops without a jump.
bool writeDemoClip(const QString& file, float seconds);

} // namespace demo
