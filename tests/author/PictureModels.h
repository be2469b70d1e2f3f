// Model files made from pictures through the guard, as an import makes them (no display needed), and
// where such a model file's content unpacks. No widgets: the headless tests of the author core use them.
#pragma once

#include "ImportReporter.h"
#include "Model.h"
#include "ModelImporter.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

namespace testutil {

// A picture of one colour, imported as the model file DIR/NAME.qmd. Empty when it fails.
inline QString pictureModel(const QString& dir, const QString& name, const QColor& colour, int side = 64)
{
    QDir().mkpath(dir);
    const QString picture = QDir(dir).filePath(QStringLiteral("src_%1.png").arg(name));
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(colour);
    if (!img.save(picture))
        return {};
    const QString model = QDir(dir).filePath(name + QStringLiteral(".qmd"));
    quorvane::StderrImportReporter reporter;
    quorvane::ModelImporter importer(&reporter);
    const bool ok = importer.importFile(picture, model);
    QFile::remove(picture);
    return ok ? model : QString();
}

// The content of a model file, unpacked as a marker takes it; empty when it cannot be.
inline QString contentFile(const QString& modelFile)
{
    quorvane::Model_v0_0 model;
    return model.load(modelFile) ? model.mainFile : QString();
}

} // namespace testutil
