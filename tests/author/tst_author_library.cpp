// The model library of Quorvane Author: the scan of its folders (models that cannot be opened are
// left out), the case-sensitive filter, importing with its questions, messages, progress and usage
// pages, deleting, and the folders dialog with its checks.
#include "FrameLoop.h"
#include "AuthorTestUtil.h"
#include "DialogAnswers.h"
#include "LibraryScanner.h"
#include "Model.h"
#include "Quorvane.h"
#include "Resources.h"
#include "TestFiles.h"
#include "bibliotecaDlg.h"
#include "myListView.h"
#include "myListWidget.h"
#include "ui_Quorvane.h"
#include "ui_bibliotecaDlg.h"
#include "ui_myListWidget.h"

#include <QtTest>

#include <QFileDialog>
#include <QProgressDialog>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorvane;

namespace {

QStringList listedNames(Quorvane& w)
{
    QStringList names;
    QAbstractItemModel* shown = w.libraryWidget()->listView()->model();
    for (int r = 0; r < shown->rowCount(); ++r)
        names << shown->index(r, 0).data().toString();
    return names;
}

// Files in a folder tree with their sizes and times: what changes when anything is written there.
QStringList filesIn(const QString& dir)
{
    QStringList files;
    // Hidden files are included and subfolders walked, so a dot-file or a file written deep in the
    // tree still changes the result.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        // Each line holds the path, the size and the modification time in milliseconds, so a
        // rewritten file shows up even when its path and size stay the same.
        files << QStringLiteral("%1 %2 %3").arg(f.filePath()).arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch());
    }
    // Sorting makes two snapshots comparable whatever order the iterator returns the files in.
    files.sort();
    return files;
}

void waitForScan(Quorvane& w)
{
    // QTRY_VERIFY_WITH_TIMEOUT keeps processing events between checks, so a scan running in the
    // background can deliver its results; the test fails if the scan is still running after 20000
    // ms.
    QTRY_VERIFY_WITH_TIMEOUT(!w.libraryScanRunning(), 20000);
}

// A picture file to import (no display needed for pictures).
QString picture(const QString& dir, const QString& name, const QColor& colour)
{
    // The folder is created first because QImage::save does not create missing folders.
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name);
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(colour);
    // QImage::save picks the format from the file's suffix, so "gota.JPEG" is written as JPEG and
    // "flor.bmp" as BMP; the path is returned whether or not the save worked.
    img.save(path);
    return path;
}

} // namespace

// Every slot runs between init and cleanup, so each test and each data row gets its own hooks log
// and its own empty scan and import folders.
class TestAuthorLibrary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void scanListsWhatOpens();
    void listedExactlyWhenTheModelOpens();
    void giantThumbnailIsNotDecoded();
    void rescanWhileScanning();
    void filterIsCaseSensitiveAndBroomClears();
    void importAnswersAndPages_data();
    void importAnswersAndPages();
    void importFailureIsSummarized();
    void badFileInTheMiddleThroughTheWindow();
    void dropOnTheListImports();
    void fileDialogsListEveryFormat();
    void importRunsTheReadersApart();
    void importFailureSaysWhy_data();
    void importFailureSaysWhy();
    void importShowsProgressAndStopsBetweenFiles();
    void importThroughTheFileDialog();
    void deleteAsksForFilesThatExist();
    void foldersDialogChecks();
    void foldersDialogThroughTheWindow();

private:
    // Builds, shows and points a main window at this test's folders; the caller owns it and it is
    // destroyed when the test returns.
    std::unique_ptr<Quorvane> window();

    // One temporary root for the whole run; every test's folders are created inside it and are
    // removed with it at the end.
    QTemporaryDir m_tmp;
    QString m_scan, m_import;
    // The log of the recording hooks installed in init; the tests read its pages field to see
    // which usage pages were sent.
    std::shared_ptr<testutil::RecordingHooks::Log> m_log;
};

void TestAuthorLibrary::initTestCase()
{
    // Resources are set up once, before the first test, because the window and the list use the
    // program's icon from them.
    initResources();
}

void TestAuthorLibrary::init()
{
    // A new log is installed for every test, so the pages one test records never leak into the
    // next test's checks.
    m_log = testutil::RecordingHooks::install();
    // The static counter goes up on each call, and init runs before every test and every data row,
    // so the folders never repeat: the third call makes scan3 and import3.
    static int round = 0;
    ++round;
    m_scan = m_tmp.filePath(QStringLiteral("scan%1").arg(round));
    m_import = m_tmp.filePath(QStringLiteral("import%1").arg(round));
    QDir().mkpath(m_scan);
    QDir().mkpath(m_import);
}

void TestAuthorLibrary::cleanup()
{
    // After each test the temporary root gets mode 0755 again (owner read, write and search;
    // others read and search).
    chmod(QFile::encodeName(m_tmp.path()).constData(), 0755);
}

std::unique_ptr<Quorvane> TestAuthorLibrary::window()
{
    auto w = std::make_unique<Quorvane>();
    w->resize(1180, 760);
    // The window is shown and exposed before the folders are set, so drops, dialogs and geometry
    // work as they would for a user; a window that is not exposed only produces a warning.
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        qWarning("window not exposed");
    // Setting the folders starts the scan that callers wait for with waitForScan before they read
    // the list.
    w->setLibraryDirectories({m_scan}, m_import);
    return w;
}

