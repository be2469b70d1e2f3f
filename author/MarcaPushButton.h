// One marker's button in the marker panel: shows the printed marker and what the marker board holds on
// it, and takes library entries dropped on it (the window hands them to the board).
#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QString>

namespace quorvane {
class MarkerBoard;
}

class MarcaPushButton : public QPushButton
{
    Q_OBJECT
public:
    enum class Shown { Normal, Loaded, Preview };

    explicit MarcaPushButton(QWidget* parent = nullptr);

    // The marker's own picture and its picture with content on it, from resource or file paths.
    void setMarkerIcons(const QString& normalPicture, const QString& loadedPicture);
    // Remembers the marker's printable sheet when the file exists; false otherwise.
    bool setSheetFile(const QString& path);
    // The board whose marker this button shows (not owned).
    void setBoard(const quorvane::MarkerBoard* board, int marker);
    // Shows the board's association of the marker again (after it changed).
    void refresh();
    // The model file of the last drop taken, for the window to put on the marker.
    const QString& droppedModelFile() const { return m_droppedModelFile; }

    // What the board holds on this marker.
    const QString& mainFile() const;
    const QString& thumbnailFile() const;
    const QString& modelFile() const;
    bool loaded() const;
    const QString& sheetPath() const { return m_sheetPath; }
    Shown shown() const { return m_shown; }
    const QPixmap& previewPicture() const { return m_iconPreview; }

public slots:
    // Opens the marker's sheet in the desktop's PDF viewer, when the sheet exists.
    void imprimirMarca();

signals:
    void dropAccepted(MarcaPushButton* button);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showPicture(Shown which);

    QPixmap m_iconNormal;
    QPixmap m_iconLoaded;
    QPixmap m_iconPreview;
    QPixmap m_droppedPreview;
    QString m_droppedModelFile;
    QString m_sheetPath;
    const quorvane::MarkerBoard* m_board = nullptr;
    int m_marker = -1;
    Shown m_shown = Shown::Normal;
};
