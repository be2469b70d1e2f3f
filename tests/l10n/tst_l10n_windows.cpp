// Both programs' windows and dialogs in Spanish, English and Chinese, as their translators make them: in
// English and Chinese no Spanish text is left (menus, buttons, labels, tooltips, titles, message boxes,
// the camera chooser, the file dialog, the viewer's start-up dialog), and in every language Qt's own
// buttons speak the window's language ("Cancelar" in the Spanish window). Pictures of every window go to
// shots/ for a look by eye.
#include "AuthorTestUtil.h"
#include "Label3d.h"
#include "Label3dPropertyDlg.h"
#include "ProgramSetup.h"
#include "Quorvane.h"
#include "QuorvaneViewer.h"
#include "Resources.h"
#include "StartupDlg.h"
#include "TsFile.h"
#include "aboutDlg.h"
#include "bibliotecaDlg.h"
#include "etiquetasInfoDlg.h"
#include "exportarEscenaDlg.h"
#include "procesandoWidget.h"
#include "selectionDialog.h"
#include "shareInfoDlg.h"

#include <QtTest>

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTextDocumentFragment>

#include <functional>
#include <set>

using namespace quorvane;

namespace {

// One text a user sees. `where` is the record name, then the widget or action, as in
// "window/QLabel tooltip".
struct Shown
{
    QString where;
    QString text;
    // Used only by the check that Qt's button texts are not left in English.
    bool standardButton = false; // a button of a button box or message box: Qt's own text
};

// What the windows must not show in one language, from the translation files of both programs.
struct Expectations
{
    std::set<QString> spanishOnly; // sources whose translation differs from them
    std::set<QString> kept;        // sources meant to read the same (the language names, shortcuts, ...)
};

// Reads every .ts file of both programs whose name ends in "_<code>.ts". A source whose
// translation is identical goes to kept; any other goes to spanishOnly.
Expectations expectationsFor(const QString& code)
{
    Expectations e;
    for (const QString& path : l10n::splitList(AUTHOR_TS) + l10n::splitList(VIEWER_TS)) {
        if (!path.endsWith(QStringLiteral("_%1.ts").arg(code)))
            continue;
        for (const l10n::TsMessage& m : l10n::readTs(path).messages)
            (m.translation == m.source ? e.kept : e.spanishOnly).insert(m.source);
    }
    for (const QString& s : e.spanishOnly)
        e.kept.erase(s); // a source translated in one context and kept in another counts as Spanish
    return e;
}

QString plain(const QString& text)
{
    // Rich text is reduced to its plain text, so tags and entities are not read as words; plain
    // text is returned unchanged.
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Words that only Spanish texts of these programs use.
const QStringList& spanishWords()
{
    // Compared against lowercased whole words, so every entry must be lowercase.
    static const QStringList words{
        QStringLiteral("de"),      QStringLiteral("del"),    QStringLiteral("la"),       QStringLiteral("las"),
        QStringLiteral("los"),     QStringLiteral("el"),     QStringLiteral("que"),      QStringLiteral("para"),
        QStringLiteral("por"),     QStringLiteral("una"),    QStringLiteral("marca"),    QStringLiteral("marcas"),
        QStringLiteral("escena"),  QStringLiteral("modelo"), QStringLiteral("modelos"),  QStringLiteral("fichero"),
        QStringLiteral("archivo"), QStringLiteral("imagen"), QStringLiteral("borrar"),   QStringLiteral("guardar"),
        QStringLiteral("cargar"),  QStringLiteral("abrir"),  QStringLiteral("cancelar"), QStringLiteral("aceptar"),
        QStringLiteral("ver"),     QStringLiteral("ayuda"),  QStringLiteral("salir"),    QStringLiteral("etiquetas")};
    return words;
}

// Qt's English texts of standard buttons.
const QStringList& englishStandardButtons()
{
    // Both forms, with and without '&', are listed because the raw button text is compared.
    static const QStringList texts{QStringLiteral("OK"),    QStringLiteral("Cancel"), QStringLiteral("&Yes"),
                                   QStringLiteral("&No"),   QStringLiteral("Yes"),    QStringLiteral("No"),
                                   QStringLiteral("&Open"), QStringLiteral("Open"),   QStringLiteral("&OK"),
                                   QStringLiteral("Close"), QStringLiteral("&Save"),  QStringLiteral("Save")};
    return texts;
}

// The problems of one shown text in the language `code`; empty when none.
QStringList problemsOf(const Shown& s, const QString& code, const Expectations& e)
{
    QStringList problems;
    const QString where = s.where + QStringLiteral(": \"") + s.text + QLatin1Char('"');
    // "No" is the same word in Spanish, so it is not an English leak in a Spanish window.
    const bool sameInSpanish = s.text == QLatin1String("No") || s.text == QLatin1String("&No");
    // This check runs in every language but English, and before the early return below, so Spanish
    // windows with English Qt buttons are caught too.
    if (s.standardButton && code != QLatin1String("en") && englishStandardButtons().contains(s.text) &&
        !(code == QLatin1String("es") && sameInSpanish))
        problems << QStringLiteral("Qt's button in English: ") + where;
    // Spanish windows, and texts meant to read the same in every language, are not searched for
    // Spanish.
    if (code == QLatin1String("es") || e.kept.count(s.text))
        return problems;
    // A text that equals a translated source exactly is reported once, and no further checks are
    // run on it.
    if (e.spanishOnly.count(s.text)) {
        problems << QStringLiteral("untranslated: ") + where;
        return problems;
    }
    const QString text = plain(s.text);
    for (const QString& source : e.spanishOnly)
        if (source.size() >= 16 && s.text.contains(source))
            problems << QStringLiteral("untranslated part \"%1\": ").arg(source) + where;
    static const QRegularExpression spanishLetters(QStringLiteral("[áéíóúñÁÉÍÓÚÑ¿¡]"));
    if (text.contains(spanishLetters))
        problems << QStringLiteral("Spanish letters: ") + where;
    static const QRegularExpression nonLetters(QStringLiteral("[^\\p{L}]+"));
    // Splits on runs of non-letters: "Cargar escena..." gives "cargar" and "escena", and both are
    // reported.
    for (const QString& word : text.toLower().split(nonLetters, Qt::SkipEmptyParts))
        if (spanishWords().contains(word))
            problems << QStringLiteral("Spanish word \"%1\": ").arg(word) + where;
    return problems;
}

// Every text a user sees in `root` and its visible children: titles, tooltips, buttons, labels, group
// boxes, hints, table headers, and the menus and actions it owns.
QList<Shown> shownTexts(QWidget* root, const QString& where)
{
    QList<Shown> out;
    // Blank or whitespace-only texts are skipped, and each place is prefixed with the record's
    // name.
    auto add = [&](const QString& text, const QString& what, bool standard = false) {
        if (!text.trimmed().isEmpty())
            out << Shown{where + QLatin1Char('/') + what, text, standard};
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // The root goes first, then every descendant, visible or not; the visibility filter comes
    // below.
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // Menus are taken before the visibility test because they are hidden popups. Only their
        // titles are read here; their actions are read in the loop below.
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            add(menu->title(), QStringLiteral("menu"));
            continue;
        }
        // Hidden children are skipped, but the root is always read.
        if (w != root && !w->isVisibleTo(root))
            continue;
        const QString name =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (w->isWindow())
            add(w->windowTitle(), name + QStringLiteral(" title"));
        add(w->toolTip(), name + QStringLiteral(" tooltip"));
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // A button counts as Qt's own when its parent is a button box or its window is a
            // message box, so every button of a message box counts.
            const bool standard =
                qobject_cast<QDialogButtonBox*>(w->parentWidget()) || qobject_cast<QMessageBox*>(w->window());
            add(b->text(), name, standard);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            add(l->text(), name);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            add(g->title(), name);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            add(e->placeholderText(), name);
        } else if (auto* t = qobject_cast<QTextEdit*>(w); t && t->isReadOnly()) {
            add(t->toPlainText(), name); // what the user types is theirs
        } else if (auto* h = qobject_cast<QHeaderView*>(w); h && h->model()) {
            // Reads each section's header text from the model, in the header's own orientation.
            for (int i = 0; i < h->count(); ++i)
                add(h->model()->headerData(i, h->orientation()).toString(), name);
        }
    }
    // Actions are read regardless of visibility, including those of child menus.
    for (QAction* a : root->findChildren<QAction*>()) {
        if (a->isSeparator())
            continue;
        add(a->text(), a->objectName());
        add(a->toolTip(), a->objectName() + QStringLiteral(" tooltip"));
    }
    return out;
}

