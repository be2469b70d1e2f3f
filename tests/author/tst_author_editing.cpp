// Quorvane Author as a desktop editor: undo and redo from the Edit menu and the keyboard, the changed
// mark and the save question only when something changed (Cancel keeps everything), numbers typed with a
// point or a comma in Spanish, the warning before deleting a model the scene uses, recent scenes, the
// right-click menus and the status bar.
#include "ActiveWindow.h"
#include "AuthorTestUtil.h"
#include "DialogAnswers.h"
#include "MarcaPushButton.h"
#include "MarkerBoard.h"
#include "Quorvane.h"
#include "Resources.h"
#include "ViewerWidget.h"
#include "myListView.h"
#include "myListWidget.h"
#include "ui_Quorvane.h"

#include <QtTest>

#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QUndoStack>

using namespace quorvane;

// Each private slot is a QtTest test function, run in declaration order. Every test builds its own
// window through window(), so no test depends on another's scene, although stored settings such as
// the recent-scene list are shared.
class TestAuthorEditing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void undoAndRedoFromTheMenuAndKeys();
    void saveQuestionOnlyWhenChanged();
    // QtTest runs cancelKeepsEverything once for each row this function adds, handing it that
    // row's command.
    void cancelKeepsEverything_data();
    void cancelKeepsEverything();
    void decimalsWithPointOrComma_data();
    void decimalsWithPointOrComma();
    void dialsShowTheirAngles();
    void deletingAModelTheSceneUses();
    void recentScenesAndTitle();
    void markerMenu();
    void statusSaysWhatToDoNext();

private:
    // Returns a new 1180 x 760 window, already shown and owned by the caller; if the window is
    // never exposed the test only warns and goes on.
    std::unique_ptr<Quorvane> window();
    QAction* action(Quorvane& w, const char* name) { return w.findChild<QAction*>(QString::fromLatin1(name)); }

    // Holds the model library and every scene file the tests write; QTemporaryDir removes it when
    // the test object is destroyed.
    QTemporaryDir m_tmp;
    QString m_lib, m_red, m_blue;
};

// Runs once before the first test. The two picture models built here are shared by every test and
// never deleted, unlike the one deletingAModelTheSceneUses builds for itself.
void TestAuthorEditing::initTestCase()
{
    initResources();
    testutil::skipLabelsInfo();
    testutil::RecordingHooks::install();
    m_lib = m_tmp.filePath(QStringLiteral("library"));
    m_red = testutil::pictureModel(m_lib, QStringLiteral("rojo"), Qt::red);
    m_blue = testutil::pictureModel(m_lib, QStringLiteral("azul"), Qt::blue);
    // An empty path means a model could not be written, and every later drop of it would fail.
    QVERIFY(!m_red.isEmpty() && !m_blue.isEmpty());
}

std::unique_ptr<Quorvane> TestAuthorEditing::window()
{
    auto w = std::make_unique<Quorvane>();
    w->resize(1180, 760);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        qWarning("window not exposed");
    return w;
}

