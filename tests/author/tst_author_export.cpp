// The export dialogs without a sharing service: their two configurations, the settings they read
// when built and write when destroyed, the logo states and the archives they write, the temporary
// share names, and what "Conectar" and "Compartir" say when no service is set up.
#include "Archive.h"
#include "DialogAnswers.h"
#include "ExportSettings.h"
#include "PlatformPaths.h"
#include "QImageWidget.h"
#include "QuorvaneDotCom.h"
#include "Resources.h"
#include "SceneExport.h"
#include "TestFiles.h"
#include "exportarEscenaDlg.h"
#include "ui_exportarEscenaDlg.h"

#include <QtTest>

#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

using namespace quorvane;

namespace {

// Opens the user-scope settings the dialogs use. Returning the non-copyable QSettings by value
// works through guaranteed copy elision.
QSettings userSettings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Quorvane Author"));
}

// A mobile export uses the exportarEscenaMovilDlg subclass; neither dialog gets a parent.
std::unique_ptr<exportarEscenaDlg> makeDialog(ExportTarget target, const QByteArray& data)
{
    if (target == ExportTarget::Mobile)
        return std::make_unique<exportarEscenaMovilDlg>(data, nullptr);
    return std::make_unique<exportarEscenaDlg>(data, nullptr);
}

// Builds scene data from an empty Scene, to be handed to the dialog as its input.
QByteArray sceneData(ExportTarget target)
{
    QByteArray data;
    if (target == ExportTarget::Mobile)
        buildMobileSceneData(Scene(), &data, TempCleanup::Keep);
    else
        buildViewerSceneData(Scene(), &data, TempCleanup::Keep);
    return data;
}

// The logo PNG at the end of an archive file of either kind.
QByteArray archiveLogo(ExportTarget target, const QByteArray& file)
{
    if (target == ExportTarget::Mobile) {
        MobileArchiveContents m;
        // Mobile parsing reports success as a bool and viewer parsing as a status. Either failure
        // gives an empty array, which then fails the comparison.
        return parseMobileArchive(file, &m) ? m.logoPng : QByteArray();
    }
    ViewerArchiveContents v;
    return parseViewerArchive(file, true, &v) == ArchiveParseStatus::Ok ? v.logoPng : QByteArray();
}

// The two checks are not each other's negation: a mix of enabled and disabled controls fails both.
bool logoControlsEnabled(const Ui::exportarEscenaDlg* ui)
{
    return ui->label_tituloLogo->isEnabled() && ui->imageWidget_logo->isEnabled() &&
           ui->lineEdit_logoFile->isEnabled() && ui->pushButton_findLogoFile->isEnabled();
}

bool logoControlsDisabled(const Ui::exportarEscenaDlg* ui)
{
    return !ui->label_tituloLogo->isEnabled() && !ui->imageWidget_logo->isEnabled() &&
           !ui->lineEdit_logoFile->isEnabled() && !ui->pushButton_findLogoFile->isEnabled();
}

// Writes a PNG of one solid colour and returns its path, or an empty string if saving failed.
QString picture(const QString& dir, const QString& name, const QColor& colour, QSize size = QSize(120, 60))
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(colour);
    const QString path = QDir(dir).filePath(name);
    return img.save(path) ? path : QString();
}

} // namespace

class TestAuthorExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void twoConfigurations_data();
    void twoConfigurations();
    void shareNames();
    void settingsAtBuildAndAtDestruction();
    void logoStatesAndTheArchiveLogo_data();
    void logoStatesAndTheArchiveLogo();
    void unreadableLogoRefused();
    void greyPictureWhileDisabled();
    void failedWriteKeepsTheDialogOpen();
    void noServiceSaysHowToSetOne();

private:
    QTemporaryDir m_dir;
};

// These tests run without a sharing service, so the variable is removed and the service must
// report itself as not configured.
void TestAuthorExport::initTestCase()
{
    initResources();
    qunsetenv("QUORVANE_SERVICE_URL");
    QVERIFY(!QuorvaneDotCom::instance().isConfigured());
}

