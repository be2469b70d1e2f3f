#include "MarkerBoard.h"

#include "MarkerCodes.h"
#include "Model.h"

#include <QFileInfo>

namespace quorvane {

namespace {

const MarkerRecord kNoRecord;
const QString kNoFile;

} // namespace

MarkerBoard::MarkerBoard(QObject* parent) : QObject(parent)
{}

void MarkerBoard::setDisplay(MarkerDisplay* display)
{
    m_display = display;
}

const MarkerRecord& MarkerBoard::record(int n) const
{
    return isMarker(n) ? m_scene.markers[size_t(n)] : kNoRecord;
}

const QString& MarkerBoard::contentFile(int n) const
{
    return isMarker(n) ? m_unpacked[size_t(n)].content : kNoFile;
}

const QString& MarkerBoard::thumbnailFile(int n) const
{
    return isMarker(n) ? m_unpacked[size_t(n)].thumbnail : kNoFile;
}

bool MarkerBoard::hasContent() const
{
    for (const Unpacked& u : m_unpacked) {
        if (!u.content.isEmpty())
            return true;
    }
    return false;
}

ContentFiles MarkerBoard::contentFiles() const
{
    ContentFiles files;
    for (int i = 0; i < kMarkerCount; ++i)
        files[size_t(i)] = m_unpacked[size_t(i)].content;
    return files;
}

void MarkerBoard::select(int n)
{
    const int chosen = isMarker(n) ? n : -1;
    m_selected = chosen;
    if (m_display)
        m_display->showSelection(chosen);
    emit selectionChanged(chosen);
}

MarkerBoard::Unpacked MarkerBoard::unpack(const QString& modelFile)
{
    // Model files may come from other people: only a regular file is opened (a pipe or a device could
    // block or never end), and the model unpacks into the temporary folder alone.
    Model_v0_0 model;
    if (!QFileInfo(modelFile).isFile() || !model.load(modelFile) || !QFileInfo::exists(model.mainFile))
        return {};
    return {model.mainFile, model.thumbnailFile};
}

bool MarkerBoard::associate(int n, const QString& modelFile)
{
    if (!isMarker(n))
        return false;
    const Unpacked unpacked = unpack(modelFile);
    if (unpacked.content.isEmpty())
        return false;
    if (m_display && !m_display->showContent(n, unpacked.content))
        return false;
    MarkerRecord& r = m_scene.markers[size_t(n)];
    r.modelFile = modelFile;
    r.labels.clear(); // they hung on the content that went
    m_unpacked[size_t(n)] = unpacked;
    emit associationChanged(n);
    emit labelsChanged(n);
    if (m_display) {
        // New content keeps the marker's rotation and offset, and is fitted to the marker.
        MarkerRecord fitted = r;
        if (const float s = m_display->fittingScale(n, trk::kMarkerSide); s > 0.0f)
            fitted.scale = s;
        setTransform(n, fitted);
    }
    select(n);
    return true;
}

void MarkerBoard::clear(int n)
{
    if (!isMarker(n))
        return;
    m_scene.markers[size_t(n)] = MarkerRecord();
    m_unpacked[size_t(n)] = Unpacked();
    if (m_display) {
        m_display->clearMarker(n);
        m_display->showSelection(m_selected); // a new slot starts unselected
    }
    emit associationChanged(n);
    emit transformChanged(n);
    emit labelsChanged(n);
}

void MarkerBoard::clearAll()
{
    m_scene = Scene();
    m_unpacked = {};
    if (m_display) {
        m_display->clearAll();
        m_display->showSelection(m_selected); // new slots start unselected
    }
    for (int n = 0; n < kMarkerCount; ++n) {
        emit associationChanged(n);
        emit transformChanged(n);
        emit labelsChanged(n);
    }
}

QStringList MarkerBoard::setScene(const Scene& scene)
{
    m_scene = scene;
    m_unpacked = {};
    QStringList missing;
    ContentFiles contents;
    for (int n = 0; n < kMarkerCount; ++n) {
        const QString& model = scene.markers[size_t(n)].modelFile;
        if (model.isEmpty())
            continue;
        m_unpacked[size_t(n)] = unpack(model);
        contents[size_t(n)] = m_unpacked[size_t(n)].content;
    }
    if (m_display) {
        m_display->clearAll();
        applyScene(scene, contents, *m_display);
        m_display->showSelection(m_selected); // new slots start unselected
    }
    for (int n = 0; n < kMarkerCount; ++n) {
        const QString& model = scene.markers[size_t(n)].modelFile;
        if (model.isEmpty())
            continue;
        // Content the view could not read is not on the marker either.
        if (m_display && !contents[size_t(n)].isEmpty() && !m_display->showsContent(n))
            m_unpacked[size_t(n)] = Unpacked();
        if (m_unpacked[size_t(n)].content.isEmpty() && !missing.contains(model))
            missing << model;
    }
    for (int n = 0; n < kMarkerCount; ++n) {
        emit associationChanged(n);
        emit transformChanged(n);
        emit labelsChanged(n);
    }
    return missing;
}

void MarkerBoard::setTransform(int n, const MarkerRecord& record)
{
    MarkerRecord& r = m_scene.markers[size_t(n)];
    r.rotation = record.rotation;
    r.translation = record.translation;
    r.scale = record.scale;
    if (m_display)
        m_display->showTransform(n, r);
    emit transformChanged(n);
}

void MarkerBoard::setRotation(int n, const std::array<float, 3>& degrees)
{
    if (!isMarker(n))
        return;
    MarkerRecord r = record(n);
    r.rotation = degrees;
    setTransform(n, r);
}

void MarkerBoard::setScale(int n, float scale)
{
    if (!isMarker(n))
        return;
    MarkerRecord r = record(n);
    r.scale = scale;
    setTransform(n, r);
}

void MarkerBoard::translate(int n, float dx, float dy, float dz)
{
    if (!isMarker(n))
        return;
    MarkerRecord r = record(n);
    r.translation = {r.translation[0] + dx, r.translation[1] + dy, r.translation[2] + dz};
    setTransform(n, r);
}

void MarkerBoard::resetPosition(int n)
{
    if (!isMarker(n))
        return;
    MarkerRecord r = record(n);
    r.translation = {0.0f, 0.0f, 0.0f};
    setTransform(n, r);
}

void MarkerBoard::resetRotation(int n)
{
    setRotation(n, {0.0f, 0.0f, 0.0f});
}

void MarkerBoard::resetScale(int n)
{
    setScale(n, 1.0f);
}

void MarkerBoard::fitToMarker(int n)
{
    if (!isMarker(n) || !m_display)
        return;
    if (const float s = m_display->fittingScale(n, trk::kMarkerSide); s > 0.0f)
        setScale(n, s);
}

void MarkerBoard::standOnMarker(int n)
{
    std::array<float, 3> offset{};
    if (!isMarker(n) || !m_display || !m_display->standingOffset(n, &offset))
        return;
    MarkerRecord r = record(n);
    r.translation = offset;
    setTransform(n, r);
}

void MarkerBoard::setLabels(int n, const QList<Label>& labels)
{
    if (!isMarker(n))
        return;
    m_scene.markers[size_t(n)].labels = labels;
    if (m_display)
        m_display->showLabels(n, labels);
    emit labelsChanged(n);
}

void MarkerBoard::takeLabels(int n, const QList<Label>& labels)
{
    if (!isMarker(n))
        return;
    m_scene.markers[size_t(n)].labels = labels;
    emit labelsChanged(n);
}

} // namespace quorvane
