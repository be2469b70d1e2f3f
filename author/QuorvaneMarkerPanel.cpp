// The marker panel of the main window: the twenty marker buttons, the association of library
// content with a marker, and the controls that turn, scale and move the selected marker's content.
#include "Quorvane.h"

#include "ui_Quorvane.h"

#include "MarcaPushButton.h"
#include "MarkerBoard.h"
#include "MarkerCodes.h"
#include "MarkerContent.h"
#include "OverrideCursor.h"
#include "PlatformPaths.h"
#include "ViewerWidget.h"

#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>

// Fills markerButtons_ in marker order, so position n in the array is marker n. markerButton(),
// connectBoard() and the std::find lookups in the click and drop handlers all rely on this. It
// must run before connectMarkerPanel() and connectBoard(), which read the array.
void Quorvane::setupMarkerPanel()
{
    markerButtons_ = {ui->btn_marca0,  ui->btn_marca1,  ui->btn_marca2,  ui->btn_marca3,  ui->btn_marca4,
                      ui->btn_marca5,  ui->btn_marca6,  ui->btn_marca7,  ui->btn_marca8,  ui->btn_marca9,
                      ui->btn_marca10, ui->btn_marca11, ui->btn_marca12, ui->btn_marca13, ui->btn_marca14,
                      ui->btn_marca15, ui->btn_marca16, ui->btn_marca17, ui->btn_marca18, ui->btn_marca19};
    for (int n = 0; n < quorvane::kMarkerCount; ++n) {
        MarcaPushButton* b = markerButtons_[size_t(n)];
        // Names are built from n and the marker's code. For marker 3 the icons are
        // ":/Quorvane/Marca3.png" and ":/Quorvane/Marca3_loaded.png". The sheet name is the code
        // in lower-case hex, zero-padded to four digits, so a code of 0x1a gives "pdf/001a.pdf".
        b->setMarkerIcons(QStringLiteral(":/Quorvane/Marca%1.png").arg(n),
                          QStringLiteral(":/Quorvane/Marca%1_loaded.png").arg(n));
        // Each sheet is named after its marker's code; a missing one leaves "Imprimir" silent.
        b->setSheetFile(quorvane::programDataPath(
            QStringLiteral("pdf/%1.pdf").arg(trk::kMarkerCodes[size_t(n)], 4, 16, QLatin1Char('0'))));
    }
}

// Wires the panel's commands and transform controls to this window's slots. Every marker button in
// markerButtons_ is connected, so setupMarkerPanel() must have filled the array first.
void Quorvane::connectMarkerPanel()
{
    // The panel is narrow: each command keeps room around its text (in any language) and the others give
    // way, rather than all three being squeezed alike to their text's edges.
    for (QPushButton* b : {ui->btn_borrarSeleccionada, ui->btn_borrarTodas, ui->btn_ImprimirMarcaSeleccionada})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 18);
    for (MarcaPushButton* b : markerButtons_) {
        connect(b, &MarcaPushButton::dropAccepted, this, &Quorvane::nuevaAsociacionMarcaModeloSLOT);
        connect(b, &QPushButton::clicked, this, [this, b] {
            // The marker index is the button's position in markerButtons_, so selection always
            // goes by array order.
            board->select(int(std::find(markerButtons_.begin(), markerButtons_.end(), b) - markerButtons_.begin()));
        });
    }
    connect(ui->btn_borrarSeleccionada, &QPushButton::clicked, this, &Quorvane::borrarMarcaSeleccionada);
    connect(ui->btn_borrarTodas, &QPushButton::clicked, this, &Quorvane::borrarMarcaTodas);
    connect(ui->btn_ImprimirMarcaSeleccionada, &QPushButton::clicked, this, &Quorvane::imprimirMarcaSeleccionada);

    // Each dial has its own slot, but all three end in rotaModelo1(), which reads every dial. The
    // board therefore always gets the full triple.
    connect(ui->dial_1, &QDial::valueChanged, this, &Quorvane::rotaModelo1);
    connect(ui->dial_2, &QDial::valueChanged, this, &Quorvane::rotaModelo2);
    connect(ui->dial_3, &QDial::valueChanged, this, &Quorvane::rotaModelo3);
    // These are connected after the rotation slots, so Qt calls them second and the angle labels
    // follow the board update.
    for (QDial* d : {ui->dial_1, ui->dial_2, ui->dial_3})
        connect(d, &QDial::valueChanged, this, &Quorvane::showAngles);
    connect(ui->btn_resetAngles, &QPushButton::clicked, this, &Quorvane::resetRotacion);
    // qOverload<double> picks the double overload, because escalaModelo has both an int and a
    // double version.
    connect(ui->doubleSpinBox_scale, &QDoubleSpinBox::valueChanged, this, qOverload<double>(&Quorvane::escalaModelo));
    connect(ui->btn_resetScale, &QPushButton::clicked, this, &Quorvane::resetEscala);
    connect(ui->btn_autoScale, &QPushButton::clicked, this, &Quorvane::autoEscalarModeloSeleccionado);
    // Each arrow moves the selected content one unit. Up and down are -1 and +1 on z, front and
    // back on y, and left and right on x.
    connect(ui->btn_up, &QPushButton::clicked, this, &Quorvane::posicionModelo1_up);
    connect(ui->btn_down, &QPushButton::clicked, this, &Quorvane::posicionModelo1_down);
    connect(ui->btn_front, &QPushButton::clicked, this, &Quorvane::posicionModelo1_front);
    connect(ui->btn_back, &QPushButton::clicked, this, &Quorvane::posicionModelo1_back);
    connect(ui->btn_left, &QPushButton::clicked, this, &Quorvane::posicionModelo1_left);
    connect(ui->btn_right, &QPushButton::clicked, this, &Quorvane::posicionModelo1_right);
    connect(ui->btn_center, &QPushButton::clicked, this, &Quorvane::resetPosicion);
    connect(ui->btn_autoTranslate, &QPushButton::clicked, this, &Quorvane::autoTrasladarModeloSeleccionado);
    connect(ui->btn_Play, &QPushButton::clicked, this, &Quorvane::onAnimacionPlay);
    connect(ui->btn_Stop, &QPushButton::clicked, this, &Quorvane::onAnimacionStop);
}