void TestAuthorLibrary::scanListsWhatOpens()
{
    const QString good = testutil::pictureModel(m_scan, QStringLiteral("roja"), Qt::red);
    QVERIFY(!good.isEmpty());
    // Copies with other names: "casa.de.campo" is listed as "casa", cut at the first dot, and the
    // upper-case ".QMD" suffix is still listed.
    QVERIFY(QFile::copy(good, m_scan + QStringLiteral("/casa.de.campo.qmd")));
    QVERIFY(QFile::copy(good, m_scan + QStringLiteral("/MAYUSCULAS.QMD")));
    // The import folder gets a model with the same name as one in the scan folder; both are
    // expected in the list.
    QVERIFY(QFile::copy(good, m_import + QStringLiteral("/roja.qmd"))); // the same name in two folders
    // What cannot be opened is left out, without a word and without blocking.
    QVERIFY(testutil::writeFile(m_scan + QStringLiteral("/basura.qmd"), QByteArray(5000, 'x')));
    QVERIFY(testutil::writeFile(m_scan + QStringLiteral("/cortado.qmd"), testutil::readFile(good).left(10)));
    QVERIFY(testutil::writeFile(m_scan + QStringLiteral("/vacio.qmd"), QByteArray()));
    // A model whose stored name climbs out of its folder with "..", which is left out.
    QVERIFY(writeModelFile(m_scan + QStringLiteral("/escapa.qmd"), Picture, QStringLiteral("png/../../../fuera"),
                           QByteArray(), QByteArray()));
    // A named pipe: opening it for reading would block until a writer came, so the scan must not
    // wait on it.
    QVERIFY(mkfifo(QFile::encodeName(m_scan + QStringLiteral("/tuberia.qmd")).constData(), 0600) == 0);
    // A folder that has the model suffix, and a text file without it; neither is a model.
    QVERIFY(QDir().mkpath(m_scan + QStringLiteral("/carpeta.qmd")));
    QVERIFY(testutil::writeFile(m_scan + QStringLiteral("/nota.txt"), "no model"));

    // Snapshot of the temporary folder before the window exists, compared after the scan to prove
    // that listing unpacks nothing.
    const QStringList tempBefore = filesIn(tempDirectory().path());
    DialogAnswers answers;
    auto w = window();
    waitForScan(*w);
    // Not one dialog appeared for the eight entries that were left out.
    QCOMPARE(answers.dialogs, 0);
    QStringList names = listedNames(*w);
    // The scan folders first, then the import folder; each folder in its own order.
    QCOMPARE(names.size(), 4);
    // The import folder is scanned after the scan folders, so its only model comes last.
    QCOMPARE(names.last(), QStringLiteral("roja"));
    names.removeLast();
    // The three scan-folder names are sorted before comparing, because the order inside one folder
    // is not fixed.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("MAYUSCULAS"), QStringLiteral("casa"), QStringLiteral("roja")}));

    // Each entry: the model file as tooltip and first element of its user data, its own thumbnail.
    QStandardItemModel* source = w->libraryWidget()->listView()->sourceModel();
    // The first item's icon at 25 pixels is the reference; every item must match it, since every
    // listed model is a copy of the same red picture.
    const QImage thumbnail = w->libraryWidget()->listView()->sourceModel()->item(0)->icon().pixmap(25).toImage();
    for (int r = 0; r < source->rowCount(); ++r) {
        const QStandardItem* item = source->item(r);
        const QStringList data = item->data(Qt::UserRole).toStringList();
        // The user data is a list of exactly three strings, and the first one is the model file's
        // absolute path, which also serves as the tooltip.
        QCOMPARE(data.size(), 3);
        QCOMPARE(item->toolTip(), data[0]);
        QVERIFY(QFileInfo(data[0]).isAbsolute() && QFileInfo::exists(data[0]));
        QCOMPARE(item->icon().pixmap(25).toImage(), thumbnail); // all are the red picture
    }
    // The centre pixel of the 25-pixel icon must be strongly red, so the reference is the model's
    // own thumbnail and not some other image.
    QVERIFY(thumbnail.pixelColor(12, 12).red() > 200 && thumbnail.pixelColor(12, 12).green() < 50);
    // Listing unpacks nothing: the temporary folder stays as it was, and nothing is written beside it.
    QCOMPARE(filesIn(tempDirectory().path()), tempBefore);
    // The parent of the temporary folder may hold only the "QuorvaneTemp" entry, so nothing was
    // written beside it either.
    QCOMPARE(QDir(tempDirectory().filePath(QStringLiteral(".."))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("QuorvaneTemp")});

    // The import folder listed among the scan folders is scanned once.
    w->setLibraryDirectories({m_scan, m_import}, m_import);
    waitForScan(*w);
    QCOMPARE(listedNames(*w).size(), 4);
    // libraryDirectories gives the scan folders followed by the import folder, with no repeats:
    // both calls return {m_scan, m_import}.
    QCOMPARE(libraryDirectories({m_scan, m_import}, m_import), (QStringList{m_scan, m_import}));
    QCOMPARE(libraryDirectories({m_scan}, m_import), (QStringList{m_scan, m_import}));
}