// Runs before each test. Removing the exportScene group means each dialog starts from default
// settings.
void TestAuthorExport::init()
{
    QSettings s = userSettings();
    s.remove(QStringLiteral("exportScene"));
    s.sync();
}

void TestAuthorExport::twoConfigurations_data()
{
    QTest::addColumn<ExportTarget>("target");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shareName");
    QTest::addColumn<QString>("page");
    // Share number 42 is written with four digits, 0042, and the suffix follows the kind: qvx2 for
    // the viewer, qvm2 for mobile.
    QTest::newRow("viewer") << ExportTarget::Viewer << "Exportar a viewer..."
                            << "/t/shareMe_0042.qvx2"
                            << "exportarEscena";
    QTest::newRow("mobile") << ExportTarget::Mobile << "Exportar a viewer para móviles..."
                            << "/t/shareMe_0042.qvm2"
                            << "exportarEscenaMovil";
}

void TestAuthorExport::twoConfigurations()
{
    QFETCH(ExportTarget, target);
    QFETCH(QString, title);
    QFETCH(QString, shareName);
    QFETCH(QString, page);
    auto dialog = makeDialog(target, sceneData(target));
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(shareFileName(QStringLiteral("/t"), dialog->kind(), 42), shareName);
    QCOMPARE(QString::fromLatin1(dialog->kind().usagePage), page);
    const Ui::exportarEscenaDlg* ui = dialog->form();
    QCOMPARE(ui->pushButton_compartir->text(), QStringLiteral("Compartir"));
    QVERIFY(!ui->pushButton_compartir->icon().isNull());
    QCOMPARE(ui->pushButton->text(), QStringLiteral("Guardar"));
    QCOMPARE(ui->pushButton_2->text(), QStringLiteral("Cancelar"));
    QCOMPARE(ui->groupBox_scene->title(), QStringLiteral(" Escena "));
    QCOMPARE(ui->lineEdit_password->echoMode(), QLineEdit::Password);
    QCOMPARE(ui->imageWidget_logo->filename(), QStringLiteral(":/Quorvane/logotex.png"));
    QVERIFY(!ui->imageWidget_logo->image().isNull());
    // No wait cursor is left set once the dialog is built.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // "Cancelar" rejects.
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    ui->pushButton_2->click();
    QCOMPARE(rejected.count(), 1);
}

// chooseShareFile gives the first share name in the folder that it can free, deleting an old file
// there if one is in the way.
void TestAuthorExport::shareNames()
{
    const ExportKind& kind = exportKind(ExportTarget::Viewer);
    QTemporaryDir dir;
    const QString folder = dir.path();
    auto name = [&](int i) { return shareFileName(folder, kind, i); };
    // Free: the first name.
    QCOMPARE(chooseShareFile(folder, kind), name(0));
    // An old share file is deleted and its name reused.
    QVERIFY(testutil::writeFile(name(0), "old"));
    QCOMPARE(chooseShareFile(folder, kind), name(0));
    QVERIFY(!QFileInfo::exists(name(0)));
    // Names that cannot be deleted are passed over.
    QVERIFY(QDir().mkpath(name(0) + QStringLiteral("/x")));
    QVERIFY(QDir().mkpath(name(1) + QStringLiteral("/x")));
    QCOMPARE(chooseShareFile(folder, kind), name(2));
    // A link is removed, never followed: what it points at stays.
    const QString outside = m_dir.filePath(QStringLiteral("outside.qvx2"));
    QVERIFY(testutil::writeFile(outside, "keep me"));
    QVERIFY(QFile::link(outside, name(2)));
    QCOMPARE(chooseShareFile(folder, kind), name(2));
    QVERIFY(!QFileInfo(name(2)).isSymLink());
    QCOMPARE(testutil::readFile(outside), QByteArray("keep me"));
    // None free: the last name, 9999.
    QDir d(folder);
    bool made = true;
    // Every name from 2 up to kShareNameCount - 1 becomes a directory; with 0 and 1 still blocked,
    // no name is free.
    for (int i = 2; i < kShareNameCount; ++i)
        made = d.mkdir(QFileInfo(name(i)).fileName()) && made;
    QVERIFY(made);
    QCOMPARE(chooseShareFile(folder, kind), name(9999));
    QVERIFY(name(9999).endsWith(QStringLiteral("/shareMe_9999.qvx2")));
}

