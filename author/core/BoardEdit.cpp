/*
 * Undo steps of the marker board. Each BoardEdit holds the before and after records of one or more
 * markers and restores them through the board. Rotation, scale and move steps on the same single
 * marker within one gesture merge into one step, and editText() gives each step its name.
 */
#include "BoardEdit.h"

#include <QCoreApplication>

namespace quorvane {

QString editText(EditKind kind)
{
    switch (kind) {
    case EditKind::Associate:
        return QCoreApplication::translate("MarkerBoard", "asociación de modelo");
    case EditKind::Clear:
        return QCoreApplication::translate("MarkerBoard", "borrado de marca");
    case EditKind::ClearAll:
        return QCoreApplication::translate("MarkerBoard", "borrado de todas las marcas");
    case EditKind::Rotate:
        return QCoreApplication::translate("MarkerBoard", "rotación");
    case EditKind::Scale:
        return QCoreApplication::translate("MarkerBoard", "escalado");
    case EditKind::Move:
        return QCoreApplication::translate("MarkerBoard", "traslación");
    case EditKind::ResetRotation:
        return QCoreApplication::translate("MarkerBoard", "rotación a cero");
    case EditKind::ResetScale:
        return QCoreApplication::translate("MarkerBoard", "escala inicial");
    case EditKind::ResetPosition:
        return QCoreApplication::translate("MarkerBoard", "posición inicial");
    case EditKind::ResetTransform:
        return QCoreApplication::translate("MarkerBoard", "transformación inicial");
    case EditKind::FitToMarker:
        return QCoreApplication::translate("MarkerBoard", "escalado automático");
    case EditKind::StandOnMarker:
        return QCoreApplication::translate("MarkerBoard", "traslación automática");
    case EditKind::AddLabel:
        return QCoreApplication::translate("MarkerBoard", "nueva etiqueta");
    case EditKind::EditLabel:
        return QCoreApplication::translate("MarkerBoard", "edición de etiqueta");
    case EditKind::DeleteLabel:
        return QCoreApplication::translate("MarkerBoard", "borrado de etiqueta");
    }
    return QString();
}

namespace {

bool joins(EditKind kind)
{
    // Only these three kinds can merge, and they get id 1. Every other kind gets -1, which
    // QUndoStack never merges.
    return kind == EditKind::Rotate || kind == EditKind::Scale || kind == EditKind::Move;
}

} // namespace

BoardEdit::BoardEdit(MarkerBoard& board, EditKind kind, QList<Change> changes, int gesture)
    : m_board(board), m_kind(kind), m_changes(std::move(changes)), m_gesture(gesture)
{
    setText(editText(kind));
}

void BoardEdit::undo()
{
    // Whatever the user does after an undo starts a new step.
    m_board.endGesture();
    // Reverse order puts back the earliest before state last. The third argument is true only when
    // the step changes a single marker.
    for (auto it = m_changes.crbegin(); it != m_changes.crend(); ++it)
        m_board.restore(it->marker, it->before, m_changes.size() == 1);
    m_done = false;
}

void BoardEdit::redo()
{
    // A step already applied is not applied again, so the redo() that QUndoStack makes on push
    // does nothing when m_done is already set.
    if (m_done)
        return;
    m_board.endGesture();
    for (const Change& c : m_changes)
        m_board.restore(c.marker, c.after, m_changes.size() == 1);
    m_done = true;
}

int BoardEdit::id() const
{
    return joins(m_kind) ? 1 : -1;
}

// QUndoStack offers only commands with the same id, so other is always a joinable BoardEdit. It
// merges only when the kind, gesture and single marker all match. Rotating 0→10 and then 10→25
// becomes one step, 0→25.
bool BoardEdit::mergeWith(const QUndoCommand* other)
{
    const auto* o = static_cast<const BoardEdit*>(other);
    if (o->m_kind != m_kind || o->m_gesture != m_gesture || m_changes.size() != 1 || o->m_changes.size() != 1 ||
        o->m_changes.first().marker != m_changes.first().marker)
        return false;
    m_changes.first().after = o->m_changes.first().after;
    // Turned there and back again: no step at all.
    setObsolete(m_changes.first().after == m_changes.first().before);
    return true;
}

} // namespace quorvane
