// quorvane-render: the part of the tool that runs third-party model readers and draws models, one piece
// of work per run. `quorvane` starts it under memory and time limits (GuardedProcess.h), so a reader that
// aborts or runs away ends this process only, and the user gets one clear line.
//
//   quorvane-render thumbnail MODEL OUT     the 256 x 256 picture of a model on pure green
//   quorvane-render import [--messages] [--translations DIR] [--language NAME] SOURCE TARGET
//                                           one content file into the model file TARGET; with --messages,
//                                           what the import tells the user comes as JSON lines on standard
//                                           output ({"kind": "warning"|"error"|"failed", "title", "text"},
//                                           a failure with "writing": true when writing, not reading, failed),
//                                           in the program language NAME ("quorvane_en", ...), whose
//                                           files are in DIR (default: the program's translations folder)
//   quorvane-render check MODEL...          reads each model (or video) as the view does; one line per file,
//                                           "ok" or "unreadable", a tab and the path, as each is done
//                                           (a model whose textures, or a video whose frames, are too large
//                                           is "unreadable" too)
#include "ImportRules.h"
#include "MarkerContent.h"
#include "Model.h"
#include "ProgramSetup.h"
#include "Thumbnail.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTranslator>

#include "AssimpReader.h"

#include <osg/Drawable>
#include <osg/NodeVisitor>
#include <osg/Notify>
#include <osg/Texture>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include <opencv2/core/utils/logger.hpp>

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The streams of this program's own lines. Third-party readers also write to standard output and error
// on their own (the DXF reader's "Error converting line 1 to type int"); that is not what this program
// says, so the real streams are kept here and the standard ones are pointed at /dev/null.
FILE* g_out = stdout;
FILE* g_err = stderr;

void keepOwnStreams()
{
    if (qEnvironmentVariableIsSet("QUORVANE_RENDER_CHATTER"))
        return; // the readers' lines are wanted, for finding out why a model fails
    const int out = dup(STDOUT_FILENO);
    const int err = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (out < 0 || err < 0 || null < 0)
        return;
    FILE* ownOut = fdopen(out, "w");
    FILE* ownErr = fdopen(err, "w");
    if (!ownOut || !ownErr)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    close(null);
    setvbuf(ownOut, nullptr, _IOLBF, 0);
    setvbuf(ownErr, nullptr, _IONBF, 0);
    g_out = ownOut;
    g_err = ownErr;
}

// The readers' own chatter ("line not handled", decoder notices) is not the tool's output.
class SilentNotifyHandler : public osg::NotifyHandler
{
public:
    void notify(osg::NotifySeverity, const char*) override {}
};

// The programs show what the import says in their own message boxes: one JSON object a line.
class JsonLinesReporter : public quorvane::ImportReporter
{
public:
    void warning(const QString& title, const QString& text) override { print("warning", title, text); }
    void error(const QString& title, const QString& text) override { print("error", title, text); }
    // A failure says whether it was writing that failed ("writing": true) or reading the content.
    static void print(const char* kind, const QString& title, const QString& text, bool writing = false)
    {
        QJsonObject line{{QStringLiteral("kind"), QLatin1String(kind)},
                         {QStringLiteral("title"), title},
                         {QStringLiteral("text"), text}};
        if (writing)
            line.insert(QStringLiteral("writing"), true);
        std::fprintf(g_out, "%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
        std::fflush(g_out);
    }
};

class PrintingReporter : public quorvane::ImportReporter
{
public:
    void warning(const QString&, const QString& text) override { print("warning", text); }
    void error(const QString&, const QString& text) override { print("error", text); }

private:
    // The message boxes' texts leave blank lines between their parts; on a terminal the indent is enough.
    static void print(const char* what, const QString& text)
    {
        QStringList lines = text.split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
        std::fprintf(g_err, "  %s: %s\n", what, qPrintable(lines.join(QLatin1String("\n    "))));
    }
};

int fail(const char* command, const QString& subject, const QString& reason)
{
    std::fprintf(g_err, "quorvane %s: %s: %s\n", command, qPrintable(subject), qPrintable(reason));
    return 1;
}

int thumbnail(const QString& model, const QString& out)
{
    switch (
        quorvane::renderModelThumbnail(QFile::encodeName(model).toStdString(), QFile::encodeName(out).toStdString())) {
    case quorvane::ThumbnailRenderer::Result::Written:
        return QFileInfo(out).isFile() ? 0 : fail("thumbnail", out, QStringLiteral("cannot write the picture"));
    case quorvane::ThumbnailRenderer::Result::UnreadableModel:
        return fail("thumbnail", model, QStringLiteral("not a readable model"));
    case quorvane::ThumbnailRenderer::Result::NoGraphics:
        return fail("thumbnail", model, QStringLiteral("cannot draw it here: no display (try xvfb-run)"));
    }
    return 1;
}

int import(QStringList args)
{
    const bool messages = args.removeAll(QStringLiteral("--messages")) > 0;
    // The program's translations folder (--translations) comes before the language, as the program found it.
    QString translations;
    if (const int at = int(args.indexOf(QStringLiteral("--translations"))); at >= 0 && at + 1 < args.size()) {
        translations = args[at + 1];
        args.remove(at, 2);
    }
    const int language = int(args.indexOf(QStringLiteral("--language")));
    std::vector<std::unique_ptr<QTranslator>> translators;
    if (language >= 0 && language + 1 < args.size()) {
        translators = quorvane::installTranslators(*QCoreApplication::instance(), {"Quorvane Author", "quorvane_"},
                                                   args[language + 1], translations);
        args.remove(language, 2);
    }
    if (args.size() != 2)
        return fail("import", QStringLiteral("arguments"), QStringLiteral("expected SOURCE TARGET"));
    const QString& source = args[0];
    const QString& target = args[1];
    PrintingReporter printing;
    JsonLinesReporter json;
    quorvane::Model_v0_0 model;
    model.reporter = messages ? static_cast<quorvane::ImportReporter*>(&json) : &printing;
    quorvane::attachImportServices(model);
    if (model.importFrom(target, source) && QFileInfo(target).isFile())
        return 0;
    const QString reason = model.lastError.isEmpty() ? QStringLiteral("not imported") : model.lastError;
    if (messages)
        JsonLinesReporter::print("failed", QString(), reason, model.lastErrorWriting);
    return fail("import", source, reason);
}

// The pictures a model brings: a texture file from someone else may claim any size (430 KB of PNG make
// 20000 x 20000 pixels), and the view would decode it again in the program itself.
class TexturePictureVisitor : public osg::NodeVisitor
{
public:
    static constexpr int kLargestSide = quorvane::MarkerContent::kLargestPictureSide;
    static constexpr qint64 kLargestTotalBytes = qint64(1) << 30;