void TestAuthorLibrary::listedExactlyWhenTheModelOpens()
{
    // The list reads only a model's thumbnail, but takes exactly the files the model record opens.
    const QString good = testutil::pictureModel(m_scan, QStringLiteral("bueno"), Qt::red);
    // The good model's bytes are the base from which the broken cases are made.
    const QByteArray bytes = testutil::readFile(good);
    QList<QPair<QString, QByteArray>> cases = {{QStringLiteral("bueno"), bytes},
                                               {QStringLiteral("vacio"), QByteArray()},
                                               {QStringLiteral("ruido"), QByteArray(300, '\x5a')}};
    // Cuts of the good file at several lengths, from 4 bytes up to 200, each written as
    // "cortadoN".
    for (int cut : {4, 12, 20, 23, 30, 60, 200})
        cases.append({QStringLiteral("cortado%1").arg(cut), bytes.left(cut)});
    QByteArray otherVersion = bytes;
    // The case named "version" differs from the good file only in byte 15, which is set to 1.
    otherVersion[15] = 1;
    cases.append({QStringLiteral("version"), otherVersion});
    // Inputs taken from the model fuzz corpus in the source tree are added as further cases.
    for (const char* corpus : {"kind0", "kind1", "kind2", "kind4"})
        cases.append({QString::fromLatin1(corpus),
                      testutil::readFile(QStringLiteral(QUORVANE_SOURCE_DIR "/tests/model/fuzz/corpus/model/") +
                                         QString::fromLatin1(corpus) + QStringLiteral(".qmd"))});
    // A model whose stored name climbs with "..", read back as raw bytes for its own case.
    QVERIFY(writeModelFile(m_scan + QStringLiteral("/sufijo.qmd"), Picture, QStringLiteral("x/../../y"), QByteArray(),
                           QByteArray()));
    cases.append({QStringLiteral("sufijo"), testutil::readFile(m_scan + QStringLiteral("/sufijo.qmd"))});
    // loadInto unpacks into this scratch folder, so the scan folder only ever holds the written
    // cases.
    QTemporaryDir scratch;
    for (const auto& [name, data] : cases) {
        const QString file = m_scan + QLatin1Char('/') + name + QStringLiteral(".qmd");
        QVERIFY(testutil::writeFile(file, data));
        QByteArray png;
        Model_v0_0 model;
        // The rule under test: for every case, reading only the thumbnail succeeds exactly when a
        // full load of the model succeeds.
        QCOMPARE(readModelThumbnail(file, &png), model.loadInto(file, QDir(scratch.path())));
    }
    QByteArray png;
    QVERIFY(readModelThumbnail(good, &png));
    QImage picture;
    // The thumbnail read from the good model must decode as a PNG image.
    QVERIFY(picture.loadFromData(png, "PNG"));
    // A path that does not exist gives false.
    QVERIFY(!readModelThumbnail(m_scan + QStringLiteral("/no_existe.qmd"), &png));
}

// A thumbnail far larger than any import stores is not decoded (PNG decodes whole before it scales, and
// a few kilobytes make a picture of hundreds of megabytes): its model is listed with the program's picture.
void TestAuthorLibrary::giantThumbnailIsNotDecoded()
{
    // A 3000 by 3000 picture of one grey compresses to a few kilobytes of PNG, but decoding it
    // would take 9,000,000 bytes even at one byte per pixel.
    QImage giant(3000, 3000, QImage::Format_Grayscale8);
    giant.fill(Qt::gray);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && giant.save(&buffer, "PNG"));
    const QString file = m_scan + QStringLiteral("/gigante.qmd");
    // The PNG and a one-byte payload are stored through qCompress, as a model file holds them.
    QVERIFY(writeModelFile(file, Picture, QStringLiteral("png"), qCompress(png), qCompress("x")));
    LibraryEntry entry;
    QVERIFY(openLibraryEntry(file, &entry));
    // The entry still opens, but its picture stays null, because the oversized thumbnail is not
    // decoded.
    QVERIFY(entry.picture.isNull());
    auto w = window();
    waitForScan(*w);
    QCOMPARE(listedNames(*w), QStringList{QStringLiteral("gigante")});
    // A model without a usable thumbnail is shown with the program's own icon from the resources.
    const QIcon programs(QPixmap(QStringLiteral(":/Quorvane/Quorvane.png")));
    QCOMPARE(w->libraryWidget()->listView()->sourceModel()->item(0)->icon().pixmap(25).toImage(),
             programs.pixmap(25).toImage());
}

void TestAuthorLibrary::rescanWhileScanning()
{
    const QString model = testutil::pictureModel(m_scan, QStringLiteral("m000"), Qt::blue);
    for (int i = 1; i < 150; ++i)
        QVERIFY(QFile::copy(model, m_scan + QStringLiteral("/m%1.qmd").arg(i, 3, 10, QLatin1Char('0'))));
    auto w = window();
    w->rescanLibrary(); // abandons the scan under way and starts again
    // Two rescans, one right after the other, while the first scan is still running.
    w->rescanLibrary();
    waitForScan(*w);
    QStringList names = listedNames(*w);
    QCOMPARE(names.size(), 150);
    // After dropping duplicates there must still be 150 names, so no abandoned scan left its
    // entries in the list.
    names.removeDuplicates();
    QCOMPARE(names.size(), 150);
}

void TestAuthorLibrary::filterIsCaseSensitiveAndBroomClears()
{
    // Of these five names, only "casa" and "una_casa" hold "casa" in lower case; the other three
    // differ in letter case or do not contain it.
    for (const char* name : {"casa", "Casa_roja", "CASA", "una_casa", "arbol"})
        QVERIFY(!testutil::pictureModel(m_scan, QString::fromLatin1(name), Qt::gray).isEmpty());
    auto w = window();
    waitForScan(*w);
    QLineEdit* filter = w->libraryWidget()->form()->lineEdit_filtro;
    // keyClicks types the filter one character at a time, as the user would.
    QTest::keyClicks(filter, QStringLiteral("casa"));
    QStringList shown = listedNames(*w);
    shown.sort();
    // listedNames reads the filtered view, so only the two names that match remain.
    QCOMPARE(shown, (QStringList{QStringLiteral("casa"), QStringLiteral("una_casa")}));

    // The filter stays through a rescan.
    w->rescanLibrary();
    waitForScan(*w);
    // After the rescan the same two names are shown, because the filter text was not cleared.
    QCOMPARE(listedNames(*w).size(), 2);

    // The tool button beside the field is the broom, which empties the filter and shows all five
    // models again.
    w->libraryWidget()->form()->toolButton->click();
    QVERIFY(filter->text().isEmpty());
    QCOMPARE(listedNames(*w).size(), 5);
}

