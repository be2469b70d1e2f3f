/*
 * Helpers shared by the format importers. ImportJob holds one import's names and paths, a fresh
 * work folder, the optional thumbnail renderer and converter, and the caller's error string and
 * writing flag, which fail and failWriting fill in. An importer copies the content into
 * workFolder, then calls saveModelThumbnail or savePictureThumbnail, which write the thumbnail
 * file that writePrepared later reads back. The free functions turn names found inside models into
 * files on disk, check side files and their entry names, and decode and re-encode text lines
 * without losing their encoding.
 */
#include "ImportSupport.h"

#include "FileRead.h"
#include "Messages.h"
#include "Resources.h"
#include "SafePath.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace quorvane::import {

namespace {

constexpr int kThumbnailSize = 256;
constexpr char kFallbackThumbnail[] = ":/Quorvane/Quorvane.png";

// The existing file at `path`, matching each name letter-case-insensitively where no exact one exists
// (names written on a system that ignores case). Empty when there is none.
QString findIgnoringCase(const QString& path)
{
    // The exact path is tried first; the walk below runs only when that fails.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(clean).isFile())
        return clean;
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The walk starts at the root. Each part is taken exactly when it exists, otherwise as the
    // first listed entry that matches ignoring case. Example: /data/Maps/WOOD.png finds
    // /data/maps/wood.png.
    QString current = QStringLiteral("/");
    for (int i = 0; i < parts.size(); ++i) {
        QString next = QDir(current).filePath(parts[i]);
        if (!QFileInfo::exists(next)) {
            const QStringList names =
                QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            next.clear();
            for (const QString& n : names) {
                if (n.compare(parts[i], Qt::CaseInsensitive) == 0) {
                    next = QDir(current).filePath(n);
                    break;
                }
            }
            if (next.isEmpty())
                return QString();
        }
        current = next;
    }
    // The last part must be a file; a folder gives an empty result.
    return QFileInfo(current).isFile() ? current : QString();
}

// Makes the pure green of a rendered thumbnail transparent.
QImage keyOutGreen(QImage image)
{
    // ARGB32 stores each pixel as one QRgb with an alpha channel that can be cleared.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Only the exact colour (0, 255, 0) is cleared; blended edge pixels stay as they are.
            if (qRed(row[x]) == 0 && qGreen(row[x]) == 255 && qBlue(row[x]) == 0)
                row[x] = qRgba(0, 0, 0, 0);
        }
    }
    return image;
}

} // namespace

// importFrom treats an empty workFolder as a failed folder creation. sourceFolder and workFolder
// read members set earlier in this list, which holds only if the class declares them in that
// order.
ImportJob::ImportJob(const QString& sourceFile, ImportReporter* reporter, ThumbnailRenderer* thumbnailRenderer,
                     ModelConverter* modelConverter, QString* error, bool* writing)
    : m_workDir(tempDirectory().filePath(QStringLiteral("import-XXXXXX"))),
      source(sourceFile),
      sourceInfo(sourceFile),
      sourceFolder(sourceInfo.absoluteDir()),
      workFolder(m_workDir.path()),
      completeBaseName(sourceInfo.completeBaseName()),
      baseName(sourceInfo.baseName()),
      renderer(thumbnailRenderer),
      converter(modelConverter),
      m_reporter(reporter),
      m_error(error),
      m_writing(writing)
{
    m_thumbnailFile = QStringLiteral("%1/%2.png").arg(workFolder, completeBaseName);
    // Importing "logo.png" copies it to WORK/logo.png, the same path as the thumbnail, so the
    // thumbnail becomes logo_thumbnail.png.
    if (m_thumbnailFile == copyPath())
        m_thumbnailFile = QStringLiteral("%1/%2_thumbnail.png").arg(workFolder, completeBaseName);
}

QString ImportJob::copyPath() const
{
    return QStringLiteral("%1/%2").arg(workFolder, sourceInfo.fileName());
}

// The result is always false, so callers can return it directly.
bool ImportJob::fail(const QString& why)
{
    if (m_error)
        *m_error = why;
    return false;
}

// The writing flag tells a failure to write locally apart from a source that cannot be read.
bool ImportJob::failWriting(const QString& why)
{
    if (m_writing)
        *m_writing = true;
    return fail(why);
}

void ImportJob::warn(const QString& text)
{
    m_reporter->warning(QCoreApplication::translate("Quorvane", messages::kErrorTitle), text);
}

