#include "ProgramSetup.h"

#include "PlatformPaths.h"
#include "VideoCaptureOCV.h"
#include "Warning.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QStyleFactory>
#include <QTranslator>

namespace quorvane {

QString setupProgram(QApplication& app, const ProgramIdentity& id)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganization));
    QCoreApplication::setOrganizationDomain(QStringLiteral("quorvane.org"));
    QCoreApplication::setApplicationName(QString::fromLatin1(id.application));

    const auto settings = userSettings(id.application);
    const QString def = QString::fromLatin1(id.languagePrefix) + QLocale::system().name().left(2);
    const QString language = settings->value(QStringLiteral("language"), def).toString();
    settings->setValue(QStringLiteral("language"), language);
    return language;
}

QString programTranslationsFolder()
{
    return programDataPath(QStringLiteral("translations"));
}

namespace {

bool hasFile(const QString& folder, const QString& name)
{
    return QFileInfo::exists(folder + QLatin1Char('/') + name + QStringLiteral(".qm"));
}

// The toolkit's file for `code` in its own translations folder, which names some languages with their
// territory ("qt_zh_CN"); "qt_" + code when none is there.
QString toolkitFileName(const QString& folder, const QString& code)
{
    for (QString ui : QLocale(code).uiLanguages()) {
        const QString name = QStringLiteral("qt_") + ui.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (hasFile(folder, name))
            return name;
    }
    return QStringLiteral("qt_") + code;
}

// Qt 6 asks for the file type names of its file dialogs ("Folder", "Drive", ...) in a context of their
// own that the toolkit's translations of this version do not carry; they still hold them under the file
// dialog's context, where they are taken from, so no English word is left in a translated file dialog.
class ToolkitTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && qstrcmp(context, "QAbstractFileIconProvider") == 0)
            text = QTranslator::translate("QFileDialog", sourceText, disambiguation, n);
        return text;
    }
};

} // namespace

std::vector<TranslationFile> translationFiles(const ProgramIdentity& id, const QString& language, const QString& folder)
{
    const QString programFolder = folder.isEmpty() ? programTranslationsFolder() : folder;
    const QString code = language.right(2);
    const bool spanish = code == QLatin1String("es");
    // The toolkit's dialogs and buttons speak the language the window shows.
    const QString shown = spanish || hasFile(programFolder, language) ? code : QStringLiteral("en");
    const QString toolkitFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);

    TranslationFile toolkit{{{QStringLiteral("qt_") + shown, QCoreApplication::applicationDirPath()},
                             {toolkitFileName(toolkitFolder, shown), toolkitFolder}}};
    TranslationFile english;
    if (!spanish) // the source texts are Spanish: an English fallback would replace them
        english.candidates = {{QString::fromLatin1(id.languagePrefix) + QStringLiteral("en"), programFolder}};
    TranslationFile chosen{{{language, programFolder}}};
    return {toolkit, english, chosen};
}

std::vector<std::unique_ptr<QTranslator>> installTranslators(QCoreApplication& app, const ProgramIdentity& id,
                                                             const QString& language, const QString& folder)
{
    std::vector<std::unique_ptr<QTranslator>> translators;
    for (const TranslationFile& file : translationFiles(id, language, folder)) {
        std::unique_ptr<QTranslator> t; // the first is the toolkit's own
        if (translators.empty())
            t = std::make_unique<ToolkitTranslator>();
        else
            t = std::make_unique<QTranslator>();
        for (const auto& [name, dir] : file.candidates) {
            if (t->load(name, dir)) {
                app.installTranslator(t.get());
                break;
            }
        }
        translators.push_back(std::move(t));
    }
    return translators;
}

std::unique_ptr<Vandrel::VideoCaptureOCV> openCameraOrWarn(int index)
{
    auto camera = std::make_unique<Vandrel::VideoCaptureOCV>();
    if (camera->open(index, 640, 480))
        return camera;
    warnUser(nullptr, QCoreApplication::translate("Quorvane", "No se pudo inicializar la cámara."));
    return nullptr;
}

} // namespace quorvane
