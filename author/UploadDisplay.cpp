/*
 * Shows upload progress in a frameless, non-modal tool window centred over a window. That window
 * is disabled from started() until finished(), and the destructor calls finished() so it is
 * re-enabled even when the caller did not.
 */
#include "UploadDisplay.h"

#include "procesandoWidget.h"

#include <QApplication>
#include <QWidget>

namespace quorvane {

UploadDisplay::~UploadDisplay()
{
    finished();
}

void UploadDisplay::started(const QString& /*fileName*/, qint64 /*totalBytes*/)
{
    m_cancelled = false;
    // The owner is used if it still exists. Otherwise the active window is used, which may be
    // null, and then nothing is disabled or centred.
    m_window = m_owner ? m_owner.data() : QApplication::activeWindow();
    // A window of its own over the active one: it stays usable while that window is disabled.
    m_display = new procesandoWidget(m_window);
    m_display->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    m_display->setWindowModality(Qt::NonModal);
    m_display->setAttribute(Qt::WA_DeleteOnClose, false);
    m_display->setText(QApplication::translate("procesandoWidget", "Subiendo escena"));
    m_display->adjustSize();
    if (m_window) {
        const QRect frame = m_window->frameGeometry();
        m_display->move(frame.center() - QPoint(m_display->width() / 2, m_display->height() / 2));
        m_window->setEnabled(false);
    }
    m_display->setEnabled(true);
    m_display->show();
    m_display->raise();
}

void UploadDisplay::progressed(qint64 sentBytes, qint64 totalBytes)
{
    if (m_display)
        m_display->setProgress(sentBytes, totalBytes);
}

bool UploadDisplay::cancelRequested() const
{
    return m_display && m_display->cancelRequested();
}

void UploadDisplay::finished()
{
    if (m_window)
        m_window->setEnabled(true);
    m_window = nullptr;
    if (m_display) {
        // Cancellation is read before the display is deleted. Once set, it stays set until the
        // next started().
        m_cancelled = m_cancelled || m_display->cancelRequested();
        m_display->close();
        delete m_display;
    }
}

} // namespace quorvane
