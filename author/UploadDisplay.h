// The upload's progress as the user sees it: the processing display over the active window, which is
// disabled while the upload runs; the display's own "Cancelar" stays usable and stops the upload.
#pragma once

#include "UploadProgress.h"
#include "procesandoWidget.h"

#include <QPointer>

class QWidget;

namespace quorvane {

class UploadDisplay : public UploadProgress
{
public:
    // `window` is disabled while the upload runs (by default the active window, which may be none
    // when the desktop has not yet passed the focus).
    explicit UploadDisplay(QWidget* window = nullptr) : m_owner(window) {}
    ~UploadDisplay() override;
    UploadDisplay(const UploadDisplay&) = delete;
    UploadDisplay& operator=(const UploadDisplay&) = delete;

    void started(const QString& fileName, qint64 totalBytes) override;
    void progressed(qint64 sentBytes, qint64 totalBytes) override;
    bool cancelRequested() const override;
    void finished() override;

    // The display while the upload runs (none before and after), and whether the user stopped it.
    procesandoWidget* display() const { return m_display; }
    bool wasCancelled() const { return m_cancelled; }

private:
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_window;
    QPointer<procesandoWidget> m_display;
    bool m_cancelled = false;
};

} // namespace quorvane
