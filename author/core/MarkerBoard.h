// What the user put on the twenty markers: for each marker the library model file, where its content was
// unpacked, its rotation, offset and scale, and its labels; and which marker is selected. The marker panel
// and the AR view only show the board and hand it the user's actions, so these rules hold without a window.
#pragma once

#include "MarkerDisplay.h"
#include "Scene.h"

#include <QObject>
#include <QStringList>
#include <QUndoStack>

#include <array>

namespace quorvane {

class BoardEdit;
enum class EditKind;

class MarkerBoard : public QObject
{
    Q_OBJECT
public:
    explicit MarkerBoard(QObject* parent = nullptr);

    // The view that shows the board (not owned); none: the board keeps its state alone.
    void setDisplay(MarkerDisplay* display);
    MarkerDisplay* display() const { return m_display; }

    // Every change below is a step of the history, so the user can take it back; opening a scene (setScene)
    // starts the history afresh and marks it saved.
    QUndoStack* history() const { return m_history; }
    // Ends the user's gesture: the next rotation, scale or move is a step of its own. Until then such
    // changes of one marker join the last step (a dial turned is one step, not one per degree).
    void endGesture() { ++m_gesture; }

    static bool isMarker(int n) { return n >= 0 && n < kMarkerCount; }

    // Marker n as a scene stores it: model file, transform, labels. An empty record outside 0..19.
    const MarkerRecord& record(int n) const;
    const QString& modelFile(int n) const { return record(n).modelFile; }
    // Where marker n's content and thumbnail were unpacked; empty while it shows none.
    const QString& contentFile(int n) const;
    const QString& thumbnailFile(int n) const;
    bool isLoaded(int n) const { return !contentFile(n).isEmpty(); }
    // The markers whose model is this library file.
    QList<int> markersUsing(const QString& modelFile) const;
    // Whether any marker shows content.
    bool hasContent() const;
    const Scene& scene() const { return m_scene; }
    ContentFiles contentFiles() const;

    int selected() const { return m_selected; }
    // Selects marker n (-1 or any other number: none).
    void select(int n);

    // Puts a library model on marker n: unpacks it into the temporary folder, shows it, fits it to the
    // marker and selects the marker. The marker keeps its rotation and offset; its labels go with the old
    // content. False when the model cannot be opened or shown: the marker keeps what it had.
    bool associate(int n, const QString& modelFile);
    void clear(int n);
    void clearAll();
    // Replaces every marker by the scene's. Returns the model files that could not be opened or shown:
    // their markers stay empty but keep the reference (a scene opened on another machine loses nothing on
    // the next save), and their transform and labels.
    QStringList setScene(const Scene& scene);

    void setRotation(int n, const std::array<float, 3>& degrees);
    void setScale(int n, float scale);
    // Moves marker n's content (content units).
    void translate(int n, float dx, float dy, float dz);
    void resetPosition(int n);
    void resetRotation(int n);
    // Back to the scale that fits the content to the marker, as it came on; 1 for content without size.
    void resetScale(int n);
    // Rotation, offset and scale all back at once, as one step.
    void resetTransform(int n);
    // Scales the content to fill the printed marker; nothing for content without size.
    void fitToMarker(int n);
    // Stands the content on the marker, centred; nothing for content without size.
    void standOnMarker(int n);
    // Replaces marker n's labels.
    void setLabels(int n, const QList<Label>& labels);
    // The labels as the user edited them in the view, which already shows them.
    void takeLabels(int n, const QList<Label>& labels);

    // A marker as a step of the history keeps it: its record and where its content was unpacked.
    struct MarkerState
    {
        MarkerRecord record;
        QString content;
        QString thumbnail;
        bool operator==(const MarkerState& o) const
        {
            return record == o.record && content == o.content && thumbnail == o.thumbnail;
        }
        bool operator!=(const MarkerState& o) const { return !(*this == o); }
    };
    MarkerState state(int n) const;

signals:
    // Marker n's model or content changed (put on, cleared, replaced by a scene).
    void associationChanged(int n);
    void transformChanged(int n);
    void labelsChanged(int n);
    void selectionChanged(int n);

private:
    friend class BoardEdit;

    struct Unpacked
    {
        QString content;
        QString thumbnail;
    };
    // The model file's content and thumbnail, unpacked; empty when it cannot be opened.
    static Unpacked unpack(const QString& modelFile);
    void setTransform(int n, const MarkerRecord& record);
    // The scale that fits marker n's content to the marker; 1 without content or size.
    float fittedScale(int n) const;
    // Sets marker n's transform as a step of the history.
    void changeTransform(int n, EditKind kind, const MarkerRecord& record);
    // Adds the step from `before` to marker n's state now, when something changed.
    void recordStep(EditKind kind, int n, const MarkerState& before);
    // Puts marker n back into a state the history kept (undo and redo); selects it when selectIt.
    void restore(int n, const MarkerState& state, bool selectIt);

    MarkerDisplay* m_display = nullptr;
    Scene m_scene;
    std::array<Unpacked, kMarkerCount> m_unpacked;
    int m_selected = -1;
    QUndoStack* m_history;
    int m_gesture = 0;
};

} // namespace quorvane