void TestAuthorEditing::undoAndRedoFromTheMenuAndKeys()
{
    auto w = window();
    QAction* undo = action(*w, "actionDeshacer");
    QAction* redo = action(*w, "actionRehacer");
    // The history starts empty, so both actions are disabled and undo shows its bare text.
    QVERIFY(undo && redo && !undo->isEnabled() && !redo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("Deshacer"));

    QVERIFY(testutil::dropModel(w->markerButton(4), m_red));
    QCOMPARE(undo->text(), QStringLiteral("Deshacer asociación de modelo"));
    QVERIFY(w->isWindowModified());
    // A drop on a loaded marker replaces it, and undo brings the old model back.
    QVERIFY(testutil::dropModel(w->markerButton(4), m_blue));
    // The scale after the blue model is fitted, kept so the redo below can show it comes back
    // unchanged.
    const float fitted = w->markerBoard().record(4).scale;
    // The dial turned with the mouse, pressed, dragged and let go: one step.
    QDial* dial = w->form()->dial_2;
    // The drag goes from the right edge at mid-height to the bottom edge at mid-width, with one
    // move between. The exact angle depends on the dial's range, so only a nonzero value is
    // required.
    const QPoint from(dial->width() - 4, dial->height() / 2), to(dial->width() / 2, dial->height() - 4);
    QTest::mousePress(dial, Qt::LeftButton, {}, from);
    QTest::mouseMove(dial, (from + to) / 2);
    QTest::mouseMove(dial, to);
    QTest::mouseRelease(dial, Qt::LeftButton, {}, to);
    const int turned = dial->value();
    QVERIFY(turned != 0);
    // dial_2 drives the Y angle alone; X and Z stay 0.
    QCOMPARE(w->markerBoard().record(4).rotation, (std::array<float, 3>{0, float(turned), 0}));
    QTest::qWait(0); // the gesture ends once the dial has taken the release
    QCOMPARE(undo->text(), QStringLiteral("Deshacer rotación"));
    // Three entries: the red drop, the blue drop, and the whole drag merged into one rotation.
    QCOMPARE(w->markerBoard().history()->count(), 3);

    // Undoing the rotation resets the record, the dial and its label together.
    undo->trigger();
    QCOMPARE(w->markerBoard().record(4).rotation, (std::array<float, 3>{0, 0, 0}));
    QCOMPARE(w->form()->dial_2->value(), 0);
    QCOMPARE(w->form()->label_anguloY->text(), QStringLiteral("0°"));
    QCOMPARE(redo->text(), QStringLiteral("Rehacer rotación"));
    // The second undo reverts the replacing drop: the board, the viewer slot's picture and the
    // button's tooltip all go back to the red model.
    undo->trigger();
    QCOMPARE(w->markerBoard().modelFile(4), m_red);
    QVERIFY(w->viewWidget()->slot(4)->fileName().endsWith(QStringLiteral("rojo.png")));
    QVERIFY(w->markerButton(4)->toolTip().endsWith(QStringLiteral("rojo.qmd")));

    // The keys: Ctrl+Shift+Z and Ctrl+Y redo, Ctrl+Z undoes.
    QVERIFY(testutil::makeActive(w.get()));
    // Redo follows stack order: Ctrl+Shift+Z brings back the blue drop first, then Ctrl+Y the
    // rotation.
    QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w->markerBoard().modelFile(4), m_blue);
    QTest::keyClick(w.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w->markerBoard().record(4).rotation, (std::array<float, 3>{0, float(turned), 0}));
    QCOMPARE(w->markerBoard().record(4).scale, fitted);
    // Three undos empty the board again: rotation, blue drop, red drop.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!w->markerButton(4)->loaded());
    QVERIFY(w->viewWidget()->slot(4)->fileName().isEmpty());
    // Back where it started: nothing to save.
    QVERIFY(!w->isWindowModified());
    // No answers are given, so any dialog on close would be counted, and the count must stay 0.
    DialogAnswers none;
    QVERIFY(w->close());
    QCOMPARE(none.dialogs, 0);
}