// Notes each window into a language's record: its texts, and its picture in shots/.
struct Record
{
    QString program;
    QString code;
    QList<Shown> texts;
    QStringList windows;

    // Pending events are processed first, so layout and painting are done before the texts are
    // read and the picture is grabbed. The picture goes to <program>_<code>_<name>.png, and the
    // folder is made when missing.
    void take(QWidget* w, const QString& name)
    {
        QApplication::processEvents();
        texts += shownTexts(w, name);
        windows << name;
        QDir().mkpath(QStringLiteral(SHOTS_DIR));
        w->grab().save(QStringLiteral(SHOTS_DIR "/%1_%2_%3.png").arg(program, code, name));
    }
};

// Runs `provoke`, which opens a modal dialog; the dialog is noted, then closed as by its escape button.
void catchModal(Record& record, const QString& name, const std::function<void()>& provoke)
{
    bool caught = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (caught || !dialog || !dialog->isVisible())
            return;
        caught = true;
        record.take(dialog, name);
        if (auto* box = qobject_cast<QMessageBox*>(dialog); box && box->escapeButton())
            box->escapeButton()->click();
        else
            dialog->reject();
    });
    poll.start();
    provoke();
    poll.stop();
    // QVERIFY2 inside this helper returns only from the helper, so the calling test goes on after
    // the failure is recorded.
    QVERIFY2(caught, qPrintable(name + QStringLiteral(" did not come up")));
}