void TestAuthorExport::settingsAtBuildAndAtDestruction()
{
    const QString stored = picture(m_dir.path(), QStringLiteral("stored.png"), Qt::red);
    const QString chosen = picture(m_dir.path(), QStringLiteral("chosen.png"), Qt::blue);
    {
        // Scoped so these values are written before the dialog reads them.
        QSettings s = userSettings();
        s.setValue(QStringLiteral("exportScene/noLogo"), true);
        s.setValue(QStringLiteral("exportScene/logoFile"), stored);
        // Remembered as logged in, but with no login token there is nothing to share with.
        s.setValue(QStringLiteral("exportScene/lastSessionActive"), true);
    }
    QVERIFY(QuorvaneDotCom::instance().token().isEmpty());
    {
        auto dialog = makeDialog(ExportTarget::Viewer, sceneData(ExportTarget::Viewer));
        const Ui::exportarEscenaDlg* ui = dialog->form();
        // noLogo leaves the check box checked and still usable, greys out the logo controls, and
        // still loads the stored file into them.
        QVERIFY(ui->checkBox_blankLogo->isChecked());
        QVERIFY(ui->checkBox_blankLogo->isEnabled());
        QVERIFY(logoControlsDisabled(ui));
        QCOMPARE(ui->lineEdit_logoFile->text(), stored);
        QCOMPARE(ui->imageWidget_logo->filename(), stored);
        QCOMPARE(ui->imageWidget_logo->image().pixelColor(5, 5), QColor(Qt::red));
        QVERIFY(!dialog->sessionActive());
        QCOMPARE(ui->label_user_connected->text(), QStringLiteral("Ningún usuario conectado."));
        // Dark red text marks that no user is connected.
        QCOMPARE(ui->label_user_connected->styleSheet(), QStringLiteral("color: rgb(127, 0, 0);"));

        // A chosen logo goes at once to the machine settings; the user settings wait for the end.
        ui->checkBox_blankLogo->setChecked(false);
        QVERIFY(logoControlsEnabled(ui));
        // useLogoFile returns true for a readable picture and shows it at once.
        QVERIFY(dialog->useLogoFile(chosen));
        QCOMPARE(ui->lineEdit_logoFile->text(), chosen);
        QCOMPARE(ui->imageWidget_logo->image().pixelColor(5, 5), QColor(Qt::blue));
        QCOMPARE(machineSettings()->value(QStringLiteral("exportScene/logoFile")).toString(), chosen);
        QCOMPARE(userSettings().value(QStringLiteral("exportScene/logoFile")).toString(), stored);
        QCOMPARE(userSettings().value(QStringLiteral("exportScene/noLogo")).toBool(), true);
        // Cancelled: written all the same.
        dialog->reject();
    }
    // The rejected dialog still wrote its user settings when it was destroyed at the end of the
    // block: the chosen file, with noLogo now false.
    QCOMPARE(userSettings().value(QStringLiteral("exportScene/logoFile")).toString(), chosen);
    QCOMPARE(userSettings().value(QStringLiteral("exportScene/noLogo")).toBool(), false);
    // lastSessionActive is rewritten as false, since no session was ever active.
    QCOMPARE(userSettings().value(QStringLiteral("exportScene/lastSessionActive")).toBool(), false);

    // A stored logo that is no longer there leaves the field empty and shows the built-in logo.
    QVERIFY(QFile::remove(chosen));
    // noLogo was saved as false, so the controls are enabled even though the stored file is gone.
    auto dialog = makeDialog(ExportTarget::Mobile, sceneData(ExportTarget::Mobile));
    QCOMPARE(dialog->form()->lineEdit_logoFile->text(), QString());
    QCOMPARE(dialog->form()->imageWidget_logo->filename(), QStringLiteral(":/Quorvane/logotex.png"));
    QVERIFY(logoControlsEnabled(dialog->form()));
}

