#include "DemoScene.h"

#include "Scene.h"

#include <QDir>
#include <QFileInfo>

namespace demo {

const std::vector<Placement>& samplePlacements()
{
    static const std::vector<Placement> placements{
        // The die and the windmill stand on their markers as they were modelled; the poster and the clock lie
        // on theirs as pictures do, a little wider than the marker.
        {0, "dado.qmd", {0, 0, 0}, {0, 0, 0}, 1.0f, nullptr, -120, -125, 0},
        {1, "molino.qmd", {0, 0, 0}, {0, 0, 0}, 1.0f, "Molino de viento", 120, -125, 0},
        {2, "cartel.qmd", {0, 0, 0}, {0, 0, 0}, 0.32f, nullptr, -120, 125, 0},
        {3, "reloj.qmd", {0, 0, 0}, {0, 0, 0}, 0.6f, nullptr, 120, 125, 0},
    };
    return placements;
}

bool writeSampleScene(const QString& modelDir, const QString& sceneFile)
{
    quorvane::Scene scene;
    for (const Placement& p : samplePlacements()) {
        const QString model = QDir(modelDir).absoluteFilePath(QString::fromLatin1(p.model));
        if (!QFileInfo::exists(model))
            return false;
        quorvane::MarkerRecord& r = scene.markers[size_t(p.marker)];
        r.modelFile = model;
        r.rotation = {p.rotation[0], p.rotation[1], p.rotation[2]};
        r.translation = {p.translation[0], p.translation[1], p.translation[2]};
        r.scale = p.scale;
        if (p.label) {
            quorvane::Label label;
            label.text = QString::fromUtf8(p.label);
            // Labels hang in the marker's frame, where up is -z: this one just above the roof, its text up
            // and aside.
            label.anchor = {0.0f, 0.0f, -140.0f};
            label.distance = 45.0f;
            label.angle = -60.0f;
            label.characterSize = 14.0f;
            r.labels = {label};
        }
    }
    return quorvane::writeSceneFile(scene, sceneFile);
}

} // namespace demo