void popUpMenus(Record& record, QMainWindow* window)
{
    for (QAction* a : window->menuBar()->actions()) {
        QMenu* menu = a->menu();
        if (!menu)
            continue;
        // Each menu is popped up under its menu-bar entry and must be exposed before it is
        // grabbed.
        menu->popup(window->menuBar()->mapToGlobal(window->menuBar()->actionGeometry(a).bottomLeft()));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        record.take(menu, QStringLiteral("menu_") + menu->objectName());
        menu->hide();
    }
}

// Takes any widget type, dialog or not: show, wait until exposed, record, hide.
template <typename Dialog>
void showDialog(Record& record, Dialog& dialog, const QString& name)
{
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    record.take(&dialog, name);
    dialog.hide();
}

} // namespace

class TestL10nWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void author_data();
    void author();
    void viewer_data();
    void viewer();

private:
    static void check(const Record& record);
};

void TestL10nWindows::initTestCase()
{
    initResources();
    testutil::skipLabelsInfo();
    testutil::RecordingHooks::install();
}

void TestL10nWindows::check(const Record& record)
{
    // The expectations are rebuilt from the .ts files for each record's language.
    const Expectations e = expectationsFor(record.code);
    QStringList problems;
    for (const Shown& s : record.texts)
        problems += problemsOf(s, record.code, e);
    // Only identical lines are merged, with the same place and the same text, such as two unnamed
    // widgets of one class showing the same words.
    problems.removeDuplicates();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    // Guards against a run that saw almost nothing: 20 texts or fewer fails even with no problems.
    QVERIFY(record.texts.size() > 20);
}

void TestL10nWindows::author_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("menuTitle"); // the camera menu's title, as the window shows it
    QTest::newRow("es") << "es"
                        << "Cámara";
    QTest::newRow("en") << "en"
                        << "Camera";
    QTest::newRow("zh") << "zh"
                        << "摄像头";
}