void TestAuthorLibrary::importAnswersAndPages_data()
{
    // A leading "-" marks a chosen file that is never created, so it no longer exists when the
    // import runs.
    QTest::addColumn<QStringList>("files"); // names of the chosen files; "!" marks one already in the library
    // The answers are given, in order, to the questions that the import asks.
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    QTest::addColumn<QStringList>("imported"); // model files written by this import
    QTest::addColumn<QStringList>("pages");
    using B = QList<QMessageBox::StandardButton>;
    QTest::newRow("one file") << QStringList{"sol.png"} << B{} << QStringList{"sol"} << QStringList{"importarModelo"};
    QTest::newRow("two files") << QStringList{"sol.png", "luna.jpg"} << B{} << QStringList{"sol", "luna"}
                               << QStringList{"importarMultiplesModelos"};
    // Only luna is already in the library; the one No keeps it, and sol and mar are still
    // imported.
    QTest::newRow("the second exists, kept: the others imported")
        << QStringList{"sol.png", "!luna.png", "mar.png"} << B{QMessageBox::No} << QStringList{"sol", "mar"}
        << QStringList{"importarMultiplesModelos"};
    // Two existing models, but YesToAll answers for both, so the question is asked once.
    QTest::newRow("yes to all: asked once")
        << QStringList{"!sol.png", "!luna.png", "mar.png"} << B{QMessageBox::YesToAll}
        << QStringList{"sol", "luna", "mar"} << QStringList{"importarMultiplesModelos"};
    QTest::newRow("no to all: asked once") << QStringList{"!sol.png", "!luna.png", "mar.png"} << B{QMessageBox::NoToAll}
                                           << QStringList{"mar"} << QStringList{"importarMultiplesModelos"};
    QTest::newRow("the second exists, replaced")
        << QStringList{"sol.png", "!luna.png", "mar.png"} << B{QMessageBox::Yes} << QStringList{"sol", "luna", "mar"}
        << QStringList{"importarMultiplesModelos"};
    // The missing file is skipped without a question, yet with two chosen files the many-files
    // page is still sent.
    QTest::newRow("a chosen file that went away is skipped")
        << QStringList{"-nube.png", "sol.png"} << B{} << QStringList{"sol"} << QStringList{"importarMultiplesModelos"};
}

void TestAuthorLibrary::importAnswersAndPages()
{
    QFETCH(QStringList, files);
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(QStringList, imported);
    QFETCH(QStringList, pages);
    // Each data row gets its own sources folder, named after its tag, so rows never share files.
    const QString sources = m_tmp.filePath(QStringLiteral("sources_") + QTest::currentDataTag());
    QStringList chosen;
    QMap<QString, QByteArray> before;
    // f is a copy, so its marker can be removed without touching the data row.
    for (QString f : files) {
        const bool exists = f.startsWith(QLatin1Char('!'));
        const bool gone = f.startsWith(QLatin1Char('-'));
        if (exists || gone)
            f.remove(0, 1);
        // A "-" file gets a path in the sources folder but is never written.
        const QString path = gone ? QDir(sources).filePath(f) : picture(sources, f, Qt::yellow);
        chosen << path;
        if (exists) {
            // An "!" file gets a black model of the same name in the import folder first; its
            // bytes are kept so that a rewrite can be seen afterwards.
            const QString model = testutil::pictureModel(m_import, QFileInfo(f).baseName(), Qt::black, 8);
            before.insert(QFileInfo(f).baseName(), testutil::readFile(model));
        }
    }
    auto w = window();
    waitForScan(*w);
    DialogAnswers catcher(answers);
    w->form()->btn_importarModelo->setEnabled(true);
    w->importChosenFiles(chosen);
    // The import starts a rescan, which is waited for before the list is read.
    waitForScan(*w);

    for (const QString& f : files) {
        const QString name =
            QFileInfo(f.mid(f.startsWith(QLatin1Char('!')) || f.startsWith(QLatin1Char('-')) ? 1 : 0)).baseName();
        const QString model = m_import + QLatin1Char('/') + name + QStringLiteral(".qmd");
        // A model counts as written when it exists and its bytes differ from the ones kept before;
        // for names with no prepared model the stored value is empty, so any model that exists
        // counts.
        const bool written = QFileInfo::exists(model) && testutil::readFile(model) != before.value(name);
        QVERIFY2(written == imported.contains(name), qPrintable(name));
    }
    // One question (naming the model and the file), then one summary when there was more than one file.
    const bool summary = files.size() > 1;
    // With the rows above: "yes to all" has two existing models but expects one question plus the
    // summary, 2 texts, and "one file" expects none.
    QCOMPARE(catcher.texts.size(), (before.isEmpty() ? 0 : 1) + (summary ? 1 : 0));
    if (!before.isEmpty()) {
        // The question names the first "!" file: in "yes to all" that is "sol", with chosen[0] as
        // the source path.
        const QString first = QFileInfo(QString(files[files.indexOf(QRegularExpression("^!.*"))]).mid(1)).baseName();
        const QString path = chosen[files.indexOf(QRegularExpression("^!.*"))];
        QCOMPARE(catcher.titles.first(), QStringLiteral("Alerta"));
        QCOMPARE(catcher.texts.first(), QStringLiteral("Ya existe el modelo %1 en la carpeta de destino.\n\n¿Desea "
                                                       "sobreescribirlo con el archivo %2?")
                                            .arg(first, path));
    }
    if (summary) {
        QCOMPARE(catcher.titles.last(), QStringLiteral("Importar modelos"));
        // The summary opens with the count: in "the second exists, kept" it reads 2 of 3 files.
        QVERIFY2(catcher.texts.last().startsWith(
                     QStringLiteral("Se importaron %1 de %2 archivos.").arg(imported.size()).arg(files.size())),
                 qPrintable(catcher.texts.last()));
    }
    QStringList sent = m_log->pages;
    // The "start" page is removed before the comparison, so only the import's pages are compared.
    sent.removeAll(QStringLiteral("start"));
    QCOMPARE(sent, pages);
    // The list shows what the import folder now holds.
    QStringList listed = listedNames(*w);
    QStringList expected = QDir(m_import).entryList({QStringLiteral("*.qmd")});
    for (QString& e : expected)
        e.chop(4);
    listed.sort();
    expected.sort();
    QCOMPARE(listed, expected);
    // After the import the frame loop's timer is not running.
    QVERIFY(!w->frameLoop().timer()->isActive());
}