// Gives each button its board index and mirrors the board's signals into the panel. Association
// changes refresh one button, and selection and transform changes refresh the controls.
void Quorvane::connectBoard()
{
    for (int n = 0; n < quorvane::kMarkerCount; ++n)
        markerButtons_[size_t(n)]->setBoard(board, n);
    connect(board, &quorvane::MarkerBoard::associationChanged, this,
            [this](int n) { markerButtons_[size_t(n)]->refresh(); });
    // markerButton() returns null for an index outside the markers, such as -1, so then no button
    // is checked but the controls are still updated.
    connect(board, &quorvane::MarkerBoard::selectionChanged, this, [this](int n) {
        if (MarcaPushButton* b = markerButton(n))
            b->setChecked(true);
        updateControlesMarcaSeleccionada();
    });
    // Only the selected marker's transform is shown, so changes to other markers leave the
    // controls alone.
    connect(board, &quorvane::MarkerBoard::transformChanged, this, [this](int n) {
        if (n == selectedMarker())
            updateControlesMarcaSeleccionada();
    });
    // Labels are edited in the view, which shows them already; the board keeps what the scene saves.
    connect(view, &quorvane::ViewerWidget::labelsEdited, this, [this](int n) {
        // If the view has no slot for n, the edited labels are not passed to the board.
        if (const quorvane::MarkerContent* slot = view->slot(n))
            board->takeLabels(n, slot->record().labels);
    });
}

MarcaPushButton* Quorvane::markerButton(int n) const
{
    // Bounds check: n = -1 or n = kMarkerCount gives nullptr.
    return n >= 0 && n < quorvane::kMarkerCount ? markerButtons_[size_t(n)] : nullptr;
}

int Quorvane::selectedMarker() const
{
    return board->selected();
}

MarcaPushButton* Quorvane::selectedButton() const
{
    return markerButton(selectedMarker());
}

void Quorvane::nuevaAsociacionMarcaModeloSLOT(MarcaPushButton* button)
{
    // A button not in the array yields the array's size as its index, which is checked by
    // isMarker() before any use.
    const int n = int(std::find(markerButtons_.begin(), markerButtons_.end(), button) - markerButtons_.begin());
    if (!quorvane::MarkerBoard::isMarker(n))
        return;
    const QString model = button->droppedModelFile();
    bool associated = false;
    {
        // The wait cursor is scoped to associate() alone, so it is restored before any message
        // appears.
        const quorvane::OverrideCursor wait(Qt::WaitCursor);
        associated = board->associate(n, model);
    }
    // Said, or offered, once the drop has finished: a modal dialog inside the drop would hold the drag open.
    if (!associated) {
        // The zero-delay timer runs the message after the drop event has returned. The model name
        // is captured by value, so the lambda holds its own copy.
        QTimer::singleShot(0, this, [this, model] {
            paused([&] { warn(tr("No se pudo abrir el modelo %1; la marca queda como estaba.").arg(model)); });
        });
        return;
    }
    QTimer::singleShot(0, this, [this] { showLabelsInfo(false); });
}

// Copies a content's angles and scale into the dials and the scale box while their signals are
// blocked. The angle labels are then refreshed directly.
void Quorvane::showControls(const std::array<float, 3>& angles, float scale)
{
    // Showing a content's values must not apply them back: the dials hold whole degrees and the box
    // six decimals, so a round trip would change the content a little (or a lot, for tiny scales).
    const QSignalBlocker b1(ui->dial_1), b2(ui->dial_2), b3(ui->dial_3), b4(ui->doubleSpinBox_scale);
    // static_cast<int> truncates toward zero: 45.7 becomes 45 and -12.9 becomes -12.
    ui->dial_1->setValue(static_cast<int>(angles[0]));
    ui->dial_2->setValue(static_cast<int>(angles[1]));
    ui->dial_3->setValue(static_cast<int>(angles[2]));
    ui->doubleSpinBox_scale->setValue(scale);
    // The blocked dials emit nothing, so the connection that normally updates the labels does not
    // fire; this call does it instead.
    showAngles();
}