bool ImportJob::saveModelThumbnail(const QString& modelFile)
{
    // The renderer writes a BMP into the work folder; it is read, deleted and saved as the PNG
    // thumbnail.
    const QString rendered = QStringLiteral("%1/%2.bmp").arg(workFolder, completeBaseName);
    const ThumbnailRenderer::Result result =
        renderer ? renderer->renderModel(modelFile, rendered) : ThumbnailRenderer::Result::NoGraphics;
    // SVG drawings have no model reader here: they keep the built-in picture, as they always did.
    const bool drawing = sourceInfo.suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    // Only an unreadable model fails. No graphics, or a rendered picture that cannot be loaded or
    // saved, falls through to the built-in picture.
    if (result == ThumbnailRenderer::Result::UnreadableModel && !drawing)
        return fail(QStringLiteral("not a readable model"));
    if (result == ThumbnailRenderer::Result::Written) {
        const QImage image(rendered);
        QFile::remove(rendered);
        if (!image.isNull() && keyOutGreen(image).save(m_thumbnailFile, "PNG"))
            return true;
    }
    // initResources is called before the built-in picture is read from its resource path.
    initResources();
    return QImage(QString::fromLatin1(kFallbackThumbnail)).save(m_thumbnailFile, "PNG") ||
           failWriting(QStringLiteral("cannot write the thumbnail"));
}

bool ImportJob::savePictureThumbnail(const QImage& picture)
{
    if (picture.isNull())
        return false;
    // The picture is fit within 256 by 256 with its shape kept: 1024 by 512 becomes 256 by 128.
    return picture.scaled(kThumbnailSize, kThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save(m_thumbnailFile, "PNG");
}

QString tr(const char* text)
{
    return QCoreApplication::translate("Model", text);
}

bool copyReplacing(const QString& source, const QString& target)
{
    // canonicalFilePath is empty for a missing file. When both name the same existing file,
    // removing the target would delete the source, so the copy is skipped.
    const QString a = QFileInfo(source).canonicalFilePath();
    if (!a.isEmpty() && a == QFileInfo(target).canonicalFilePath())
        return true;
    // QFile::copy does not overwrite an existing file, hence the remove first.
    QFile::remove(target);
    return QFile::copy(source, target);
}

bool isDrivePath(const QString& name)
{
    return name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter();
}

QString resolveReference(const QDir& folder, QString name, bool* found)
{
    *found = false;
    // Backslashes from names written on Windows become slashes.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty())
        return QString();
    const bool foreign = isDrivePath(name) || QDir::isAbsolutePath(name);
    const QString path = QDir::cleanPath(foreign ? name : folder.absoluteFilePath(name));
    // A drive path cannot exist here, so it is not looked up directly.
    QString hit = isDrivePath(name) ? QString() : findIgnoringCase(path);
    if (hit.isEmpty() && foreign)
        hit = findIgnoringCase(folder.absoluteFilePath(name.mid(name.lastIndexOf(QLatin1Char('/')) + 1)));
    if (!hit.isEmpty()) {
        *found = true;
        return hit;
    }
    // When nothing is found, the path that was looked for comes back, for the messages.
    return path;
}

bool isPicture(const QString& path)
{
    QImageReader reader(path);
    // canRead checks only the header; the full decode confirms that the picture is readable.
    return reader.canRead() && !reader.read().isNull();
}

bool isMaterialFile(const QString& path)
{
    QByteArray data;
    if (readWholeFile(path, kMaxEntryBytes, &data) != FileReadStatus::Ok)
        return false;
    for (const char c : data) {
        const uchar u = uchar(c);
        // Any control character other than tab, line feed, carriage return or form feed marks the
        // file as no text library.
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f')
            return false;
    }
    // An empty library names nothing and is harmless.
    static const QRegularExpression newmtl(QStringLiteral("^\\s*newmtl\\b"),
                                           QRegularExpression::MultilineOption |
                                               QRegularExpression::CaseInsensitiveOption);
    // Latin-1 decoding accepts every byte, which is enough to match the ASCII keyword.
    return data.trimmed().isEmpty() || newmtl.match(QString::fromLatin1(data)).hasMatch();
}

bool isSvgDocument(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    // readNextStartElement skips the prolog, comments and whitespace, so the first element must be
    // svg.
    return xml.readNextStartElement() && xml.name() == QLatin1String("svg");
}

QString decodeLine(const QByteArray& bytes, bool* utf8)
{
    QString text = QString::fromUtf8(bytes);
    *utf8 = !text.contains(QChar::ReplacementCharacter);
    return *utf8 ? text : QString::fromLatin1(bytes);
}

QByteArray encodeLine(const QString& text, bool utf8)
{
    return utf8 ? text.toUtf8() : text.toLatin1();
}

QByteArray chompLine(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

QString fileNamePart(QString name)
{
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With no slash, lastIndexOf gives -1 and the whole name is returned.
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isSafeEntry(const QString& entry)
{
    const QString slashed = QString(entry).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The check runs on the slashed form; a trailing slash would name a folder rather than a file.
    return isSafeRelativePath(slashed) && !slashed.endsWith(QLatin1Char('/'));
}

QString entryPath(const QString& folder, const QString& entry)
{
    return QStringLiteral("%1/%2").arg(folder, QString(entry).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

} // namespace quorvane::import