// A saved scene and a reopened, unchanged scene never ask anything; only a change brings the save
// question.
void TestAuthorEditing::saveQuestionOnlyWhenChanged()
{
    const QString file = m_tmp.filePath(QStringLiteral("sin_cambios.qvs2"));
    {
        // Scoped so this first window is destroyed before the second one opens the same file.
        auto w = window();
        QVERIFY(testutil::dropModel(w->markerButton(1), m_red));
        QVERIFY(w->saveSceneFile(file));
        QVERIFY(!w->isWindowModified());
        // Saved: closing asks nothing.
        DialogAnswers none;
        QVERIFY(w->close());
        QCOMPARE(none.dialogs, 0);
    }
    // Opened and not changed: a new scene asks nothing either; changed, it asks, and "Guardar" saves to
    // the scene's own file.
    auto w = window();
    QVERIFY(w->openSceneFile(file));
    QVERIFY(!w->sceneModified());
    // A direct change on the board, with no widget involved, is enough to mark the window
    // modified.
    w->markerBoard().setScale(1, 7.0f);
    QVERIFY(w->isWindowModified());
    // Answers Yes to the one question newScene asks.
    DialogAnswers save({QMessageBox::Yes});
    QVERIFY(w->newScene());
    // A single title shows that no file dialog followed Yes, because the scene already had its own
    // file.
    QCOMPARE(save.titles, QStringList{QStringLiteral("Guardar escena")});
    QCOMPARE(save.texts, QStringList{QStringLiteral("La escena tiene cambios sin guardar. ¿Desea guardarlos?")});
    QVERIFY(!w->markerButton(1)->loaded());
    QVERIFY(w->currentSceneFile().isEmpty());
    Scene saved;
    // Reading the file back shows that the scale of 7, set after opening, was written to it.
    QCOMPARE(readSceneFile(file, &saved), SceneReadStatus::Ok);
    QCOMPARE(saved.markers[1].scale, 7.0f);
    QVERIFY(!w->sceneModified());
}

using Command = std::function<void(Quorvane&)>;
// Lets a std::function be stored in a QTest data column.
Q_DECLARE_METATYPE(Command)

void TestAuthorEditing::cancelKeepsEverything_data()
{
    QTest::addColumn<Command>("command");
    // close returns false when the question is cancelled, so the window stays open.
    QTest::newRow("close") << Command([](Quorvane& w) { QVERIFY(!w.close()); });
    QTest::newRow("Cargar escena") << Command([](Quorvane& w) { w.form()->actionCargar_escena->trigger(); });
    QTest::newRow("Nueva escena") << Command([](Quorvane& w) { w.form()->actionNueva_escena->trigger(); });
}

void TestAuthorEditing::cancelKeepsEverything()
{
    QFETCH(Command, command);
    auto w = window();
    // The drop and the btn_right click make the two history entries counted below.
    QVERIFY(testutil::dropModel(w->markerButton(6), m_red));
    w->form()->btn_right->click();
    const Scene before = w->markerBoard().scene();
    {
        // Scoped so that Cancel answers only the command's question; the No further down is for
        // the final close.
        DialogAnswers cancel({QMessageBox::Cancel});
        command(*w);
        QCOMPARE(cancel.titles, QStringList{QStringLiteral("Guardar escena")}); // no file dialog after it
    }
    QVERIFY(w->isVisible());
    // Cancel leaves the scene, the loaded marker, the modified mark and the history exactly as
    // they were.
    QCOMPARE(w->markerBoard().scene(), before);
    QVERIFY(w->markerButton(6)->loaded());
    QVERIFY(w->isWindowModified());
    QCOMPARE(w->markerBoard().history()->count(), 2);
    // No discards the changes so the test window can close.
    DialogAnswers no({QMessageBox::No});
    QVERIFY(w->close());
}

void TestAuthorEditing::decimalsWithPointOrComma_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("scale");
    // Spanish writes decimals with a comma, so the point row checks that a point is accepted too.
    // 12.125 is 12 + 1/8, exact in a float, so the float comparison cannot fail by rounding.
    QTest::newRow("comma") << "0,3" << 0.3;
    QTest::newRow("point") << "0.3" << 0.3;
    QTest::newRow("whole") << "63" << 63.0;
    QTest::newRow("point, more decimals") << "12.125" << 12.125;
}

void TestAuthorEditing::decimalsWithPointOrComma()
{
    QFETCH(QString, typed);
    QFETCH(double, scale);
    auto w = window();
    QDoubleSpinBox* box = w->form()->doubleSpinBox_scale;
    box->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    QVERIFY(testutil::dropModel(w->markerButton(2), m_red));
    QVERIFY(testutil::makeActive(w.get()));
    box->setFocus();
    // Selecting everything lets the typed text replace the fitted value instead of being added to
    // it.
    box->selectAll();
    const float fitted = w->markerBoard().record(2).scale;
    QTest::keyClicks(box, typed);
    // Nothing is applied while the number is being typed.
    QCOMPARE(w->markerBoard().record(2).scale, fitted);
    // Return commits the value as one history step named "escalado".
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->value(), scale);
    QCOMPARE(w->markerBoard().record(2).scale, float(scale));
    QCOMPARE(w->markerBoard().history()->undoText(), QStringLiteral("escalado"));
}

