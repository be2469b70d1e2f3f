// OBJ: the model text is copied with every material library renamed into NAME_resdir/, and each material
// library is rewritten so that its texture maps name copies in NAME_resdir/ too (stored as JPEG).
#include "ImportSupport.h"

#include "Messages.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>

namespace quorvane::import {

namespace {

// Links one mtllib reference in the model to the renamed copy of that library.
struct MaterialLibrary
{
    QString nameInModel; // as the "mtllib" line writes it, lower case
    QString entryName;   // NAME_resdir/matNNNN.mtl
};

// Copies the library `library` to `target`, pointing each "map_" line at a JPEG copy of its texture in
// NAME_resdir/ (textures that cannot be read are reported and left out). Appends the copies' entry names.
bool rewriteMaterialLibrary(ImportJob& job, const QString& library, const QString& target, const QDir& modelFolder,
                            QStringList* textureEntries, int* textureCounter)
{
    QFile in(library);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly))
        return job.fail(QStringLiteral("cannot open %1").arg(library));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return job.failWriting(QStringLiteral("cannot write %1").arg(target));
    while (!in.atEnd()) {
        // The line ending is stripped and '\n' is written back, so CRLF endings become LF in the
        // copy.
        const QByteArray raw = chompLine(in.readLine());
        bool utf8 = true;
        // `utf8` records which decoding worked, so a rewritten line is encoded the same way the
        // original bytes were.
        const QString line = decodeLine(raw, &utf8);
        const QString lower = line.trimmed().toLower();
        // The first whitespace separates the keyword from its arguments. A "map_" keyword with
        // nothing after it is copied unchanged.
        const int blank = int(lower.indexOf(QRegularExpression(QStringLiteral("\\s"))));
        if (!lower.startsWith(QLatin1String("map_")) || blank < 0) {
            out.write(raw + '\n');
            continue;
        }
        // Everything after the keyword is taken, in lower case because it comes from `lower`.
        const QString textureName = lower.mid(blank).trimmed();
        bool found = false;
        const QString texture = resolveReference(job.sourceFolder, textureName, &found);
        // Only lowercase letters and digits of the suffix stay. Example: "Wood.PNG" with the
        // counter at 3 gives NAME_resdir/tex0003_png.jpg.
        QString suffix = QFileInfo(fileNamePart(textureName)).suffix();
        suffix.remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
        const QString entry = QStringLiteral("%1_resdir/tex%2_%3.jpg")
                                  .arg(job.completeBaseName)
                                  .arg((*textureCounter)++, 4, 10, QLatin1Char('0'))
                                  .arg(suffix);
        QString rewritten = line;
        // The replacement ignores case, because `textureName` is lower case while `line` keeps the
        // original letters.
        rewritten.replace(textureName, entry, Qt::CaseInsensitive);
        out.write(encodeLine(rewritten, utf8) + '\n');
        // The entry is recorded even when its picture fails. The file removed below is then
        // missing at read-back, and the error entry is stored in its place.
        textureEntries->append(entry);
        const QImage image = found ? QImage(texture) : QImage();
        // Each texture is re-encoded as JPEG, whatever its format, to match the .jpg entry name.
        if (image.isNull() || !image.save(modelFolder.filePath(entry), "JPG")) {
            QFile::remove(modelFolder.filePath(entry));
            job.warn(tr(messages::kImportMissingTexture).arg(library, texture.isEmpty() ? textureName : texture));
        }
    }
    // Closing flushes what is still buffered, so the error check afterwards also covers the last
    // writes.
    out.close();
    if (out.error() != QFileDevice::NoError)
        return job.failWriting(QStringLiteral("cannot write %1").arg(target));
    return true;
}

} // namespace

bool importObj(ImportJob& job, PreparedContent* out)
{
    const QString model = QStringLiteral("%1/%2.obj").arg(job.workFolder, job.completeBaseName);
    // canonicalFilePath is empty for a missing file, so this matches only when the work copy
    // already exists and is the source itself. Removing the target below would then delete the
    // source.
    if (QFileInfo(job.source).canonicalFilePath() == QFileInfo(model).canonicalFilePath())
        return job.fail(QStringLiteral("the model lies in the working folder"));
    QFile::remove(model);
    QFile in(job.source);
    QFile copy(model);
    if (!in.open(QIODevice::ReadOnly))
        return job.fail(QStringLiteral("cannot open the model"));
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return job.failWriting(QStringLiteral("cannot write %1").arg(model));
    QList<MaterialLibrary> libraries;
    while (!in.atEnd()) {
        const QByteArray raw = chompLine(in.readLine());
        bool utf8 = true;
        // The lowercased text is used only to recognise the keyword; other lines are copied as raw
        // bytes.
        const QString lower = decodeLine(raw, &utf8).trimmed().toLower();
        if (!lower.startsWith(QLatin1String("mtllib"))) {
            copy.write(raw + '\n');
            continue;
        }
        // The rest of the line after the keyword, in lower case, is taken as the library's name.
        const QString name = lower.mid(6).trimmed();
        bool found = false;
        // A missing library is reported here and its line is rewritten anyway; the import then
        // fails in the second pass.
        const QString resolved = resolveReference(job.sourceFolder, QUrl::fromPercentEncoding(name.toUtf8()), &found);
        if (!found)
            job.warn(tr(messages::kImportMissingMaterial).arg(job.source, resolved.isEmpty() ? name : resolved));
        // Libraries are numbered in the order they appear: mat0000.mtl, mat0001.mtl and so on.
        const QString entry = QStringLiteral("%1_resdir/mat%2.mtl")
                                  .arg(job.completeBaseName)
                                  .arg(libraries.size(), 4, 10, QLatin1Char('0'));
        copy.write(encodeLine(QStringLiteral("mtllib %1\n").arg(entry), utf8));
        libraries.append({name, entry});
    }
    copy.close();
    if (copy.error() != QFileDevice::NoError)
        return job.failWriting(QStringLiteral("cannot write %1").arg(model));
    if (!libraries.isEmpty())
        QDir().mkpath(QStringLiteral("%1/%2_resdir").arg(job.workFolder, job.completeBaseName));

    const QDir modelFolder = QFileInfo(model).absoluteDir();
    QStringList textureEntries;
    int textureCounter = 0;
    // The libraries are rewritten only after the model copy is complete and closed.
    for (const MaterialLibrary& library : libraries) {
        bool found = false;
        const QString file =
            resolveReference(job.sourceFolder, QUrl::fromPercentEncoding(library.nameInModel.toUtf8()), &found);
        if (!found)
            return job.fail(QStringLiteral("material library %1 not found").arg(library.nameInModel));
        // A file holding control characters, or text without a newmtl line, is refused, with both
        // a warning and a failure.
        if (!isMaterialFile(file)) {
            job.warn(tr(messages::kImportMissingMaterial).arg(job.source, file));
            return job.fail(QStringLiteral("%1 is not a material library").arg(file));
        }
        if (!rewriteMaterialLibrary(job, file, modelFolder.filePath(library.entryName), modelFolder, &textureEntries,
                                    &textureCounter))
            return false;
    }
    // The side files are listed with all libraries first, then the textures in the order they were
    // met.
    for (const MaterialLibrary& library : libraries)
        out->sideFiles.append({library.entryName, false});
    for (const QString& entry : textureEntries)
        out->sideFiles.append({entry, false});
    out->kind = ResourceModel;
    out->contentFile = model;
    return job.saveModelThumbnail(model);
}

} // namespace quorvane::import
