// The screenshot taker's two runs, one per program (each program's translations are installed alone).
#pragma once

#include <QString>

#include <cstdio>

namespace shots {

struct Run
{
    QString language;     // "es", "en", ...
    QString out;          // where the PNG files go
    QString input;        // author: the sample library folder; viewer: the scene to open
    QString clip;         // viewer: the clip the file camera plays
    QString translations; // the program's translation files
    QString work;         // a private folder for the desk picture and the sample scene
};

int authorShots(const Run& run);
int viewerShots(const Run& run);

} // namespace shots