void Quorvane::showAngles()
{
    ui->label_anguloX->setText(QStringLiteral("%1°").arg(ui->dial_1->value()));
    ui->label_anguloY->setText(QStringLiteral("%1°").arg(ui->dial_2->value()));
    ui->label_anguloZ->setText(QStringLiteral("%1°").arg(ui->dial_3->value()));
}

void Quorvane::updateControlesMarcaSeleccionada()
{
    const int n = selectedMarker();
    // With no marker selected (a negative index), nothing is touched, and Play and Stop keep their
    // state.
    if (n < 0)
        return;
    const quorvane::MarkerContent* slot = view ? view->slot(n) : nullptr;
    // Play and Stop are enabled only when the selected slot has at least one animation. They are
    // disabled when there is no view or no slot.
    const bool animated = slot && slot->animationCount() > 0;
    ui->btn_Play->setEnabled(animated);
    ui->btn_Stop->setEnabled(animated);
    const quorvane::MarkerRecord& r = board->record(n);
    // A record whose scale is zero or negative leaves the dials and scale box showing their
    // previous values.
    if (r.scale > 0.0f)
        showControls(r.rotation, r.scale);
}

void Quorvane::borrarMarcaSeleccionada()
{
    board->clear(selectedMarker());
    updateControlesMarcaSeleccionada();
}

void Quorvane::borrarMarcaTodas()
{
    // This is read before clearAll(), since afterwards the board is empty. It means the undo hint
    // is shown for eight seconds only when something was actually removed.
    const bool had = board->hasContent();
    board->clearAll();
    updateControlesMarcaSeleccionada();
    // Nothing is asked: it can be taken back, and the user is told how.
    if (had)
        statusBar()->showMessage(tr("Se borraron todas las marcas. Ctrl+Z lo deshace."), 8000);
}

void Quorvane::borrarMarcaIndice(int n)
{
    board->clear(n);
}

void Quorvane::imprimirMarcaSeleccionada()
{
    if (MarcaPushButton* b = selectedButton())
        b->imprimirMarca();
}

void Quorvane::escalaModelo(int value)
{
    // The int is taken as thousandths: 1500 becomes a scale of 1.5.
    escalaModelo(value / 1000.0);
}

void Quorvane::escalaModelo(double value)
{
    board->setScale(selectedMarker(), static_cast<float>(value));
}

// The argument is ignored, and all three dials are read. With dials at 10, 0 and 90, any dial's
// change sends {10, 0, 90}.
void Quorvane::rotaModelo1(int)
{
    board->setRotation(selectedMarker(),
                       {float(ui->dial_1->value()), float(ui->dial_2->value()), float(ui->dial_3->value())});
}

void Quorvane::rotaModelo2(int value)
{
    rotaModelo1(value);
}

void Quorvane::rotaModelo3(int value)
{
    rotaModelo1(value);
}

// Every arrow button comes through here with a unit step, applied to whichever marker the board
// has selected.
void Quorvane::moveSelected(float dx, float dy, float dz)
{
    board->translate(selectedMarker(), dx, dy, dz);
}

void Quorvane::posicionModelo1_up()
{
    moveSelected(0, 0, -1);
}

void Quorvane::posicionModelo1_down()
{
    moveSelected(0, 0, 1);
}

void Quorvane::posicionModelo1_front()
{
    moveSelected(0, -1, 0);
}

void Quorvane::posicionModelo1_back()
{
    moveSelected(0, 1, 0);
}

void Quorvane::posicionModelo1_left()
{
    moveSelected(-1, 0, 0);
}

void Quorvane::posicionModelo1_right()
{
    moveSelected(1, 0, 0);
}

void Quorvane::resetPosicion()
{
    board->resetPosition(selectedMarker());
}

void Quorvane::autoTrasladarModeloSeleccionado()
{
    board->standOnMarker(selectedMarker());
}

void Quorvane::resetEscala()
{
    board->resetScale(selectedMarker());
}

void Quorvane::autoEscalarModeloSeleccionado()
{
    board->fitToMarker(selectedMarker());
}

void Quorvane::resetRotacion()
{
    board->resetRotation(selectedMarker());
}

void Quorvane::onAnimacionPlay()
{
    // Nothing happens when the view has no slot for the selected marker. Only animation 0 is
    // played or stopped.
    if (quorvane::MarkerContent* slot = view->slot(selectedMarker()))
        slot->playAnimation(0);
}

void Quorvane::onAnimacionStop()
{
    if (quorvane::MarkerContent* slot = view->slot(selectedMarker()))
        slot->stopAnimation(0);
}
