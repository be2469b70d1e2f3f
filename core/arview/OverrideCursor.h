// A cursor for the whole program while a piece of work runs, put back on every way out.
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace quorvane {

class OverrideCursor
{
public:
    explicit OverrideCursor(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(QCursor(shape)); }
    ~OverrideCursor() { QGuiApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
};

} // namespace quorvane
