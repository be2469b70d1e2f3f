/*
 * Holds the scene's marker records along with each marker's unpacked content and thumbnail paths,
 * keeps an optional display in step with them, and records user edits on an undo stack. An edit
 * reads the marker's state, changes the record, updates the display and emits the change signals.
 * recordStep then pushes a BoardEdit only when the state really differs. restore is how those
 * steps put a state back, touching only what differs. setScene clears the history and unpacks
 * every marker's model afresh.
 */
#include "MarkerBoard.h"

#include "BoardEdit.h"
#include "MarkerCodes.h"
#include "Model.h"

#include <QFileInfo>

namespace quorvane {

namespace {

// Returned by reference for a marker number out of range, so callers always get a valid reference
// to an empty value.
const MarkerRecord kNoRecord;
const QString kNoFile;

} // namespace

MarkerBoard::MarkerBoard(QObject* parent) : QObject(parent), m_history(new QUndoStack(this))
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

MarkerBoard::MarkerState MarkerBoard::state(int n) const
{
    if (!isMarker(n))
        return {};
    return {m_scene.markers[size_t(n)], m_unpacked[size_t(n)].content, m_unpacked[size_t(n)].thumbnail};
}

void MarkerBoard::recordStep(EditKind kind, int n, const MarkerState& before)
{
    // An edit that leaves the state equal, such as setScale with the current scale, pushes no
    // step. One that does differ is pushed with the state after the change as its second half.
    if (state(n) != before)
        m_history->push(new BoardEdit(*this, kind, {{n, before, state(n)}}, m_gesture));
}

void MarkerBoard::restore(int n, const MarkerState& s, bool selectIt)
{
    MarkerRecord& r = m_scene.markers[size_t(n)];
    Unpacked& u = m_unpacked[size_t(n)];
    // These flags compare the old values with `s` before they are overwritten. New content counts
    // as new model, transform and labels, because the display needs all of them for the new
    // content.
    const bool newContent = u.content != s.content;
    const bool newModel = newContent || r.modelFile != s.record.modelFile;
    const bool newTransform = newContent || r.rotation != s.record.rotation || r.translation != s.record.translation ||
                              r.scale != s.record.scale;
    const bool newLabels = newContent || r.labels != s.record.labels;
    r = s.record;
    u = {s.content, s.thumbnail};
    if (m_display) {
        // When the display cannot show the content, the unpacked paths are emptied but the record
        // keeps its model file, so the marker stays associated while showing nothing.
        if (newContent && !u.content.isEmpty() && !m_display->showContent(n, u.content)) {
            // The unpacked file went away meanwhile: the marker keeps its reference, as a scene's would.
            u = Unpacked();
            m_display->clearMarker(n);
        } else if (newContent && u.content.isEmpty()) {
            m_display->clearMarker(n);
        }
        if (newTransform)
            m_display->showTransform(n, r);
        if (newLabels)
            m_display->showLabels(n, r.labels);
        if (newContent)
            m_display->showSelection(m_selected); // a new slot starts unselected
    }
    // The signals follow the same flags, so listeners hear only about what this restore changed.
    if (newModel)
        emit associationChanged(n);
    if (newTransform)
        emit transformChanged(n);
    if (newLabels)
        emit labelsChanged(n);
    // The user sees what was taken back or done again.
    if (selectIt && m_selected != n)
        select(n);
}

QList<int> MarkerBoard::markersUsing(const QString& modelFile) const
{
    QList<int> markers;
    if (modelFile.isEmpty())
        return markers;
    // Both sides are made absolute, so a relative and an absolute spelling of the same file match.
    // An empty name matches no marker.
    const QString wanted = QFileInfo(modelFile).absoluteFilePath();
    for (int n = 0; n < kMarkerCount; ++n) {
        const QString& used = m_scene.markers[size_t(n)].modelFile;
        if (!used.isEmpty() && QFileInfo(used).absoluteFilePath() == wanted)
            markers << n;
    }
    return markers;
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
    // Any number isMarker rejects selects nothing (-1), both on the display and in the signal.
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
    // Unpacking also fails when the loaded model's main file does not exist. Every failure returns
    // empty paths.
    if (!QFileInfo(modelFile).isFile() || !model.load(modelFile) || !QFileInfo::exists(model.mainFile))
        return {};
    return {model.mainFile, model.thumbnailFile};
}

bool MarkerBoard::associate(int n, const QString& modelFile)
{
    if (!isMarker(n))
        return false;
    // The state is taken before unpacking so the step's before half is the old association.
    const MarkerState before = state(n);
    const Unpacked unpacked = unpack(modelFile);
    if (unpacked.content.isEmpty())
        return false;
    // A failed unpack, or a display that will not show the content, returns false with the board
    // unchanged and no step recorded.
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
        // setTransform rather than changeTransform, so the fitting joins the single Associate step
        // recorded below instead of making its own.
        setTransform(n, fitted);
    }
    select(n);
    recordStep(EditKind::Associate, n, before);
    return true;
}

void MarkerBoard::clear(int n)
{
    if (!isMarker(n))
        return;
    const MarkerState before = state(n);
    m_scene.markers[size_t(n)] = MarkerRecord();
    m_unpacked[size_t(n)] = Unpacked();
    if (m_display) {
        m_display->clearMarker(n);
        m_display->showSelection(m_selected); // a new slot starts unselected
    }
    emit associationChanged(n);
    // All three signals fire even when the marker was already empty; the step is recorded only if
    // something changed.
    emit transformChanged(n);
    emit labelsChanged(n);
    recordStep(EditKind::Clear, n, before);
}