// Files that cannot be written are told in one summary, each with its reason; the batch still completes.
void TestAuthorLibrary::importFailureIsSummarized()
{
    auto w = window();
    // A folder nothing can be written to, even by the administrator.
    w->setLibraryDirectories({m_scan}, QStringLiteral("/proc/quorvane-library"));
    const QString sources = m_tmp.filePath(QStringLiteral("fail"));
    DialogAnswers catcher;
    w->importChosenFiles(
        {picture(sources, QStringLiteral("a.png"), Qt::red), picture(sources, QStringLiteral("b.png"), Qt::red)});
    QCOMPARE(catcher.titles, QStringList{QStringLiteral("Importar modelos")});
    const QString text = catcher.texts.first();
    // Nothing was written, so it reads 0 of 2, then each failed file with its reason, here the
    // path that could not be written.
    QVERIFY2(text.startsWith(QStringLiteral("Se importaron 0 de 2 archivos.\n\nNo importados:\n• a.png: ")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Motivo: cannot write /proc/quorvane-library/a.qmd")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("• b.png: ")), qPrintable(text));
    // No override cursor is left after the import.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// One file no reader takes, between two good ones: the two are imported and listed, and the one message at
// the end names the bad one.
void TestAuthorLibrary::badFileInTheMiddleThroughTheWindow()
{
    const QString sources = m_tmp.filePath(QStringLiteral("middle"));
    const QString bad = sources + QStringLiteral("/roto.obj");
    // Text with the ".obj" suffix that no reader accepts as a model.
    QVERIFY(testutil::writeFile(bad, "esto no es un modelo"));
    auto w = window();
    DialogAnswers catcher;
    w->importChosenFiles({picture(sources, QStringLiteral("uno.png"), Qt::red), bad,
                          picture(sources, QStringLiteral("tres.png"), Qt::blue)});
    // Three files give one summary and no other message.
    QCOMPARE(catcher.dialogs, 1);
    QVERIFY2(catcher.texts.first().startsWith(
                 QStringLiteral("Se importaron 2 de 3 archivos.\n\nNo importados:\n• roto.obj: no es un modelo 3D")),
             qPrintable(catcher.texts.first()));
    waitForScan(*w);
    QStringList listed = listedNames(*w);
    listed.sort();
    QCOMPARE(listed, (QStringList{QStringLiteral("tres"), QStringLiteral("uno")}));
    // The many-files page is sent even though one file failed.
    QVERIFY(m_log->pages.contains(QStringLiteral("importarMultiplesModelos")));
}

// Files dropped on the list from outside import; files of no format that imports are not taken.
void TestAuthorLibrary::dropOnTheListImports()
{
    const QString sources = m_tmp.filePath(QStringLiteral("drop"));
    const QString notes = sources + QStringLiteral("/notas.txt");
    QVERIFY(testutil::writeFile(notes, "texto"));
    auto w = window();
    // Drops land on the list's viewport, not on the list itself.
    QWidget* target = w->libraryWidget()->listView()->viewport();
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(notes)});
        // A drop holding only a text file is refused.
        QVERIFY(!testutil::dropOn(target, &mime));
    }
    QMimeData mime;
    // The picture's upper-case "JPEG" suffix is accepted; the text file in the same drop is passed
    // over.
    mime.setUrls(
        {QUrl::fromLocalFile(picture(sources, QStringLiteral("gota.JPEG"), Qt::cyan)), QUrl::fromLocalFile(notes)});
    DialogAnswers catcher;
    QVERIFY(testutil::dropOn(target, &mime));
    // QTRY_VERIFY keeps processing events until the imported model appears in the import folder.
    QTRY_VERIFY(QFileInfo::exists(m_import + QStringLiteral("/gota.qmd")));
    QVERIFY(!QFileInfo::exists(m_import + QStringLiteral("/notas.qmd")));
    waitForScan(*w);
    QCOMPARE(listedNames(*w), QStringList{QStringLiteral("gota")});
    // One file was imported, so no summary box appears, as with a single chosen file.
    QCOMPARE(catcher.dialogs, 0);
}

