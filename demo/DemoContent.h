// The sample library's sources, made by code so that the repository keeps no binary content: each writer
// puts its files into `dir` and says false when one of them cannot be written.
#pragma once

#include <QString>

namespace demo {

// "dado.obj" with its material "dado.mtl" and texture "dado.png": a die, 80 units a side, standing on y = 0.
bool writeDie(const QString& dir);

// "molino.gltf": a windmill whose sails turn (one node animation, four seconds a turn), buffers embedded.
bool writeWindmill(const QString& dir);

// "cartel.png": a greeting poster, its text set in `fontFile`.
bool writePoster(const QString& dir, const QString& fontFile);

// "reloj.avi": a four-second clock whose hand sweeps once round its dial, numbers set in `fontFile`.
bool writeClock(const QString& dir, const QString& fontFile);

} // namespace demo
