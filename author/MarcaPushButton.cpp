/*
 * A checkable marker button that draws one of three pictures: the marker alone, the marker with
 * content, or a preview of that content while the pointer is over it. What it shows is read from a
 * MarkerBoard through m_board and m_marker; the button does not watch the board, so refresh must
 * be called after the board changes. A drop of a library entry stores the entry's model file and
 * picture and emits dropAccepted; refresh uses the stored picture while the board holds that same
 * model file.
 */
#include "MarcaPushButton.h"

#include "MarkerBoard.h"
#include "ModelDragPayload.h"
#include "SmallPicture.h"

#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMimeData>
#include <QUrl>

MarcaPushButton::MarcaPushButton(QWidget* parent) : QPushButton(parent)
{
    setFixedSize(40, 40);
    setIconSize(QSize(32, 32));
    setCheckable(true);
    // With auto-exclusivity, checkable buttons under the same parent check like radio buttons: one
    // at a time.
    setAutoExclusive(true);
    setFlat(false);
    setMouseTracking(true);
    setAcceptDrops(true);
    setText(QString());
}

void MarcaPushButton::setMarkerIcons(const QString& normalPicture, const QString& loadedPicture)
{
    m_iconNormal = QPixmap(normalPicture);
    m_iconLoaded = QPixmap(loadedPicture);
    // Shows the plain picture until refresh, even when the board already holds content.
    showPicture(Shown::Normal);
}

bool MarcaPushButton::setSheetFile(const QString& path)
{
    // A missing file leaves the previous sheet path in place.
    if (!QFileInfo(path).isFile())
        return false;
    m_sheetPath = path;
    return true;
}

void MarcaPushButton::setBoard(const quorvane::MarkerBoard* board, int marker)
{
    m_board = board;
    m_marker = marker;
    refresh();
}

const QString& MarcaPushButton::mainFile() const
{
    // A reference needs an object that outlives the call; this empty string stands for no board.
    static const QString none;
    return m_board ? m_board->contentFile(m_marker) : none;
}

const QString& MarcaPushButton::thumbnailFile() const
{
    static const QString none;
    return m_board ? m_board->thumbnailFile(m_marker) : none;
}

const QString& MarcaPushButton::modelFile() const
{
    static const QString none;
    return m_board ? m_board->modelFile(m_marker) : none;
}

bool MarcaPushButton::loaded() const
{
    return m_board && m_board->isLoaded(m_marker);
}

void MarcaPushButton::refresh()
{
    if (!loaded()) {
        m_iconPreview = QPixmap();
        setToolTip(QString());
        showPicture(Shown::Normal);
        return;
    }
    // The entry's own picture when it came by a drop; the model's thumbnail when it came with a scene.
    m_iconPreview = modelFile() == m_droppedModelFile && !m_droppedPreview.isNull()
                        ? m_droppedPreview
                        : QPixmap::fromImage(quorvane::readSmallPicture(thumbnailFile()));
    setToolTip(modelFile());
    showPicture(Shown::Loaded);
}

void MarcaPushButton::imprimirMarca()
{
    // Existence is checked again at click time, since the file can be removed after setSheetFile.
    if (!m_sheetPath.isEmpty() && QFileInfo(m_sheetPath).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_sheetPath));
}

void MarcaPushButton::showPicture(Shown which)
{
    m_shown = which;
    // Preview, Loaded and Normal pick the matching pixmap; the reference stays valid because the
    // pixmaps are members.
    const QPixmap& picture =
        which == Shown::Preview ? m_iconPreview : (which == Shown::Loaded ? m_iconLoaded : m_iconNormal);
    QIcon icon;
    icon.addPixmap(picture, QIcon::Normal, QIcon::On);
    // The same picture while unchecked, so the button looks alike in both states.
    icon.addPixmap(picture, QIcon::Normal, QIcon::Off);
    setIcon(icon);
}

void MarcaPushButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    // The preview shows on hover only when the board holds content on this marker.
    showPicture(loaded() ? Shown::Preview : Shown::Normal);
}

void MarcaPushButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    showPicture(loaded() ? Shown::Loaded : Shown::Normal);
}

void MarcaPushButton::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the library's own drag format is taken here; files from the desktop are refused.
    if (!event->mimeData()->hasFormat(QString::fromLatin1(quorvane::kModelDataMime))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void MarcaPushButton::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(quorvane::kModelDataMime)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MarcaPushButton::dropEvent(QDropEvent* event)
{
    quorvane::ModelDragPayload payload;
    // The format alone is not enough: the payload must also be read out of the data, or the drop
    // is refused.
    if (!quorvane::payloadOf(event->mimeData(), &payload)) {
        event->ignore();
        return;
    }
    // Both are stored before the signal, so slots connected to dropAccepted can read
    // droppedModelFile.
    m_droppedPreview = payload.preview;
    m_droppedModelFile = payload.modelFile;
    event->acceptProposedAction();
    emit dropAccepted(this);
}