// The import and photo dialogs offer every format that reads, in either letter case.
void TestAuthorLibrary::fileDialogsListEveryFormat()
{
    auto w = window();
    QStringList importFilters, photoFilters;
    // With false the dialogs are closed without being accepted, so neither dialog imports or opens
    // anything.
    DialogAnswers catcher({}, false);
    catcher.onDialog = [&](QDialog* d) {
        if (auto* files = qobject_cast<QFileDialog*>(d))
            (importFilters.isEmpty() ? importFilters : photoFilters) = files->nameFilters();
    };
    w->form()->actionImportar_modelo->trigger();
    w->form()->btn_photocam->click();
    QCOMPARE(catcher.dialogs, 2);
    QCOMPARE(importFilters.size(), 4);
    QVERIFY(importFilters.first().startsWith(QStringLiteral("Todos los formatos admitidos (")));
    // Each pattern must be followed by a space or ")", so one pattern cannot pass only as the
    // start of a longer one.
    for (const char* pattern : {"*.glb", "*.gltf", "*.stl", "*.dxf", "*.svg", "*.3ds", "*.fbx", "*.obj", "*.dae",
                                "*.DAE", "*.jpeg", "*.JPG", "*.png", "*.bmp", "*.mp4", "*.avi", "*.mpg"})
        QVERIFY2(importFilters.first().contains(QLatin1String(pattern) + QLatin1Char(' ')) ||
                     importFilters.first().contains(QLatin1String(pattern) + QLatin1Char(')')),
                 pattern);
    QVERIFY(importFilters[1].startsWith(QStringLiteral("Modelos 3D (*.3ds ")) && importFilters[1].contains("*.glb"));
    QCOMPARE(importFilters[2], QStringLiteral("Imágenes (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG *.png *.PNG)"));
    QCOMPARE(importFilters[3], QStringLiteral("Vídeos (*.mpg *.MPG *.avi *.AVI *.mp4 *.MP4)"));
    // The photo dialog offers only the images filter, the same text the import dialog uses.
    QCOMPARE(photoFilters, QStringList{importFilters[2]});
}

// The window's import runs the readers in the guarded process: what the import says comes back into
// the window's message boxes word for word.
void TestAuthorLibrary::importRunsTheReadersApart()
{
    auto w = window();
    const QString sources = m_tmp.filePath(QStringLiteral("apart"));
    // A valid one-triangle OBJ whose material names a texture file that does not exist.
    QVERIFY(testutil::writeFile(sources + "/a.obj", "mtllib a.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
    QVERIFY(testutil::writeFile(sources + "/a.mtl", "newmtl skin\nmap_Kd missing.png\n"));
    DialogAnswers catcher;
    w->importChosenFiles({sources + "/a.obj"});
    // In the one message at the end, under the file it is about.
    QCOMPARE(catcher.texts.size(), 1);
    QVERIFY2(catcher.texts.first().contains(QStringLiteral("• a.obj: Error importando material %1 No se encontró el "
                                                           "archivo de textura referenciado %2")
                                                .arg(sources + "/a.mtl", sources + "/missing.png")),
             qPrintable(catcher.texts.first()));
    // The missing texture does not stop the import: the model is still written.
    QVERIFY(QFileInfo::exists(m_import + "/a.qmd"));
}

// A failed import says why after its sentence: the reader's own words for a file no reader takes (the write
// permission the import folder has is no answer), and the guard by name when it cannot be started, in which
// case nothing is read in the program instead, not even a picture.
void TestAuthorLibrary::importFailureSaysWhy_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("guard");
    QTest::addColumn<QString>("text"); // how the message starts
    // Known invalid inputs from the system's shared model folder.
    const QString invalid = QStringLiteral("/usr/share/assimp/models/invalid/");
    // Every reader failure starts with this sentence; %1 is the file and %2 the reason.
    const QString unreadable = QStringLiteral("No se pudo importar el modelo.\n\nEl fichero %1 no es un modelo 3D, una "
                                              "imagen o un vídeo que se pueda leer.\n\nMotivo: %2");
    QTest::newRow("3DS that lib3ds cannot read")
        << invalid + "empty.3ds" << QString() << unreadable.arg(invalid + "empty.3ds", "not a readable 3DS file");
    QTest::newRow("OBJ that no reader takes")
        << invalid + "empty.obj" << QString() << unreadable.arg(invalid + "empty.obj", "not a readable model");
    // 309 bytes that make a reader ask for 15 GB: it fails alone, in the guard.
    QTest::newRow("OFF that asks for 15 GB")
        << invalid + "OutOfMemory.off" << QString()
        << unreadable.arg(invalid + "OutOfMemory.off",
                          "not a readable model (Cannot read " + invalid + "OutOfMemory.off: "); // then assimp's words
    // A guard path that does not exist, handed to the window through the environment.
    const QString missing = QStringLiteral("/nonexistent/quorvane-render");
    QTest::newRow("picture without the guard")
        << QString() << missing
        << QStringLiteral("No se pudo importar el modelo.\n\nNo se puede ejecutar %1, el programa que lee con "
                          "seguridad el contenido de otras personas: sin él, ese contenido no se abre ni se importa. "
                          "Vuelva a instalar Quorvane.")
               .arg(missing);
}

void TestAuthorLibrary::importFailureSaysWhy()
{
    QFETCH(QString, source);
    QFETCH(QString, guard);
    QFETCH(QString, text);
    // Rows with no source import a fresh green picture.
    if (source.isEmpty())
        source = picture(m_tmp.filePath(QStringLiteral("why")), QStringLiteral("foto.png"), Qt::green);
    // The variable is set before the window is made, so the window sees it when it imports.
    if (!guard.isEmpty())
        qputenv("QUORVANE_RENDER", guard.toUtf8());
    auto w = window();
    DialogAnswers catcher;
    w->importChosenFiles({source});
    // It is removed again straight away, so later tests run with the default guard.
    qunsetenv("QUORVANE_RENDER");
    QCOMPARE(catcher.titles, QStringList{QStringLiteral("Error")});
    QVERIFY2(catcher.texts.first().startsWith(text), qPrintable(catcher.texts.first()));
    // A failed import leaves the import folder empty.
    QVERIFY(QDir(m_import).isEmpty());
    // The window stays visible after the error.
    QVERIFY(w->isVisible());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestAuthorLibrary::importShowsProgressAndStopsBetweenFiles()
{
    const QString sources = m_tmp.filePath(QStringLiteral("progress"));
    QStringList chosen;
    for (const char* n : {"uno.png", "dos.png", "tres.png"})
        chosen << picture(sources, QString::fromLatin1(n), Qt::cyan);
    auto w = window();
    // The frame loop ticks every 33 ms before the import; the checks below expect it stopped
    // during the import and running after it.
    w->frameLoop().timer()->start(33); // a running frame loop pauses for the import and runs again afterwards
    QStringList labels;
    QTimer watcher;
    // A zero interval runs the handler on every pass of the event loop, including the loop of the
    // modal progress dialog.
    watcher.setInterval(0);
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!progress)
            return;
        // While the progress dialog is up, the frame loop's timer is stopped.
        QVERIFY(!w->frameLoop().timer()->isActive());
        // A label is recorded only when it changes, so each file appears once however often the
        // handler runs.
        if (labels.isEmpty() || labels.last() != progress->labelText())
            labels << progress->labelText();
        // Cancelling at the second label means only two labels are ever seen.
        if (progress->labelText().startsWith(QStringLiteral("Importando archivo 2 de 3")))
            progress->cancel(); // the user stops: the file under way is not started
    });
    watcher.start();
    DialogAnswers summary;
    w->importChosenFiles(chosen);
    watcher.stop();
    QCOMPARE(summary.texts.size(), 1);
    // The summary names the file that was not imported because the user stopped.
    QVERIFY2(summary.texts.first().contains(QStringLiteral("• tres.png: la importación se detuvo")),
             qPrintable(summary.texts.first()));
    QCOMPARE(labels.size(), 2);
    QCOMPARE(labels[0], QStringLiteral("Importando archivo 1 de 3:\nuno.png"));
    QCOMPARE(labels[1], QStringLiteral("Importando archivo 2 de 3:\ndos.png"));
    QVERIFY(QFileInfo::exists(m_import + QStringLiteral("/uno.qmd")));
    QVERIFY(!QFileInfo::exists(m_import + QStringLiteral("/dos.qmd")));
    // A stopped batch does not send the many-files page.
    QVERIFY(!m_log->pages.contains(QStringLiteral("importarMultiplesModelos")));
    QVERIFY(w->frameLoop().timer()->isActive());
    waitForScan(*w);
    QCOMPARE(listedNames(*w), QStringList{QStringLiteral("uno")});
}

