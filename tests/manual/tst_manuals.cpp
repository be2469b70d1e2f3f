// The reference manuals: both are built beside Quorvane Author as real PDFs, each in its own language with
// every chapter and the screenshots of the programs; "Manual de referencia" opens the one of the language
// chosen (English for Chinese) from where the program stands.
#include "../author/OpenedUrls.h"

#include "Quorvane.h"
#include "Resources.h"
#include "ui_Quorvane.h"

#include <QProcess>
#include <QSettings>
#include <QtTest>

namespace {

QString manualPath(const QString& code)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/manual_%1.pdf").arg(code);
}

// What a poppler tool prints for the file; empty when it fails.
QString poppler(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

const QStringList kSpanishChapters{QStringLiteral("Qué es Quorvane"),
                                   QStringLiteral("Instalación"),
                                   QStringLiteral("Imprimir las marcas"),
                                   QStringLiteral("La cámara"),
                                   QStringLiteral("Importar a la biblioteca"),
                                   QStringLiteral("Poner contenido sobre las marcas"),
                                   QStringLiteral("Etiquetas"),
                                   QStringLiteral("Guardar y abrir escenas"),
                                   QStringLiteral("Exportar para el visor y para visores móviles"),
                                   QStringLiteral("Compartir escenas"),
                                   QStringLiteral("Quorvane Viewer"),
                                   QStringLiteral("La herramienta de línea de órdenes"),
                                   QStringLiteral("Cuando no se detectan las marcas"),
                                   QStringLiteral("Formatos de fichero")};
const QStringList kEnglishChapters{QStringLiteral("What Quorvane is"),
                                   QStringLiteral("Installing"),
                                   QStringLiteral("Printing the markers"),
                                   QStringLiteral("The camera"),
                                   QStringLiteral("Importing into the library"),
                                   QStringLiteral("Putting content on the markers"),
                                   QStringLiteral("Labels"),
                                   QStringLiteral("Saving and opening scenes"),
                                   QStringLiteral("Exporting for the viewer and for mobile viewers"),
                                   QStringLiteral("Sharing scenes"),
                                   QStringLiteral("Quorvane Viewer"),
                                   QStringLiteral("The command-line tool"),
                                   QStringLiteral("When markers are not found"),
                                   QStringLiteral("File formats")};

} // namespace

class TestManuals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void builtInItsLanguage_data();
    void builtInItsLanguage();
    void referenceManualOfTheLanguage_data();
    void referenceManualOfTheLanguage();
};

void TestManuals::initTestCase()
{
    quorvane::initResources();
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane Author"));
}

void TestManuals::builtInItsLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("chapters");
    QTest::addColumn<QStringList>("otherLanguage");
    QTest::newRow("Spanish") << "es" << kSpanishChapters << kEnglishChapters;
    QTest::newRow("English") << "en" << kEnglishChapters << kSpanishChapters;
}

void TestManuals::builtInItsLanguage()
{
    QFETCH(QString, code);
    QFETCH(QStringList, chapters);
    QFETCH(QStringList, otherLanguage);
    const QString pdf = manualPath(code);
    QVERIFY2(QFileInfo(pdf).isFile(), qPrintable(pdf));

    const QString info = poppler(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    QVERIFY2(pages.hasMatch(), qPrintable(info));
    QVERIFY2(pages.captured(1).toInt() > 25, qPrintable(info));
    QVERIFY(info.contains(QStringLiteral("Quorvane")));

    // Every chapter, once in the contents with its page and once as the chapter's own heading.
    const QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(!text.isEmpty());
    for (const QString& chapter : chapters)
        QVERIFY2(text.count(chapter) >= 2, qPrintable(chapter));
    // None of the other manual's chapters (whose titles are sentences, not the programs' own words).
    for (const QString& chapter : otherLanguage.mid(0, 3) + otherLanguage.mid(12, 1))
        QVERIFY2(!text.contains(chapter), qPrintable(chapter));
    // The page numbers the contents give are the pages the chapters start on.
    const QStringList pageTexts = text.split(QLatin1Char('\f'));
    for (const QString& chapter : chapters.mid(1, 3)) {
        const QRegularExpression entry(QRegularExpression::escape(chapter) + QStringLiteral("\\s+(\\d+)\\n"));
        const QRegularExpressionMatch m = entry.match(pageTexts.value(1) + pageTexts.value(2));
        QVERIFY2(m.hasMatch(), qPrintable(chapter));
        const int page = m.captured(1).toInt();
        QVERIFY2(page > 2 && page <= pageTexts.size(), qPrintable(chapter));
        QVERIFY2(pageTexts.at(page - 1).contains(chapter), qPrintable(chapter));
    }

    // The screenshots of both programs are in it.
    const QString images = poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    const int pictures = int(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
    QVERIFY2(pictures >= 12, qPrintable(QStringLiteral("%1 pictures").arg(pictures)));
}

void TestManuals::referenceManualOfTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    QTest::newRow("Spanish") << "quorvane_es"
                             << "es";
    QTest::newRow("English") << "quorvane_en"
                             << "en";
    QTest::newRow("Chinese reads the English one") << "quorvane_zh"
                                                   << "en";
}

void TestManuals::referenceManualOfTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, code);
    QSettings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Quorvane Author"))
        .setValue(QStringLiteral("language"), language);
    testutil::OpenedUrls opened;
    Quorvane w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.form()->actionManual_de_referencia->trigger();
    QCOMPARE(opened.urls.size(), 1);
    const QString file = opened.urls.first().toLocalFile();
    QCOMPARE(QFileInfo(file).canonicalFilePath(), QFileInfo(manualPath(code)).canonicalFilePath());
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
}

QTEST_MAIN(TestManuals)
#include "tst_manuals.moc"
