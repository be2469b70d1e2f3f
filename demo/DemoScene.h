// The sample scene: which model stands on which marker, how it is turned, scaled and labelled, and where
// that marker lies on the desk of the demo clip.
#pragma once

#include <QString>

#include <vector>

namespace demo {

struct Placement
{
    int marker;
    const char* model;    // model file name in the sample library
    float rotation[3];    // degrees about x, y, z, as the author's dials set them
    float translation[3]; // content units, as the author's arrows set them
    float scale;
    const char* label; // a label on the content, or null
    // The demo clip: the marker's centre on the desk (millimetres) and its turn in the desk's plane.
    float deskX, deskY, spin;
};

const std::vector<Placement>& samplePlacements();

// Writes the scene file (".qvs2") that places the sample library's models, found in `modelDir`.
bool writeSampleScene(const QString& modelDir, const QString& sceneFile);

} // namespace demo