void MarkerBoard::clearAll()
{
    QList<BoardEdit::Change> changes;
    // The changes are gathered before the reset and only for markers that were not empty, so undo
    // restores them as one ClearAll step. When every marker was already empty, no step is pushed,
    // but the signals still fire.
    for (int n = 0; n < kMarkerCount; ++n) {
        if (state(n) != MarkerState())
            changes.append({n, state(n), MarkerState()});
    }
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
    if (!changes.isEmpty())
        m_history->push(new BoardEdit(*this, EditKind::ClearAll, changes, m_gesture));
}

QStringList MarkerBoard::setScene(const Scene& scene)
{
    // A scene opened is where the history starts, and it is as saved.
    m_history->clear();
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
        // Each model is listed once even when several markers use it. The list covers models that
        // failed to unpack as well as those the display refused.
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
    // No range check here; the code that calls this checks n first. Only rotation, translation and
    // scale are copied from `record`.
    MarkerRecord& r = m_scene.markers[size_t(n)];
    r.rotation = record.rotation;
    r.translation = record.translation;
    r.scale = record.scale;
    if (m_display)
        m_display->showTransform(n, r);
    emit transformChanged(n);
}

void MarkerBoard::changeTransform(int n, EditKind kind, const MarkerRecord& record)
{
    const MarkerState before = state(n);
    setTransform(n, record);
    recordStep(kind, n, before);
}

void MarkerBoard::setRotation(int n, const std::array<float, 3>& degrees)
{
    if (!isMarker(n))
        return;
    MarkerRecord r = record(n);
    r.rotation = degrees;
    changeTransform(n, EditKind::Rotate, r);
}

void MarkerBoard::setScale(int n, float scale)
{
    if (!isMarker(n))
        return;
    MarkerRecord r = record(n);
    r.scale = scale;
    changeTransform(n, EditKind::Scale, r);
}

void MarkerBoard::translate(int n, float dx, float dy, float dz)
{
    if (!isMarker(n))
        return;
    MarkerRecord r = record(n);
    // The move is relative: for example, a translation of (1, 0, 0) moved by (0.5, 0, 0) becomes
    // (1.5, 0, 0).
    r.translation = {r.translation[0] + dx, r.translation[1] + dy, r.translation[2] + dz};
    changeTransform(n, EditKind::Move, r);
}

void MarkerBoard::resetPosition(int n)
{
    if (!isMarker(n))
        return;
    MarkerRecord r = record(n);
    r.translation = {0.0f, 0.0f, 0.0f};
    changeTransform(n, EditKind::ResetPosition, r);
}

void MarkerBoard::resetRotation(int n)
{
    if (!isMarker(n))
        return;
    MarkerRecord r = record(n);
    r.rotation = {0.0f, 0.0f, 0.0f};
    changeTransform(n, EditKind::ResetRotation, r);
}

float MarkerBoard::fittedScale(int n) const
{
    // The scale the content got when it came on the marker: scale 1 may be a dot or fill the room.
    const float fitted = m_display ? m_display->fittingScale(n, trk::kMarkerSide) : 0.0f;
    // Without a display, or with a non-positive fitting scale, the reset scale is 1.
    return fitted > 0.0f ? fitted : 1.0f;
}

void MarkerBoard::resetScale(int n)
{
    if (!isMarker(n))
        return;
    MarkerRecord r = record(n);
    r.scale = fittedScale(n);
    changeTransform(n, EditKind::ResetScale, r);
}

void MarkerBoard::resetTransform(int n)
{
    if (!isMarker(n))
        return;
    MarkerRecord r = record(n);
    r.rotation = {0.0f, 0.0f, 0.0f};
    r.translation = {0.0f, 0.0f, 0.0f};
    r.scale = fittedScale(n);
    changeTransform(n, EditKind::ResetTransform, r);
}

void MarkerBoard::fitToMarker(int n)
{
    // Unlike resetScale, this does nothing at all without a display or a positive fitting scale.
    if (!isMarker(n) || !m_display)
        return;
    const float s = m_display->fittingScale(n, trk::kMarkerSide);
    if (s <= 0.0f)
        return;
    MarkerRecord r = record(n);
    r.scale = s;
    changeTransform(n, EditKind::FitToMarker, r);
}

void MarkerBoard::standOnMarker(int n)
{
    std::array<float, 3> offset{};
    // When the display gives no standing offset, nothing changes and no step is recorded.
    if (!isMarker(n) || !m_display || !m_display->standingOffset(n, &offset))
        return;
    MarkerRecord r = record(n);
    r.translation = offset;
    changeTransform(n, EditKind::StandOnMarker, r);
}

namespace {

EditKind labelEdit(const QList<Label>& before, const QList<Label>& after)
{
    // The kind is chosen from the label count alone: more labels means AddLabel, fewer means
    // DeleteLabel, and the same number means EditLabel.
    if (after.size() > before.size())
        return EditKind::AddLabel;
    return after.size() < before.size() ? EditKind::DeleteLabel : EditKind::EditLabel;
}

} // namespace

void MarkerBoard::setLabels(int n, const QList<Label>& labels)
{
    if (!isMarker(n))
        return;
    const MarkerState before = state(n);
    m_scene.markers[size_t(n)].labels = labels;
    if (m_display)
        m_display->showLabels(n, labels);
    emit labelsChanged(n);
    recordStep(labelEdit(before.record.labels, labels), n, before);
}

// Same as setLabels except that the display is not told. Only the record, the signal and the
// history change.
void MarkerBoard::takeLabels(int n, const QList<Label>& labels)
{
    if (!isMarker(n))
        return;
    const MarkerState before = state(n);
    m_scene.markers[size_t(n)].labels = labels;
    emit labelsChanged(n);
    recordStep(labelEdit(before.record.labels, labels), n, before);
}

} // namespace quorvane
