/*
 * Opens a viewer scene archive (.qvx2 or .qvx) and applies it to a SceneTarget, keeping track of
 * what could not be shown. openViewerScene unpacks the archive and passes only the content files
 * that exist to applyScene. It then gives each used marker left without content a reason, taken
 * from the unpack refusal or the guard's verdict. openingProblems turns the resulting
 * ViewerSceneOpening into a translated message, or an empty string when there is nothing to
 * report.
 */
#include "ArchiveOpening.h"

#include "GuardedProcess.h"
#include "Messages.h"
#include "SmallPicture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

namespace quorvane {

namespace {

QString dataSize(qint64 bytes)
{
    // Locale-formatted IEC units with two decimals, such as "1.50 GiB".
    return QLocale().formattedDataSize(bytes, 2, QLocale::DataSizeIecFormat);
}

// Why a model was not unpacked (a phrase for "Motivo: %1" or "Marca %1: %2"), or empty.
QString modelRefusalReason(UnpackRefusal refusal)
{
    // ArchiveTooLarge and None give an empty string, so the caller falls back to guardRefusal.
    switch (refusal) {
    case UnpackRefusal::ModelTooLarge:
        return QCoreApplication::translate("QuorvaneViewer", "el modelo ocuparía más de %1 al desempaquetarse")
            .arg(dataSize(kMaxModelUnpackedBytes));
    case UnpackRefusal::NoDiskSpace:
        return QCoreApplication::translate(
            "QuorvaneViewer", "no queda espacio libre suficiente en el disco para desempaquetar el modelo");
    case UnpackRefusal::ArchiveTooLarge:
    case UnpackRefusal::None:
        break;
    }
    return QString();
}

QString markerList(const QList<int>& markers)
{
    // {2, 5, 7} becomes "2, 5, 7".
    QStringList numbers;
    for (int n : markers)
        numbers << QString::number(n);
    return numbers.join(QStringLiteral(", "));
}

} // namespace

// Case-insensitive, so "scene.QVX" is accepted too.
bool isViewerArchiveName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("qvx2"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("qvx"), Qt::CaseInsensitive) == 0;
}

ViewerSceneOpening openViewerScene(const QString& path, SceneTarget& target)
{
    ViewerSceneOpening result;
    if (!isViewerArchiveName(path))
        return result;
    // The format is chosen by suffix alone.
    const bool format2 = QFileInfo(path).suffix().compare(QLatin1String("qvx2"), Qt::CaseInsensitive) == 0;
    OpenedViewerScene opened;
    result.status = openViewerArchive(path, format2, &opened);
    result.refusal = opened.refusal;
    result.unpackBytes = opened.unpackBytes;
    // On any status but Opened, only status, refusal and unpackBytes are filled in.
    if (result.status != ViewerOpenStatus::Opened)
        return result;
    result.labelsLeftOut = opened.labelsLeftOut;

    result.layout = opened.layout;
    result.versionOk = opened.versionOk;
    result.complete = opened.complete;
    result.usedMarkers = opened.modelMarkers;
    result.hasLogo = opened.hasLogo;
    if (opened.hasLogo)
        result.logo = readSmallPicture(opened.logoPng);

    // Only what unpacked is shown (a model whose content could not be inflated still loads, without its
    // content file).
    ContentFiles contents;
    // Slots whose content file is not on disk stay empty, so the marker shows no content.
    for (int i = 0; i < kMarkerCount; ++i) {
        const QString& content = opened.contentFiles[size_t(i)];
        if (QFileInfo(content).isFile())
            contents[size_t(i)] = content;
    }
    applyScene(opened.scene, contents, target);
    // Each used marker without shown content is listed as empty. A marker for which neither the
    // refusal nor the guard gives a reason is listed without one.
    for (int marker : result.usedMarkers) {
        if (target.showsContent(marker))
            continue;
        result.emptyMarkers.append(marker);
        // A model refused before unpacking has no content file for the guard to have judged.
        QString why = modelRefusalReason(opened.modelRefusals[size_t(marker)]);
        if (why.isEmpty())
            why = guardRefusal(opened.contentFiles[size_t(marker)]);
        if (!why.isEmpty())
            result.reasons.insert(marker, why);
    }
    return result;
}

