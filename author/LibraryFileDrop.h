// Files dropped on the library list from the desktop or a file manager are imported like chosen ones:
// the list takes a drag that carries at least one file of a format that imports (importableFiles), and
// hands those files on. Installed on the list's viewport as an event filter.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QAbstractItemView;

namespace quorvane {

class LibraryFileDrop : public QObject
{
public:
    LibraryFileDrop(QAbstractItemView* list, std::function<void(const QStringList&)> import);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QStringList&)> m_import;
};

} // namespace quorvane