    TexturePictureVisitor() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
    bool withinLimits() const { return m_withinLimits; }

    void apply(osg::Node& node) override
    {
        look(node.getStateSet());
        traverse(node);
    }
    void apply(osg::Drawable& drawable) override { look(drawable.getStateSet()); }

private:
    void look(const osg::StateSet* stateSet)
    {
        if (!stateSet)
            return;
        for (const osg::StateSet::AttributeList& unit : stateSet->getTextureAttributeList()) {
            for (const auto& entry : unit) {
                const auto* texture = dynamic_cast<const osg::Texture*>(entry.second.first.get());
                for (unsigned i = 0; texture && i < texture->getNumImages(); ++i)
                    count(texture->getImage(i));
            }
        }
    }
    void count(const osg::Image* image)
    {
        if (!image || !m_seen.insert(image).second)
            return;
        if (image->s() > kLargestSide || image->t() > kLargestSide || image->r() > kLargestSide)
            m_withinLimits = false;
        m_totalBytes += qint64(image->getTotalSizeInBytes());
        if (m_totalBytes > kLargestTotalBytes)
            m_withinLimits = false;
    }

    std::set<const osg::Image*> m_seen;
    qint64 m_totalBytes = 0;
    bool m_withinLimits = true;
};

// A model reads cleanly when a reader takes it and its textures are within limits.
bool modelReadsCleanly(const QString& model)
{
    osg::ref_ptr<osg::Node> node =
        osgDB::readRefNodeFile(QFile::encodeName(model).toStdString(), osgDB::Registry::instance()->getOptions());
    TexturePictureVisitor pictures;
    if (node)
        node->accept(pictures);
    return node != nullptr && pictures.withinLimits();
}

// A video reads cleanly when the view's decoder gives its first frame, of a size the view takes.
bool videoReadsCleanly(const QString& video)
{
    const QImage frame = quorvane::OffscreenThumbnailRenderer().firstVideoFrame(video);
    constexpr int largest = quorvane::MarkerContent::kLargestPictureSide;
    return !frame.isNull() && frame.width() <= largest && frame.height() <= largest;
}

int check(const QStringList& models)
{
    quorvane::registerAssimpReader();
    for (const QString& model : models) {
        const bool video = quorvane::contentKindOf(model) == quorvane::ContentKind::Video;
        const bool ok = video ? videoReadsCleanly(model) : modelReadsCleanly(model);
        std::fprintf(g_out, "%s\t%s\n", ok ? "ok" : "unreadable", qPrintable(model));
        std::fflush(g_out); // the caller learns which model was being read if a reader takes this process down
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    keepOwnStreams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvane"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    osg::setNotifyHandler(new SilentNotifyHandler);
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
    qputenv("OPENCV_FFMPEG_LOGLEVEL", "-8");
    quorvane::setCaptureDiagnostics(false);

    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("thumbnail"))
        return thumbnail(args[2], args[3]);
    if (args.size() >= 4 && args[1] == QLatin1String("import"))
        return import(args.mid(2));
    if (args.size() >= 3 && args[1] == QLatin1String("check"))
        return check(args.mid(2));
    std::fprintf(g_err,
                 "quorvane-render: runs one 'thumbnail MODEL OUT', 'import SOURCE TARGET' or 'check MODEL...' for the "
                 "programs\n");
    return 2;
}