void TestAuthorExport::logoStatesAndTheArchiveLogo_data()
{
    QTest::addColumn<ExportTarget>("target");
    QTest::addColumn<QString>("state"); // "none", "custom", "missing"
    // Six rows, one for each target and state, named like "viewer none".
    for (ExportTarget t : {ExportTarget::Viewer, ExportTarget::Mobile}) {
        const char* k = t == ExportTarget::Viewer ? "viewer" : "mobile";
        for (const char* state : {"none", "custom", "missing"})
            QTest::addRow("%s %s", k, state) << t << QString::fromLatin1(state);
    }
}

void TestAuthorExport::logoStatesAndTheArchiveLogo()
{
    QFETCH(ExportTarget, target);
    QFETCH(QString, state);
    const QString custom = picture(m_dir.path(), QStringLiteral("logo_%1.png").arg(state), Qt::green, QSize(300, 100));
    const QByteArray data = sceneData(target);
    auto dialog = makeDialog(target, data);
    const Ui::exportarEscenaDlg* ui = dialog->form();
    // Stays at its default for the "none" state.
    LogoChoice expected;
    if (state == QLatin1String("none")) {
        ui->checkBox_blankLogo->setChecked(true);
        QVERIFY(logoControlsDisabled(ui));
    } else {
        QVERIFY(dialog->useLogoFile(custom));
        expected = {true, custom};
        if (state == QLatin1String("missing")) {
            // Gone after it was chosen: the built-in logo stands in.
            QVERIFY(QFile::remove(custom));
            expected = {true, QStringLiteral(":/Quorvane/logotex.png")};
        }
    }
    // Only the custom flag is compared here; the archive check below covers which picture was
    // used.
    QCOMPARE(dialog->logoChoice().custom, expected.custom);
    const QString out = m_dir.filePath(QStringLiteral("out_%1.%2").arg(state, QLatin1String(dialog->kind().suffix)));
    QSignalSpy accepted(dialog.get(), &QDialog::accepted);
    // exportTo writes the archive and accepts the dialog, which the spy sees once.
    QVERIFY(dialog->exportTo(out));
    QCOMPARE(accepted.count(), 1);
    // Viewer archives start with a magic header followed by scrambled bytes; mobile archives start
    // with the scene data unchanged.
    const QByteArray file = testutil::readFile(out);
    const QByteArray logo = archiveLogo(target, file);
    // The archive's logo must match, byte for byte, what buildLogoPng makes from the expected
    // choice.
    QCOMPARE(logo, buildLogoPng(expected));
    // The scene data goes in as it was handed over.
    if (target == ExportTarget::Mobile)
        QVERIFY(file.startsWith(data));
    else
        QCOMPARE(unscramble(file.mid(kViewerArchiveMagicSize)).left(data.size()), data);
    const QImage shown = QImage::fromData(logo);
    // Every logo is 256 x 256. The centre pixel is green for a custom logo and fully transparent
    // for none; the missing state gets no pixel check.
    QCOMPARE(shown.size(), QSize(256, 256));
    if (state == QLatin1String("custom"))
        QCOMPARE(shown.pixelColor(128, 128), QColor(Qt::green));
    else if (state == QLatin1String("none"))
        QCOMPARE(shown.pixelColor(128, 128).alpha(), 0);
}

// A text file named .png is refused with one Error dialog that names it, and the file field stays
// empty.
void TestAuthorExport::unreadableLogoRefused()
{
    const QString fake = m_dir.filePath(QStringLiteral("fake.png"));
    QVERIFY(testutil::writeFile(fake, "not a picture at all"));
    auto dialog = makeDialog(ExportTarget::Viewer, sceneData(ExportTarget::Viewer));
    DialogAnswers answers;
    QVERIFY(!dialog->useLogoFile(fake));
    QCOMPARE(answers.titles, QStringList{QStringLiteral("Error")});
    QVERIFY(answers.texts.value(0).contains(fake));
    QCOMPARE(dialog->form()->lineEdit_logoFile->text(), QString());
    // A file that does not exist is refused without a second dialog.
    QVERIFY(!dialog->useLogoFile(m_dir.filePath(QStringLiteral("nothing.png"))));
    QCOMPARE(answers.dialogs, 1);
}