void TestAuthorEditing::dialsShowTheirAngles()
{
    auto w = window();
    QVERIFY(testutil::dropModel(w->markerButton(3), m_red));
    w->form()->dial_1->setValue(135);
    w->form()->dial_3->setValue(275);
    QCOMPARE(w->form()->label_anguloX->text(), QStringLiteral("135°"));
    QCOMPARE(w->form()->label_anguloZ->text(), QStringLiteral("275°"));
    // Another marker shows its own angles.
    QVERIFY(testutil::dropModel(w->markerButton(9), m_blue));
    QCOMPARE(w->form()->label_anguloX->text(), QStringLiteral("0°"));
    w->markerButton(3)->click();
    QCOMPARE(w->form()->label_anguloZ->text(), QStringLiteral("275°"));
}

void TestAuthorEditing::deletingAModelTheSceneUses()
{
    // A library folder of its own, so deleting its model leaves the shared red and blue models
    // alone.
    const QString lib = m_tmp.filePath(QStringLiteral("borrar"));
    const QString used = testutil::pictureModel(lib, QStringLiteral("usado"), Qt::yellow);
    QVERIFY(!used.isEmpty());
    auto w = window();
    w->setLibraryDirectories({}, lib);
    // The library scan runs in the background; the list is read only after it has finished.
    QTRY_VERIFY(!w->libraryScanRunning());
    QVERIFY(testutil::dropModel(w->markerButton(4), used));
    QVERIFY(testutil::dropModel(w->markerButton(12), used));
    myListView* list = w->libraryWidget()->listView();
    QCOMPARE(list->model()->rowCount(), 1);
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
    {
        DialogAnswers no({QMessageBox::No});
        w->form()->btn_eliminarModelo->click();
        QCOMPARE(no.titles, QStringList{QStringLiteral("Precaución")});
        // The warning names the file and lists every marker that uses it, 4 and then 12.
        QCOMPARE(no.texts, QStringList{QStringLiteral("El modelo usado.qmd está en la escena abierta, en las marcas "
                                                      "4, 12. Se eliminará de la biblioteca y del disco duro, y la "
                                                      "escena ya no podrá abrirlo. ¿Desea continuar?")});
    }
    QVERIFY(QFileInfo::exists(used));
    // The Delete key in the library asks the same.
    QVERIFY(testutil::makeActive(w.get()));
    list->setFocus();
    DialogAnswers yes({QMessageBox::Yes});
    QTest::keyClick(list, Qt::Key_Delete);
    // QTRY, because the dialog may come only after pending events are handled.
    QTRY_COMPARE(yes.dialogs, 1);
    QVERIFY(yes.texts.first().startsWith(QStringLiteral("El modelo usado.qmd está en la escena abierta")));
    QVERIFY(!QFileInfo::exists(used));
}

