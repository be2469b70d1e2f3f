/*
 * Derives from a file name's last suffix the kind of content, whether it imports at all, the
 * filters of the import dialogs and the model file an import writes. Every one of these reads the
 * three suffix lists in importSuffixes, so a suffix added there reaches kind detection,
 * importability and the dialog filters together. libraryImportTarget also looks into existing
 * model files through inspectModelFile, so that imports of the same name from different formats
 * get different targets.
 */
#include "ImportRules.h"

#include "Model.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quorvane {

// The lists are built once, on the first call, and returned by reference; they live until the
// program ends.
const QStringList& importSuffixes(ContentKind kind)
{
    // DXF, STL and SVG are stored as they are; glTF, GLB, PLY, 3MF and FBX are converted by assimp.
    static const QStringList models{QStringLiteral("3ds"), QStringLiteral("obj"),  QStringLiteral("dae"),
                                    QStringLiteral("fbx"), QStringLiteral("gltf"), QStringLiteral("glb"),
                                    QStringLiteral("stl"), QStringLiteral("dxf"),  QStringLiteral("svg"),
                                    QStringLiteral("ply"), QStringLiteral("3mf")};
    static const QStringList pictures{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("png")};
    static const QStringList videos{QStringLiteral("mpg"), QStringLiteral("avi"), QStringLiteral("mp4")};
    switch (kind) {
    case ContentKind::Picture:
        return pictures;
    case ContentKind::Video:
        return videos;
    case ContentKind::Model:
        break;
    }
    return models;
}

QStringList allImportSuffixes()
{
    return importSuffixes(ContentKind::Model) + importSuffixes(ContentKind::Picture) +
           importSuffixes(ContentKind::Video);
}

bool isImportable(const QString& path)
{
    // QFileInfo::suffix is the part after the last dot, so "a.tar.OBJ" checks "obj".
    return allImportSuffixes().contains(QFileInfo(path).suffix().toLower());
}

ContentKind contentKindOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (importSuffixes(ContentKind::Video).contains(suffix))
        return ContentKind::Video;
    if (importSuffixes(ContentKind::Picture).contains(suffix))
        return ContentKind::Picture;
    // Anything in neither list is a model, including a name without a suffix.
    return ContentKind::Model;
}

namespace {

// "*.dae *.DAE ...": file dialogs match names case-sensitively here.
QString patterns(const QStringList& suffixes)
{
    QStringList out;
    for (const QString& s : suffixes)
        out << QStringLiteral("*.") + s << QStringLiteral("*.") + s.toUpper();
    return out.join(QLatin1Char(' '));
}

} // namespace

QString importFileFilter()
{
    // The entries are joined by ";;", the separator Qt file dialogs split a filter string on.
    return QStringList{
        QCoreApplication::translate("Quorvane", "Todos los formatos admitidos (%1)").arg(patterns(allImportSuffixes())),
        QCoreApplication::translate("Quorvane", "Modelos 3D (%1)").arg(patterns(importSuffixes(ContentKind::Model))),
        pictureFileFilter(),
        QCoreApplication::translate("Quorvane", "Vídeos (%1)").arg(patterns(importSuffixes(ContentKind::Video)))}
        .join(QStringLiteral(";;"));
}

QString pictureFileFilter()
{
    return QCoreApplication::translate("Quorvane", "Imágenes (%1)").arg(patterns(importSuffixes(ContentKind::Picture)));
}

QString importTarget(const QString& importDir, const QString& source)
{
    // baseName ends at the first dot, so "car.v2.obj" gives car.qmd.
    return QStringLiteral("%1/%2.qmd").arg(importDir, QFileInfo(source).baseName());
}

QString libraryImportTarget(const QString& importDir, const QString& source, const QStringList& written)
{
    const QFileInfo info(source);
    const QString suffix = info.suffix().toLower();
    // Usable: free, or a model file of this format from before (a file that is no model file counts as
    // one: the question before replacing it is asked all the same).
    const auto usable = [&](const QString& target) {
        // A target written earlier in the same batch is never used again.
        if (written.contains(target))
            return false;
        if (!QFileInfo::exists(target))
            return true;
        const ModelFileInfo stored = inspectModelFile(target);
        // A file that does not inspect as a model file counts as usable; otherwise the stored
        // suffix must match the source's, compared in lower case.
        return stored.status != ModelFileInfo::Status::Ok || stored.suffix.toLower() == suffix;
    };
    const QString plain = importTarget(importDir, source);
    if (usable(plain))
        return plain;
    // With no suffix, the first candidate is NAME.qmd again, which was already refused, so the
    // loop moves on to NAME_2.qmd.
    const QString withFormat = suffix.isEmpty() ? QStringLiteral("%1/%2").arg(importDir, info.baseName())
                                                : QStringLiteral("%1/%2_%3").arg(importDir, info.baseName(), suffix);
    QString target = withFormat + QStringLiteral(".qmd");
    // Example: spider.fbx, with spider.qmd taken by an OBJ import and spider_fbx.qmd written
    // earlier in the batch, gets spider_fbx_2.qmd.
    for (int n = 2; !usable(target); ++n)
        target = QStringLiteral("%1_%2.qmd").arg(withFormat).arg(n);
    return target;
}

} // namespace quorvane