void TestAuthorLibrary::importThroughTheFileDialog()
{
    const QString source = picture(m_tmp.filePath(QStringLiteral("dialog")), QStringLiteral("flor.bmp"), Qt::magenta);
    auto w = window();
    DialogAnswers catcher;
    catcher.onDialog = [&](QDialog* d) {
        if (auto* files = qobject_cast<QFileDialog*>(d)) {
            // ExistingFiles lets the user pick several files, all of which must exist.
            QCOMPARE(files->fileMode(), QFileDialog::ExistingFiles);
            QVERIFY(files->nameFilters().first().startsWith(QStringLiteral("Todos los formatos admitidos (")));
            // The picture is selected in the dialog, which is then accepted, so the import runs as
            // if the user had chosen it.
            files->selectFile(source);
        }
    };
    w->form()->actionImportar_modelo->trigger();
    // The file dialog is the only dialog: one file brings no summary.
    QCOMPARE(catcher.titles, QStringList{QStringLiteral("Seleccione el modelo a importar")});
    QVERIFY(QFileInfo::exists(m_import + QStringLiteral("/flor.qmd")));
    QVERIFY(m_log->pages.contains(QStringLiteral("importarModelo")));
    waitForScan(*w);
    QCOMPARE(listedNames(*w), QStringList{QStringLiteral("flor")});
}

void TestAuthorLibrary::deleteAsksForFilesThatExist()
{
    for (const char* n : {"uno", "dos", "tres"})
        QVERIFY(!testutil::pictureModel(m_scan, QString::fromLatin1(n), Qt::green).isEmpty());
    auto w = window();
    waitForScan(*w);
    myListView* list = w->libraryWidget()->listView();
    // Selects rows by their shown names, on the same model the view displays.
    auto select = [&](const QStringList& names) {
        list->clearSelection();
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (names.contains(list->model()->index(r, 0).data().toString()))
                list->selectionModel()->select(list->model()->index(r, 0), QItemSelectionModel::Select);
    };

    // A model file that vanished meanwhile: nothing to ask, nothing to do.
    QVERIFY(QFile::remove(m_scan + QStringLiteral("/uno.qmd")));
    select({QStringLiteral("uno")});
    {
        DialogAnswers none;
        w->form()->btn_eliminarModelo->click();
        QCOMPARE(none.dialogs, 0);
    }
    // Nothing was deleted, so the list is not rescanned and still holds three names.
    QCOMPARE(listedNames(*w).size(), 3); // not rescanned

    // No keeps the file; Yes removes it (its unpacked content stays) and the list is scanned again.
    select({QStringLiteral("dos"), QStringLiteral("tres")});
    // The path of the model's unpacked content, which must survive the delete.
    const QString tresContent = testutil::contentFile(m_scan + QStringLiteral("/tres.qmd"));
    QVERIFY(!tresContent.isEmpty());
    // The answers go in order to the two questions: No for "dos", Yes for "tres".
    DialogAnswers answers({QMessageBox::No, QMessageBox::Yes});
    w->form()->btn_eliminarModelo->click();
    // One question for each selected model whose file still exists.
    QCOMPARE(answers.titles, (QStringList{QStringLiteral("Precaución"), QStringLiteral("Precaución")}));
    QCOMPARE(answers.texts.first(),
             QStringLiteral("El modelo elegido se eliminará de la biblioteca y del disco duro. ¿Desea continuar?"));
    QVERIFY(QFileInfo::exists(m_scan + QStringLiteral("/dos.qmd")));
    QVERIFY(!QFileInfo::exists(m_scan + QStringLiteral("/tres.qmd")));
    // The unpacked content stays on disk after its model file is removed.
    QVERIFY(QFileInfo::exists(tresContent));
    waitForScan(*w);
    QCOMPARE(listedNames(*w), QStringList{QStringLiteral("dos")});
}