void TestL10nWindows::author()
{
    QFETCH(QString, code);
    QFETCH(QString, menuTitle);
    // The result is held in a local for the whole row, beyond the block where the windows live.
    const auto translators =
        installTranslators(*qApp, {"Quorvane Author", "quorvane_"}, QStringLiteral("quorvane_") + code,
                           QStringLiteral(AUTHOR_TRANSLATIONS));
    Record record{QStringLiteral("author"), code, {}, {}};
    {
        Quorvane w;
        // A fixed size, so each language's picture of the window has the same size.
        w.resize(1180, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        record.take(&w, QStringLiteral("window"));
        // Reads the camera menu's title straight from the window, found by its object name.
        QCOMPARE(w.findChild<QMenu*>(QStringLiteral("menuC_mara"))->title(), menuTitle);
        popUpMenus(record, &w);
        // Each of these three calls opens a modal dialog, which catchModal records and then
        // closes.
        catchModal(record, QStringLiteral("camera_chooser"), [&] { w.camaraSeleccionarSLOT(); });
        catchModal(record, QStringLiteral("picture_dialog"), [&] { w.photoTrackingButtonClicked(); });
        catchModal(record, QStringLiteral("new_version_box"), [&] { w.onNuevaVersionDisponible(); });

        aboutDlg about(&w);
        showDialog(record, about, QStringLiteral("about"));
        bibliotecaDlg library(&w);
        showDialog(record, library, QStringLiteral("library"));
        exportarEscenaDlg exporting(QByteArray(), &w);
        showDialog(record, exporting, QStringLiteral("export"));
        exportarEscenaMovilDlg mobile(QByteArray(), &w);
        showDialog(record, mobile, QStringLiteral("export_mobile"));
        shareInfoDlg share(&w);
        showDialog(record, share, QStringLiteral("share_info"));
        etiquetasInfoDlg labels(&w);
        showDialog(record, labels, QStringLiteral("labels_info"));
        procesandoWidget upload;
        upload.resize(520, 300);
        showDialog(record, upload, QStringLiteral("upload"));
        // The property dialog is given this label, which has no parent.
        Label3d label(nullptr, "Hola", osg::Vec4(0, 0, 0, 1), osg::Vec4(1, 1, 1, 1), osg::Vec3());
        Label3dPropertyDlg labelDialog(&label, &w);
        showDialog(record, labelDialog, QStringLiteral("label_editor"));
    }
    check(record);
}

void TestL10nWindows::viewer_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("es") << "es";
    QTest::newRow("en") << "en";
    QTest::newRow("zh") << "zh";
}

void TestL10nWindows::viewer()
{
    QFETCH(QString, code);
    const auto translators =
        installTranslators(*qApp, {"Quorvane Viewer", "quorvaneviewer_"}, QStringLiteral("quorvaneviewer_") + code,
                           QStringLiteral(VIEWER_TRANSLATIONS));
    Record record{QStringLiteral("viewer"), code, {}, {}};
    {
        StartupDlg dialog;
        // The same dialog is recorded twice, before and after enableUI, under two names.
        showDialog(record, dialog, QStringLiteral("startup_loading"));
        dialog.enableUI();
        showDialog(record, dialog, QStringLiteral("startup"));

        // A scene named on the command line that is not there: the window says so at its first show.
        QuorvaneViewer w({QStringLiteral("/nonexistent/feria.qvx2")});
        w.resize(800, 600);
        // The first show happens inside catchModal, so the box it opens is caught and closed.
        catchModal(record, QStringLiteral("missing_scene_box"), [&] {
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // Gives the window's first-show handling time to bring up the box.
            QTest::qWait(200);
        });
        // The window is recorded after the box is closed.
        record.take(&w, QStringLiteral("window"));
        catchModal(record, QStringLiteral("camera_chooser"), [&] { w.camaraSeleccionarSLOT(); });
    }
    check(record);
}

int main(int argc, char* argv[])
{
    // Set before the application and any window exist.
    qputenv("QUORVANE_CAMERA", CAMERA_PICTURE);
    QApplication app(argc, argv);
    // Fusion gives the pictures the same look whatever the platform's default style is.
    app.setStyle(QStringLiteral("Fusion"));
    TestL10nWindows t;
    // An own main, so the environment variable and the style are set before the tests run.
    return QTest::qExec(&t, argc, argv);
}
#include "tst_l10n_windows.moc"