QString openingProblems(const QString& path, const ViewerSceneOpening& opening)
{
    switch (opening.status) {
    case ViewerOpenStatus::Ignored:
        return QCoreApplication::translate("QuorvaneViewer",
                                           "El fichero %1 no es una escena de Quorvane Viewer (.qvx2).")
            .arg(path);
    case ViewerOpenStatus::CannotOpen:
        return QCoreApplication::translate("Quorvane", messages::kCannotOpenForReading).arg(path);
    case ViewerOpenStatus::ProcessingError:
        return QCoreApplication::translate("Quorvane", messages::kArchiveProcessingError).arg(path);
    case ViewerOpenStatus::TooLarge:
        // A TooLarge scene is either out of disk space or above the per-scene limit.
        if (opening.refusal == UnpackRefusal::NoDiskSpace)
            return QCoreApplication::translate("QuorvaneViewer",
                                               "No se abrió la escena %1: sus modelos ocuparían %2 al desempaquetarse "
                                               "y no queda espacio libre suficiente en el disco.")
                .arg(path, dataSize(opening.unpackBytes));
        return QCoreApplication::translate("QuorvaneViewer",
                                           "No se abrió la escena %1: sus modelos ocuparían %2 al desempaquetarse, más "
                                           "de los %3 que admite una escena.")
            .arg(path, dataSize(opening.unpackBytes), dataSize(kMaxArchiveUnpackedBytes));
    case ViewerOpenStatus::Opened:
        break;
    }
    QStringList details;
    // A version problem takes the place of the note about an incomplete file.
    if (!opening.versionOk)
        details << QCoreApplication::translate(
            "QuorvaneViewer",
            "Esta versión no sabe leer la escena: el fichero está dañado o se hizo con una versión más "
            "reciente de Quorvane.");
    else if (!opening.complete)
        details << QCoreApplication::translate("QuorvaneViewer",
                                               "El fichero está incompleto o dañado: se muestra lo que se pudo leer.");
    if (opening.emptyMarkers.size() == 1)
        details << QCoreApplication::translate("QuorvaneViewer", "No se pudo mostrar el contenido de la marca %1.")
                       .arg(opening.emptyMarkers.first());
    else if (opening.emptyMarkers.size() > 1)
        details << QCoreApplication::translate("QuorvaneViewer", "No se pudo mostrar el contenido de las marcas %1.")
                       .arg(markerList(opening.emptyMarkers));
    // Why: once when every empty marker has the same reason (a guard that cannot be started), else by marker.
    const QStringList reasons = opening.reasons.values();
    // One "Motivo" line only when every empty marker has a reason and all the reasons are equal.
    // If markers 2 and 5 are empty but only 2 has a reason, the sizes are 1 and 2, so "Marca 2:
    // ..." is printed instead. The QMap gives reasons in marker order.
    if (!reasons.isEmpty() && reasons.size() == opening.emptyMarkers.size() &&
        reasons.count(reasons.first()) == reasons.size()) {
        details << QCoreApplication::translate("QuorvaneViewer", "Motivo: %1").arg(reasons.first());
    } else {
        for (auto it = opening.reasons.constBegin(); it != opening.reasons.constEnd(); ++it)
            details << QCoreApplication::translate("QuorvaneViewer", "Marca %1: %2").arg(it.key()).arg(it.value());
    }
    if (opening.labelsLeftOut > 0)
        details << QCoreApplication::translate("QuorvaneViewer", "Etiquetas omitidas: %1 (se admiten como mucho %2 "
                                                                 "por marca y %3 por escena).")
                       .arg(opening.labelsLeftOut)
                       .arg(kMaxLabelsPerMarker)
                       .arg(kMaxLabelsPerScene);
    // A scene that opened fully gives an empty string, so nothing is shown.
    if (details.isEmpty())
        return QString();
    return QCoreApplication::translate("QuorvaneViewer", "No se pudo abrir toda la escena %1.").arg(path) +
           QStringLiteral("\n\n") + details.join(QStringLiteral("\n"));
}

} // namespace quorvane