void TestAuthorLibrary::foldersDialogChecks()
{
    const QString a = m_tmp.filePath(QStringLiteral("Modelos"));
    const QString b = m_tmp.filePath(QStringLiteral("otros"));
    // Three folders whose names differ only in letter case, which a case-sensitive file system
    // keeps apart.
    for (const QString& dir :
         {a, b, m_tmp.filePath(QStringLiteral("MODELOS")), m_tmp.filePath(QStringLiteral("modelos"))})
        QDir().mkpath(dir);
    bibliotecaDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Biblioteca de modelos"));
    QVERIFY(dialog.form()->lineEdit_importDir->isReadOnly());
    // Folders that are gone, and the same folder twice, are not shown.
    dialog.setData({a, m_tmp.filePath(QStringLiteral("gone")), a}, m_import);
    QCOMPARE(dialog.form()->treeWidget->topLevelItemCount(), 1);
    QCOMPARE(dialog.form()->lineEdit_importDir->text(), m_import);

    DialogAnswers catcher;
    // The same folder in other letters is refused, as the library has always compared them.
    QVERIFY(!dialog.addDirectory(m_tmp.filePath(QStringLiteral("MODELOS"))));
    QVERIFY(!dialog.addDirectory(m_tmp.filePath(QStringLiteral("modelos"))));
    // A folder that does not exist is refused with no message: the two texts come from the two
    // spellings above.
    QVERIFY(!dialog.addDirectory(m_tmp.filePath(QStringLiteral("nowhere"))));
    QCOMPARE(catcher.texts, (QStringList(2, QStringLiteral("El directorio elegido ya pertenece a la biblioteca."))));
    QVERIFY(dialog.addDirectory(b));
    QCOMPARE(dialog.form()->treeWidget->topLevelItemCount(), 2);

    // An import folder must take a file and let it go again.
    catcher.texts.clear();
    // The write test fails in /proc; the message ends with the path and a space.
    QVERIFY(!dialog.setImportDirectory(QStringLiteral("/proc")));
    QCOMPARE(catcher.texts, QStringList{QStringLiteral("No se pudo completar la prueba de escritura en el directorio "
                                                       "de importación elegido: /proc ")});
    // Skipped for root, whom mode bits do not stop from writing.
    if (geteuid() != 0) {
        // Mode 0555 allows reading and entering but not writing, so the write test fails.
        QVERIFY(chmod(QFile::encodeName(b).constData(), 0555) == 0);
        QVERIFY(!dialog.setImportDirectory(b));
        chmod(QFile::encodeName(b).constData(), 0755);
    }
    // The refused folders left the field as it was.
    QCOMPARE(dialog.form()->lineEdit_importDir->text(), m_import);
    QVERIFY(dialog.setImportDirectory(b));
    // The file used for the write test is removed again after the check passes.
    QVERIFY(!QFileInfo::exists(b + QStringLiteral("/writeTest.txt")));

    dialog.form()->treeWidget->topLevelItem(0)->setSelected(true);
    dialog.form()->btn_removeDir->click();
    QStringList dirs;
    QString import;
    dialog.getData(&dirs, &import);
    // Removing the selected first row, "a", leaves only "b", reported as an absolute path; the
    // import folder comes back as set.
    QCOMPARE(dirs, QStringList{QFileInfo(b).absoluteFilePath()});
    QCOMPARE(import, b);
}

void TestAuthorLibrary::foldersDialogThroughTheWindow()
{
    const QString extra = m_tmp.filePath(QStringLiteral("extra"));
    QVERIFY(!testutil::pictureModel(extra, QStringLiteral("nuevo"), Qt::darkRed).isEmpty());
    auto w = window();
    waitForScan(*w);
    // The scan folder is empty and "extra" is not yet in the library, so the list is empty.
    QVERIFY(listedNames(*w).isEmpty());

    // Cancelled: nothing changes.
    {
        // With false the library dialog is closed without being accepted.
        DialogAnswers cancel({}, false);
        w->form()->actionBiblioteca_de_modelos->trigger();
        QCOMPARE(cancel.titles, QStringList{QStringLiteral("Biblioteca de modelos")});
    }
    // The cancelled dialog left the scan folders as they were.
    QCOMPARE(w->scanDirectories(), QStringList{m_scan});

    // A folder added through its chooser ("Añadir..."), then accepted: the list shows its models.
    DialogAnswers accept;
    QStringList chooserTitles;
    // When the library dialog opens, its add button is clicked; the folder chooser it opens is
    // answered by a second, nested catcher.
    accept.onDialog = [&](QDialog* d) {
        auto* dialog = qobject_cast<bibliotecaDlg*>(d);
        if (!dialog)
            return;
        DialogAnswers chooser;
        chooser.onDialog = [extra](QDialog* c) {
            if (auto* files = qobject_cast<QFileDialog*>(c))
                files->selectFile(extra);
        };
        dialog->form()->btn_addDir->click();
        // The chooser's titles are copied out before the nested catcher is destroyed.
        chooserTitles = chooser.titles;
    };
    w->form()->actionBiblioteca_de_modelos->trigger();
    QCOMPARE(chooserTitles, QStringList{QStringLiteral("Seleccionar directorio")});
    // The added folder comes after the old one, stored as an absolute path.
    QCOMPARE(w->scanDirectories(), (QStringList{m_scan, QFileInfo(extra).absoluteFilePath()}));
    waitForScan(*w);
    QCOMPARE(listedNames(*w), QStringList{QStringLiteral("nuevo")});
}

// QTEST_MAIN makes the application object and runs every private slot in order; the moc include is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestAuthorLibrary)
#include "tst_author_library.moc"
