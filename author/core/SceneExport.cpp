/*
 * Holds the viewer and mobile export configurations and derives file names from them: the numbered
 * temporary share file, the scene's title and the name the service receives. chooseShareFile
 * builds every candidate through shareFileName, so the temporary archive always gets one of
 * kShareNameCount fixed names, whatever the title.
 */
#include "SceneExport.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

namespace quorvane {

namespace {

const ExportKind kViewer{ExportTarget::Viewer,
                         QT_TRANSLATE_NOOP("exportarEscenaDlg", "Exportar a viewer..."),
                         QT_TRANSLATE_NOOP("exportarEscenaDlg", "Exportar Escena"),
                         QT_TRANSLATE_NOOP("exportarEscenaDlg", "Escenas (*.qvx2)"),
                         "qvx2",
                         "exportarEscena"};
const ExportKind kMobile{ExportTarget::Mobile,
                         QT_TRANSLATE_NOOP("exportarEscenaDlg", "Exportar a viewer para móviles..."),
                         QT_TRANSLATE_NOOP("exportarEscenaDlg", "Exportar Escena QVM2"),
                         QT_TRANSLATE_NOOP("exportarEscenaDlg", "Escenas (*.qvm2)"),
                         "qvm2",
                         "exportarEscenaMovil"};

} // namespace

const ExportKind& exportKind(ExportTarget target)
{
    // Any target other than Mobile gets the viewer configuration.
    return target == ExportTarget::Mobile ? kMobile : kViewer;
}

QString shareFileName(const QString& folder, const ExportKind& kind, int number)
{
    // The number is padded with zeros to four digits: folder "/tmp", viewer kind and number 7 give
    // "/tmp/shareMe_0007.qvx2".
    return QStringLiteral("%1/shareMe_%2.%3")
        .arg(folder)
        .arg(number, 4, 10, QLatin1Char('0'))
        .arg(QLatin1String(kind.suffix));
}

QString shareTitleOf(const QString& sceneFile)
{
    // completeBaseName drops only the last suffix, so "Luna.v2.qvs2" gives "Luna.v2".
    return sceneFile.isEmpty() ? QString() : QFileInfo(sceneFile).completeBaseName().trimmed();
}

QString sharedFileName(const QString& title, const ExportKind& kind, const QString& fallback)
{
    // Far more than a page shows, far less than the service's limit on a name.
    constexpr int kMaxTitle = 200;
    // simplified() trims the title and collapses inner runs of whitespace, so a title of spaces
    // alone counts as blank and falls back.
    QString name = title.simplified();
    if (name.isEmpty())
        name = fallback.simplified();
    const QString suffix = QLatin1Char('.') + QLatin1String(kind.suffix);
    // Worked example: "Luna.QVX2" for the viewer kind loses its five-character suffix whatever its
    // case and becomes "Luna.qvx2".
    if (name.endsWith(suffix, Qt::CaseInsensitive))
        name.chop(suffix.size());
    // The cut comes before the suffix is added, so a 250-character title keeps its first 200
    // characters and still ends in the suffix.
    return name.left(kMaxTitle) + suffix;
}

QString chooseShareFile(const QString& folder, const ExportKind& kind)
{
    for (int i = 0; i < kShareNameCount; ++i) {
        const QString name = shareFileName(folder, kind, i);
        // A link is removed, not followed: the archive must land in this folder and nowhere else.
        const QFileInfo info(name);
        // A dangling link does not exist for QFileInfo but is still a link, so it is removed below
        // rather than written through.
        if (!info.exists() && !info.isSymLink())
            return name;
        // A folder or a file that cannot be deleted under this name moves the search on to the
        // next number.
        if ((info.isFile() || info.isSymLink()) && QFile::remove(name))
            return name;
    }
    // When no name could be freed, the last one is returned and the writer meets whatever is
    // there.
    return shareFileName(folder, kind, kShareNameCount - 1);
}

} // namespace quorvane
