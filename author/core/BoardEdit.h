// One step of the marker board's history: the markers it changed, as they were before and after. The
// board makes the step once the change is done; undo and redo put the markers back into either state.
#pragma once

#include "MarkerBoard.h"

#include <QList>
#include <QString>
#include <QUndoCommand>

namespace quorvane {

// What the user did; it names the step in "Deshacer …" and "Rehacer …".
enum class EditKind {
    Associate,
    Clear,
    ClearAll,
    Rotate,
    Scale,
    Move,
    ResetRotation,
    ResetScale,
    ResetPosition,
    ResetTransform,
    FitToMarker,
    StandOnMarker,
    AddLabel,
    EditLabel,
    DeleteLabel,
};

// The step's name, as the Edit menu shows it after "Deshacer" or "Rehacer".
QString editText(EditKind kind);

class BoardEdit : public QUndoCommand
{
public:
    struct Change
    {
        int marker;
        MarkerBoard::MarkerState before;
        MarkerBoard::MarkerState after;
    };

    // The changes are done already: the first redo, which the history runs when it takes the step,
    // leaves the board as it is.
    BoardEdit(MarkerBoard& board, EditKind kind, QList<Change> changes, int gesture);

    void undo() override;
    void redo() override;
    // Turning, scaling and moving join steps of the same kind, marker and gesture.
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    EditKind kind() const { return m_kind; }

private:
    MarkerBoard& m_board;
    EditKind m_kind;
    QList<Change> m_changes;
    int m_gesture;
    bool m_done = true;
};

} // namespace quorvane