void TestAuthorEditing::recentScenesAndTitle()
{
    const QString dir = m_tmp.filePath(QStringLiteral("recientes"));
    QVERIFY(QDir().mkpath(dir));
    authorSettings()->remove(QStringLiteral("recentScenes")); // other tests here saved scenes too
    auto w = window();
    QVERIFY(testutil::dropModel(w->markerButton(0), m_red));
    QVERIFY(w->saveSceneFile(dir + QStringLiteral("/a.qvs2")));
    QVERIFY(w->saveSceneFile(dir + QStringLiteral("/b.qvs2")));
    QCOMPARE(w->windowTitle(), QStringLiteral("b.qvs2[*] - Quorvane Author"));
    QVERIFY(w->openSceneFile(dir + QStringLiteral("/a.qvs2")));
    // The scene just opened moves to the front: a, then b.
    QCOMPARE(w->recentScenes(), (QStringList{dir + QStringLiteral("/a.qvs2"), dir + QStringLiteral("/b.qvs2")}));
    QVERIFY(QFile::remove(dir + QStringLiteral("/b.qvs2")));

    // The menu offers what is still there; choosing it opens it (after the question, the scene changed).
    w->markerBoard().clear(0);
    QMenu* menu = w->form()->menuRecientes;
    // Emitting aboutToShow rebuilds the menu without showing it. The removed b is left out, and
    // the path is shown with native separators.
    emit menu->aboutToShow();
    QStringList offered;
    for (QAction* a : menu->actions())
        offered << a->text();
    QCOMPARE(offered, QStringList{QDir::toNativeSeparators(dir + QStringLiteral("/a.qvs2"))});
    DialogAnswers no({QMessageBox::No});
    // No throws away the cleared marker, so scene a opens with the red model on marker 0 and
    // nothing unsaved.
    menu->actions().first()->trigger();
    QCOMPARE(no.titles, QStringList{QStringLiteral("Guardar escena")});
    QCOMPARE(w->markerBoard().modelFile(0), m_red);
    QVERIFY(!w->isWindowModified());
}

void TestAuthorEditing::markerMenu()
{
    auto w = window();
    QVERIFY(testutil::dropModel(w->markerButton(5), m_red));
    const MarkerRecord fitted = w->markerBoard().record(5);
    w->markerBoard().setRotation(5, {10, 20, 30});
    w->markerBoard().setScale(5, 0.01f);
    w->markerBoard().translate(5, 4, 5, 6);
    QStringList items;
    QString choose = QStringLiteral("Restablecer rotación, escala y posición");
    // The context menu runs its own event loop inside sendEvent. This timer fires inside that
    // loop, reads the popup's items and picks the reset entry, or else closes the menu so that
    // sendEvent can return.
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                items << a->text();
        for (QAction* a : menu->actions())
            if (a->text() == choose) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        menu->close();
    });
    poll.start();
    // A right-click on the button, as the mouse makes it.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10), w->markerButton(5)->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(w->markerButton(5), &click);
    QTRY_VERIFY(!items.isEmpty());
    QCOMPARE(items, (QStringList{QStringLiteral("Borrar"), choose, QStringLiteral("Añadir etiqueta..."),
                                 QStringLiteral("Imprimir")}));
    // The reset returns marker 5 to the transform it got when the model was fitted, as a single
    // undoable step.
    QCOMPARE(w->markerBoard().record(5), fitted);
    QCOMPARE(w->markerBoard().history()->undoText(), QStringLiteral("transformación inicial"));
}

void TestAuthorEditing::statusSaysWhatToDoNext()
{
    auto w = window();
    auto* status = w->findChild<QLabel*>(QStringLiteral("label_estado"));
    QVERIFY(status);
    QCOMPARE(status->text(), QStringLiteral("Pulsa el botón de vídeo para ver la cámara"));
    const QString photo = m_tmp.filePath(QStringLiteral("marcas.png"));
    // Markers 0 and 7 appear in the photograph. The status changes once tracking finds them, and
    // changes again when marker 7 gets a model.
    testutil::markerPhoto(photo, {trk::PoseMarker(0, 900.0f, 10, 15, 0, -220, -120, 700.0f),
                                  trk::PoseMarker(7, 800.0f, 35, 20, -10, -40, 130, 700.0f)});
    QVERIFY(w->showPhoto(photo));
    QTRY_COMPARE(status->text(), QStringLiteral("Arrastra un modelo a una marca"));
    QVERIFY(testutil::dropModel(w->markerButton(7), m_red));
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Marcas a la vista: 2 (con modelo: 1)"), 5000);
}

QTEST_MAIN(TestAuthorEditing)
#include "tst_author_editing.moc"
