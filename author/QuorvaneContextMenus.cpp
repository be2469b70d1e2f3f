// Right-click menus of the main window: on a marker button (clear, reset the transform, add a label,
// print the marker) and on the model library (import, delete, show the file in its folder); Delete in
// the library deletes the chosen models.
#include "Quorvane.h"

#include "ui_Quorvane.h"

#include "LibraryEntry.h"
#include "MarcaPushButton.h"
#include "MarkerBoard.h"
#include "MarkerContent.h"
#include "ViewerWidget.h"
#include "myListView.h"
#include "myListWidget.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QStandardItem>
#include <QUrl>

#include <osg/ComputeBoundsVisitor>

// Gives each of the kMarkerCount marker buttons and the library list a custom right-click menu,
// and adds a Delete shortcut to the list that runs eliminarModelo.
void Quorvane::setupContextMenus()
{
    for (int n = 0; n < quorvane::kMarkerCount; ++n) {
        MarcaPushButton* b = markerButtons_[size_t(n)];
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        // The lambda captures n and b by value, so each button's menu opens for its own marker.
        // The click point is mapped from button coordinates to the screen, which QMenu::exec
        // needs.
        connect(b, &QWidget::customContextMenuRequested, this,
                [this, b, n](const QPoint& at) { markerMenu(n, b->mapToGlobal(at)); });
    }
    myListView* list = libraryList->listView();
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint& at) { libraryMenu(list->viewport()->mapToGlobal(at)); });
    auto* remove = new QAction(tr("Eliminar"), list);
    remove->setObjectName(QStringLiteral("actionEliminarModelo"));
    remove->setShortcut(QKeySequence::Delete);
    // Delete acts only while the focus is in the list or its children, so the same key in another
    // control does not delete models.
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(remove, &QAction::triggered, this, &Quorvane::eliminarModelo);
    list->addAction(remove);
}

void Quorvane::markerMenu(int n, const QPoint& globalPos)
{
    // The menu acts on the marker it was opened on, which becomes the selected one.
    board->select(n);
    const bool loaded = board->isLoaded(n);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menuMarca"));
    QAction* clear = menu.addAction(tr("Borrar"));
    // Clearing is also offered for a marker that has a model file but no loaded content, so that
    // file can still be removed from the marker.
    clear->setEnabled(loaded || !board->modelFile(n).isEmpty());
    connect(clear, &QAction::triggered, this, [this, n] { board->clear(n); });
    QAction* reset = menu.addAction(tr("Restablecer rotación, escala y posición"));
    reset->setEnabled(loaded);
    connect(reset, &QAction::triggered, this, [this, n] { board->resetTransform(n); });
    QAction* label = menu.addAction(tr("Añadir etiqueta..."));
    // A label also needs the view's content slot for the marker, the same slot addLabelTo looks
    // for.
    label->setEnabled(loaded && view->slot(n));
    connect(label, &QAction::triggered, this, [this, n] { addLabelTo(n); });
    menu.addSeparator();
    QAction* print = menu.addAction(tr("Imprimir"));
    // Printing needs the button's sheet path; the action then runs the button's own imprimirMarca.
    print->setEnabled(!markerButton(n)->sheetPath().isEmpty());
    connect(print, &QAction::triggered, markerButton(n), &MarcaPushButton::imprimirMarca);
    // The menu runs with the frame loop paused, and a chosen action runs from inside exec while
    // the menu still exists.
    paused([&] { menu.exec(globalPos); });
}

void Quorvane::addLabelTo(int n)
{
    quorvane::MarkerContent* slot = view->slot(n);
    // Without a slot or a content node there is nothing to put a label on.
    if (!slot || !slot->contentNode())
        return;
    // On top of the content, in its middle: where a double-click on it would most likely land.
    osg::Node* content = slot->contentNode();
    osg::ComputeBoundsVisitor bounds;
    content->accept(bounds);
    const osg::BoundingBox& box = bounds.getBoundingBox();
    // The centre of the bounding box's top face, in the content's own coordinates: a box spanning
    // x 0..2, y 0..4 and z 0..1 gives (1, 2, 1). An invalid box gives the origin.
    osg::Vec3d point = box.valid() ? osg::Vec3d(box.center().x(), box.center().y(), box.zMax()) : osg::Vec3d();
    const osg::NodePathList paths = content->getParentalNodePaths();
    // Only the first parental path is used to reach world coordinates; a node with no parents
    // keeps its local point.
    if (!paths.empty())
        point = point * osg::computeLocalToWorld(paths.front());
    paused([&] { view->addLabelAndEdit(n, point); });
}

void Quorvane::libraryMenu(const QPoint& globalPos)
{
    const QList<QStandardItem*> chosen = libraryList->selectedItems();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menuBiblioteca"));
    connect(menu.addAction(tr("Importar...")), &QAction::triggered, this, &Quorvane::importarModelo);
    QAction* remove = menu.addAction(tr("Eliminar"));
    remove->setEnabled(!chosen.isEmpty());
    connect(remove, &QAction::triggered, this, &Quorvane::eliminarModelo);
    QAction* show = menu.addAction(tr("Mostrar en la carpeta"));
    // "Mostrar en la carpeta" uses the first chosen item only, and it stays disabled when nothing
    // is chosen or the entry has no file. The lambda opens the folder that holds that file.
    const QString file = chosen.isEmpty() ? QString() : quorvane::libraryEntry(chosen.first()).modelFile;
    show->setEnabled(!file.isEmpty());
    connect(show, &QAction::triggered, this,
            [file] { QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath())); });
    paused([&] { menu.exec(globalPos); });
}