void TestAuthorExport::greyPictureWhileDisabled()
{
    QImageWidget w;
    w.resize(200, 100);
    w.setFilename(picture(m_dir.path(), QStringLiteral("wide.png"), QColor(220, 40, 40), QSize(400, 100)));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Fitted with its aspect ratio kept: 400 x 100 into 200 x 100 is 200 x 50, centred.
    QCOMPARE(w.displayImage().size(), QSize(200, 50));
    QImage enabled = w.grab().toImage();
    // The picture's red of 220 shows at the centre, (100, 50).
    QCOMPARE(enabled.pixelColor(100, 50).red(), 220);
    w.setEnabled(false);
    // Disabled, the picture is drawn in grey. Row 5 lies outside it, because the centred 50-row
    // picture spans rows 25 to 74.
    const QImage disabled = w.grab().toImage();
    const QColor c = disabled.pixelColor(100, 50);
    QVERIFY2(c.red() == c.green() && c.green() == c.blue(), qPrintable(c.name()));
    // Outside the picture: nothing drawn in either state.
    QCOMPARE(disabled.pixelColor(100, 5), enabled.pixelColor(100, 5));
    // A file that is not there changes nothing.
    w.setFilename(QStringLiteral("/nonexistent.png"));
    QCOMPARE(w.displayImage().size(), QSize(200, 50));
    w.resize(100, 100);
    // After the resize to 100 x 100, the same 4:1 picture fits as 100 x 25.
    QCOMPARE(w.displayImage().size(), QSize(100, 25));
}

void TestAuthorExport::failedWriteKeepsTheDialogOpen()
{
    auto dialog = makeDialog(ExportTarget::Viewer, sceneData(ExportTarget::Viewer));
    dialog->show();
    DialogAnswers answers;
    QSignalSpy accepted(dialog.get(), &QDialog::accepted);
    // The folder does not exist, so the file cannot be opened for writing.
    const QString target = m_dir.filePath(QStringLiteral("no/such/folder/escena.qvx2"));
    QVERIFY(!dialog->exportTo(target));
    QCOMPARE(accepted.count(), 0);
    // The failure message is shown, and the dialog stays open without being accepted.
    QVERIFY(dialog->isVisible());
    QCOMPARE(answers.texts, QStringList{QStringLiteral("No se pudo abrir en modo escritura el fichero ") + target});
}

void TestAuthorExport::noServiceSaysHowToSetOne()
{
    auto dialog = makeDialog(ExportTarget::Viewer, sceneData(ExportTarget::Viewer));
    dialog->show();
    // With no service set up, label_4 is hidden.
    QVERIFY(dialog->form()->label_4->isHidden());
    QCOMPARE(dialog->form()->groupBox_credentials->title(), QStringLiteral(" Credenciales "));
    DialogAnswers answers;
    dialog->form()->lineEdit_user->setText(QStringLiteral("ana"));
    dialog->form()->pushButton_connect->click();
    dialog->form()->pushButton_compartir->click();
    // Conectar and Compartir both show the same not-configured message, which names the
    // environment variable to set.
    QCOMPARE(answers.texts, QStringList(2, QuorvaneDotCom::notConfiguredMessage()));
    QVERIFY(answers.texts.value(0).contains(QStringLiteral("QUORVANE_SERVICE_URL")));
    QVERIFY(!dialog->sessionActive());
    // Nothing was written for sharing.
    QVERIFY(localDataDirectory(QStringLiteral("QuorvaneTemp")).entryList({QStringLiteral("shareMe_*")}).isEmpty());
}

// QTEST_MAIN creates the application and runs every test slot.
QTEST_MAIN(TestAuthorExport)
#include "tst_author_export.moc"
