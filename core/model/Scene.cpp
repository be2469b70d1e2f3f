/*
 * Converts a Scene to the ".qvs2" byte layout and back, and hands a scene with its unpacked
 * content files to a SceneTarget. Writing runs prepareStream, then writeTransform and writeLabels
 * for each marker. Reading resets the scene, then fills each marker in order through readTransform
 * and readLabels from one ByteReader. Label sizes are converted with the marker's own scale in
 * both directions.
 */
#include "Scene.h"

#include "FileRead.h"
#include "Limits.h"
#include "SaveFile.h"
#include "SceneStream.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace quorvane {

bool Label::operator==(const Label& o) const
{
    return text == o.text && fontColor == o.fontColor && backgroundColor == o.backgroundColor && anchor == o.anchor &&
           distance == o.distance && angle == o.angle && characterSize == o.characterSize;
}

bool MarkerRecord::operator==(const MarkerRecord& o) const
{
    // QString's == treats null and empty strings as equal, so nullness is compared separately. A
    // marker that never had content therefore differs from one whose file is empty.
    return modelFile == o.modelFile && modelFile.isNull() == o.modelFile.isNull() && rotation == o.rotation &&
           translation == o.translation && scale == o.scale && labels == o.labels;
}

double millimetresPerContentUnit(float scale)
{
    // The sign is dropped: a scale of -2 gives 2. A scale of 0, 1e-13, infinity or NaN gives 1, so
    // writeLabels never divides by zero.
    const double s = std::fabs(double(scale));
    return std::isfinite(s) && s > 1e-12 ? s : 1.0;
}

void applyScene(const Scene& scene, const ContentFiles& contents, SceneTarget& target)
{
    QStringList files;
    for (const QString& file : contents) {
        if (!file.isEmpty())
            files << file;
    }
    // Only non-empty files go to prepare. applyMarker is still called for every index, with an
    // empty file for markers without content.
    target.prepare(files);
    for (int i = 0; i < kMarkerCount; ++i)
        target.applyMarker(i, contents[size_t(i)], scene.markers[size_t(i)]);
}

namespace detail {

void prepareStream(QDataStream& out)
{
    // The stream version is pinned so the byte layout does not follow Qt's default; double
    // precision writes each float as 8 bytes.
    out.setVersion(12);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

void writeTransform(QDataStream& out, const MarkerRecord& r)
{
    out << r.rotation[0] << r.rotation[1] << r.rotation[2] << r.translation[0] << r.translation[1] << r.translation[2]
        << r.scale;
}

void writeLabels(QDataStream& out, const QList<Label>& labels, float scale)
{
    // For example, a distance of 50 mm on content of scale 2 is written as 25. readLabels
    // multiplies by the same 2 to get 50 back.
    const double mm = millimetresPerContentUnit(scale);
    out << qint32(labels.size());
    for (const Label& l : labels) {
        out << l.text;
        for (float v : l.fontColor)
            out << v;
        for (float v : l.backgroundColor)
            out << v;
        for (float v : l.anchor)
            out << v;
        // Full precision, so the millimetres read back exactly.
        out << double(l.distance) / mm << double(l.angle) << double(l.characterSize) / mm;
    }
}

void readTransform(ByteReader& in, MarkerRecord* r)
{
    for (float& v : r->rotation)
        v = in.floatAsDouble();
    for (float& v : r->translation)
        v = in.floatAsDouble();
    r->scale = in.floatAsDouble();
}

int labelRoom(int keptSoFar)
{
    // The per-marker cap is cut to what the scene cap leaves and never goes below 0. Once
    // keptSoFar reaches kMaxLabelsPerScene, later markers keep none.
    return std::max(0, std::min(kMaxLabelsPerMarker, kMaxLabelsPerScene - keptSoFar));
}

QList<Label> readLabels(ByteReader& in, int keep, int* leftOut, float scale)
{
    const double mm = millimetresPerContentUnit(scale);
    QList<Label> labels;
    const qint32 count = in.i32();
    // Each label record reads at least one field, so a forged count ends with the data.
    for (qint32 i = 0; i < count && in.ok(); ++i) {
        Label l;
        l.text = in.string();
        for (float& v : l.fontColor)
            v = in.floatAsDouble();
        for (float& v : l.backgroundColor)
            v = in.floatAsDouble();
        for (float& v : l.anchor)
            v = in.floatAsDouble();
        l.distance = float(in.float64() * mm);
        l.angle = in.floatAsDouble();
        l.characterSize = float(in.float64() * mm);
        // A record cut short is dropped here, before it is kept or counted in leftOut.
        if (!in.ok())
            break;
        // Every label becomes a text object in the view: beyond the cap they are only counted.
        if (labels.size() < keep)
            labels.append(l);
        else
            ++*leftOut;
    }
    return labels;
}

} // namespace detail

QByteArray sceneFileBytes(const Scene& scene)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    detail::prepareStream(out);
    out << qint32(1);
    for (const MarkerRecord& r : scene.markers) {
        out << r.modelFile;
        detail::writeTransform(out, r);
        detail::writeLabels(out, r.labels, r.scale);
    }
    return bytes;
}

bool writeSceneFile(const Scene& scene, const QString& path)
{
    return saveFile(path, sceneFileBytes(scene));
}

bool isQvs2Path(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("qvs2"), Qt::CaseInsensitive) == 0;
}

SceneReadStatus readSceneFile(const QString& path, Scene* scene, int* wholeRecords, int* labelsLeftOut)
{
    // This is zeroed before opening, so a CannotOpen result reports no labels left out and leaves
    // the scene untouched.
    if (labelsLeftOut)
        *labelsLeftOut = 0;
    QFile file(path);
    if (!openRegularFile(file))
        return SceneReadStatus::CannotOpen;
    if (isQvs2Path(path))
        return readQvs2(&file, scene, wholeRecords, labelsLeftOut);
    // The ".qvs" reader has no version to reject, so the result is always Ok.
    readQvs(&file, scene, wholeRecords);
    return SceneReadStatus::Ok;
}

SceneReadStatus readQvs2(QIODevice* device, Scene* scene, int* wholeRecords, int* labelsLeftOut)
{
    *scene = Scene();
    if (wholeRecords)
        *wholeRecords = 0;
    int leftOut = 0;
    if (labelsLeftOut)
        *labelsLeftOut = 0;
    ByteReader in(device);
    if (in.i32() != 1)
        return SceneReadStatus::UnsupportedVersion;
    // Labels kept by earlier markers reduce the room each later marker gets.
    int kept = 0;
    for (MarkerRecord& r : scene->markers) {
        r.modelFile = in.string();
        detail::readTransform(in, &r);
        r.labels = detail::readLabels(in, detail::labelRoom(kept), &leftOut, r.scale);
        kept += int(r.labels.size());
        // A marker counts as whole only while the reader is still ok after its labels.
        if (wholeRecords && in.ok())
            ++*wholeRecords;
    }
    if (labelsLeftOut)
        *labelsLeftOut = leftOut;
    return SceneReadStatus::Ok;
}

void readQvs(QIODevice* device, Scene* scene, int* wholeRecords)
{
    *scene = Scene();
    if (wholeRecords)
        *wholeRecords = 0;
    ByteReader in(device);
    for (MarkerRecord& r : scene->markers) {
        r.modelFile = in.string();
        detail::readTransform(in, &r);
        if (wholeRecords && in.ok())
            ++*wholeRecords;
    }
}

} // namespace quorvane
