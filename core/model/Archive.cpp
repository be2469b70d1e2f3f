/*
 * Builds, writes and reads two archive layouts for a scene. The viewer layout is a magic prefix
 * followed by the block-swapped scene records and logo PNG. The mobile layout is little-endian
 * records, each carrying its model as an inline pack, then the PNG, with no prefix. Export runs
 * buildExportSceneData, then writeExportArchive, which appends the PNG from buildLogoPng. Opening
 * runs parseViewerArchive, then checkArchiveUnpack, which sizes every model before any is written
 * into the emptied viewer temporary folder and unpacked there.
 */
#include "Archive.h"

#include "PlatformPaths.h"
#include "SaveFile.h"

#include "ByteReader.h"
#include "FileRead.h"
#include "Model.h"
#include "Resources.h"
#include "SafePath.h"
#include "SceneStream.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <cstring>

namespace quorvane {

// Returns a copy of `data` in which each pair of adjacent k-byte blocks trades places, counting
// from the start; a pair ending exactly at the end is left in place because of the strict `<`.
// Example: n = 10, k = 2 swaps bytes 0-1 with 2-3 and 4-5 with 6-7, leaving 8-9; n = 8, k = 2
// swaps only the first pair. Swapping twice with the same k and length restores the input. A k of
// zero or less gives a plain copy.
QByteArray blockSwap(const QByteArray& data, int k)
{
    const qsizetype n = data.size();
    QByteArray out(n, Qt::Uninitialized);
    const char* src = data.constData();
    char* dst = out.data();
    qsizetype p = 0;
    if (k > 0) {
        // The strict `<` means the last pair is swapped only if at least one byte follows it.
        while (p + 2 * qsizetype(k) < n) {
            std::memcpy(dst + p, src + p + k, size_t(k));
            std::memcpy(dst + p + k, src + p, size_t(k));
            p += 2 * qsizetype(k);
        }
    }
    // Copies the unpaired tail, which is the whole input when no pair was swapped.
    std::memcpy(dst + p, src + p, size_t(n - p));
    return out;
}

namespace {

// Block sizes for scramble() and unscramble(). They depend only on the byte count, which swapping
// never changes, so the reader gets the same list back. The third size lies in 10..264, so every
// size fits blockSwapInPlace's 512-byte holding buffer; for n = 300 the list is 17, 2, 55, 13, 37.
std::array<int, 5> swapSizes(qsizetype n)
{
    return {17, 2, int(n % 255) + 10, 13, 37};
}

// blockSwap() within the buffer.
void blockSwapInPlace(char* data, qsizetype n, int k)
{
    // Holds one block while its neighbour moves down; the assert guards the largest k.
    char held[512];
    Q_ASSERT(k <= int(sizeof held));
    if (k <= 0)
        return;
    for (qsizetype p = 0; p + 2 * qsizetype(k) < n; p += 2 * qsizetype(k)) {
        std::memcpy(held, data + p, size_t(k));
        std::memcpy(data + p, data + p + k, size_t(k));
        std::memcpy(data + p + k, held, size_t(k));
    }
}

} // namespace

// Applies the five block swaps in order, in place, on the copy passed in. Empty input is returned
// as it is.
QByteArray scramble(QByteArray data)
{
    if (data.isEmpty())
        return data;
    char* bytes = data.data();
    for (int k : swapSizes(data.size()))
        blockSwapInPlace(bytes, data.size(), k);
    return data;
}

// Undoes scramble(): each swap is its own inverse, so running the same sizes in reverse order
// restores the bytes. The input must be the scrambled bytes at their exact original length, or the
// sizes differ.
QByteArray unscramble(QByteArray data)
{
    if (data.isEmpty())
        return data;
    const std::array<int, 5> sizes = swapSizes(data.size());
    char* bytes = data.data();
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it)
        blockSwapInPlace(bytes, data.size(), *it);
    return data;
}

// Record name of a marker's model in the viewer archive: marker 3 with "car.fbx" gives
// "/model00003.fbx". The leading "/" is what openViewerArchive requires before it writes the model
// inside the temporary folder. Only the last suffix is kept, so "a.tar.gz" gives "gz".
QString viewerModelName(int marker, const QString& modelFile)
{
    return QStringLiteral("/model%1.%2").arg(marker, 5, 10, QLatin1Char('0')).arg(QFileInfo(modelFile).suffix());
}

// Removes everything inside `dir` but keeps `dir` itself. Returns false when the folder is missing
// or is a link, or when any entry could not be removed.
bool emptyDirectory(const QDir& dir)
{
    // A folder that is itself a link would empty what it points to.
    if (!dir.exists() || QFileInfo(dir.absolutePath()).isSymLink())
        return false;
    bool ok = true;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QFileInfo& e : entries) {
        // A link is removed, never followed.
        if (e.isDir() && !e.isSymLink())
            ok = QDir(e.absoluteFilePath()).removeRecursively() && ok;
        else
            ok = QFile::remove(e.absoluteFilePath()) && ok;
    }
    return ok;
}

namespace {

// A marker is exported only when its model file exists as a regular file and inspects as a
// well-formed model. Otherwise the marker keeps its transform and labels but carries no model.
bool hasModel(const MarkerRecord& r)
{
    return !r.modelFile.isEmpty() && QFileInfo(r.modelFile).isFile() &&
           inspectModelFile(r.modelFile).status == ModelFileInfo::Status::Ok;
}

bool readWhole(const QString& path, QByteArray* out)
{
    // Model files larger than kMaxEntryBytes, and files that cannot be read, count as failures.
    return readWholeFile(path, kMaxEntryBytes, out) == FileReadStatus::Ok;
}

// Order read back by parseMobileArchive: every rotation value, every translation value, then the
// scale.
void putFloats(QDataStream& out, const MarkerRecord& r)
{
    for (float v : r.rotation)
        out << v;
    for (float v : r.translation)
        out << v;
    out << r.scale;
}

} // namespace

// What both scene-data builders do first: nothing is handed out until the data is whole, and the
// temporary folder is emptied when asked (the packs of the mobile archive are written there).
void startSceneData(QByteArray* out, TempCleanup cleanup)
{
    out->clear();
    if (cleanup == TempCleanup::Empty)
        emptyDirectory(tempDirectory());
}

// Writes version 1, then one record for every marker, including markers without a model: name,
// transform, model bytes and labels. A marker without a model has an empty name and empty bytes,
// which keeps record positions fixed for parseViewerArchive. Fails when a model cannot be read or
// when the data passes kMaxArchiveBytes; it checks after each record. `out` is set only on success
// and stays empty otherwise.
bool buildViewerSceneData(const Scene& scene, QByteArray* out, TempCleanup cleanup)
{
    startSceneData(out, cleanup);
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    detail::prepareStream(stream);
    stream << qint32(1);
    for (int i = 0; i < kMarkerCount; ++i) {
        const MarkerRecord& r = scene.markers[size_t(i)];
        QString name;
        QByteArray model;
        if (hasModel(r)) {
            name = viewerModelName(i, r.modelFile);
            if (!readWhole(r.modelFile, &model))
                return false;
        }
        stream << name;
        detail::writeTransform(stream, r);
        stream << model;
        detail::writeLabels(stream, r.labels, r.scale);
        if (data.size() > kMaxArchiveBytes)
            return false;
    }
    *out = data;
    return true;
}

// Writes only markers with a model, each led by its marker index, so the header count is known
// only at the end.
bool buildMobileSceneData(const Scene& scene, QByteArray* out, TempCleanup cleanup)
{
    startSceneData(out, cleanup);
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
    stream << qint32(1) << qint32(0); // version, record count (patched below)
    qint32 records = 0;
    for (int i = 0; i < kMarkerCount; ++i) {
        const MarkerRecord& r = scene.markers[size_t(i)];
        if (!hasModel(r))
            continue;
        const QByteArray pack = packModelFile(r.modelFile);
        // Without its pack the record would not delimit itself: the whole archive would be unreadable.
        if (pack.isNull())
            return false;
        // Field order must match parseMobileArchive: index, floats, pack, label count, labels.
        stream << qint32(i);
        putFloats(stream, r);
        stream.writeRawData(pack.constData(), int(pack.size()));
        stream << qint32(r.labels.size());
        const double mm = millimetresPerContentUnit(r.scale); // the mobile viewer draws content units
        for (const Label& l : r.labels) {
            // Length-prefixed Latin-1 bytes, read back with QString::fromLatin1.
            const QByteArray text = l.text.toLatin1();
            stream << qint32(text.size());
            stream.writeRawData(text.constData(), int(text.size()));
            for (float v : l.fontColor)
                stream << v;
            for (float v : l.backgroundColor)
                stream << v;
            for (float v : l.anchor)
                stream << v;
            // Label sizes are stored in millimetres and written in content units: with 10 mm per
            // unit, a 50 mm distance is written as 5.
            stream << float(l.distance / mm) << l.angle << float(l.characterSize / mm);
        }
        ++records;
        if (data.size() > kMaxArchiveBytes)
            return false;
    }
    // Patches the record count written as 0 into bytes 4..7, just after the version.
    qToLittleEndian<qint32>(records, data.data() + 4);
    *out = data;
    return true;
}

// Returns the PNG bytes appended after the scene data. A custom choice draws the chosen picture,
// or the built-in logotex.png when the file is missing, onto a transparent 256 x 256 canvas.
// Otherwise it uses the built-in transparent 256 x 256 picture. If the chosen picture cannot be
// decoded, the canvas stays fully transparent.
QByteArray buildLogoPng(const LogoChoice& choice)
{
    // Makes the ":/Quorvane/..." resource paths available before they are opened.
    initResources();
    QImage logo;
    if (choice.custom) {
        const QString file = QFileInfo::exists(choice.file) ? choice.file : QStringLiteral(":/Quorvane/logotex.png");
        logo = QImage(256, 256, QImage::Format_ARGB32_Premultiplied);
        logo.fill(Qt::transparent);
        const QImage picture(file);
        if (!picture.isNull()) {
            const QImage scaled = picture.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // Drawing over full transparency is a copy of the premultiplied pixels.
            const int top = int((256 - scaled.height()) * 0.5);
            const qsizetype rowBytes = qsizetype(scaled.width()) * 4;
            for (int y = 0; y < scaled.height(); ++y)
                std::memcpy(logo.scanLine(top + y), scaled.constScanLine(y), size_t(rowBytes));
        }
    } else {
        logo = QImage(QStringLiteral(":/Quorvane/256Transparent.png"));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // If saving fails, `png` stays empty.
    logo.save(&buffer, "PNG");
    return png;
}

// Empty when `path` can serve as a logo; otherwise a short reason. Reading the size from the
// header first means a picture over 16384 pixels on a side is refused before it is decoded. A full
// decode then confirms the rest of the file: a 20000 x 100 picture gives "too large a picture
// (20000 x 100 pixels)".
QString logoFileProblem(const QString& path)
{
    constexpr int kMaxLogoSide = 16384;
    if (!QFileInfo(path).isFile())
        return QStringLiteral("no such file");
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return QStringLiteral("not a readable picture");
    if (size.width() > kMaxLogoSide || size.height() > kMaxLogoSide)
        return QStringLiteral("too large a picture (%1 x %2 pixels)").arg(size.width()).arg(size.height());
    if (reader.read().isNull())
        return QStringLiteral("not a readable picture");
    return QString();
}

namespace {

// Writes the parts one after another through saveFile. Any short write makes the writer return
// false.
bool writeWhole(const QString& path, const QList<QByteArray>& parts)
{
    return saveFile(path, [&](QIODevice* file) {
        for (const QByteArray& part : parts) {
            if (file->write(part) != part.size())
                return false;
        }
        return true;
    });
}

} // namespace

bool writeViewerArchive(const QString& path, const QByteArray& sceneData, const QByteArray& logoPng)
{
    const QByteArray magic(kViewerArchiveMagic, kViewerArchiveMagicSize);
    // The scene data and the PNG are swapped together as one buffer, so the reader unscrambles the
    // whole payload after the magic with sizes taken from its total length.
    return writeWhole(path, {magic, scramble(sceneData + logoPng)});
}

bool writeMobileArchive(const QString& path, const QByteArray& sceneData, const QByteArray& logoPng)
{
    // No magic and no swapping: the mobile reader finds the PNG as whatever follows the last
    // record.
    return writeWhole(path, {sceneData, logoPng});
}

// Choosing no logo gives custom = false and the built-in transparent picture. A custom choice with
// an empty or missing file falls back to logotex.png in buildLogoPng.
LogoChoice exportLogoChoice(bool noLogo, const QString& logoFile)
{
    LogoChoice choice;
    choice.custom = !noLogo;
    choice.file = noLogo ? QString() : logoFile;
    return choice;
}

bool buildExportSceneData(ExportTarget target, const Scene& scene, QByteArray* out, TempCleanup cleanup)
{
    // Any target other than Mobile gets the viewer layout.
    return target == ExportTarget::Mobile ? buildMobileSceneData(scene, out, cleanup)
                                          : buildViewerSceneData(scene, out, cleanup);
}

bool writeExportArchive(ExportTarget target, const QString& path, const QByteArray& sceneData, const LogoChoice& logo)
{
    const QByteArray png = buildLogoPng(logo);
    return target == ExportTarget::Mobile ? writeMobileArchive(path, sceneData, png)
                                          : writeViewerArchive(path, sceneData, png);
}

// Only "obj" content is taken, in any letter case.
bool mobileTakesContent(const QString& contentSuffix)
{
    return contentSuffix.compare(QLatin1String("obj"), Qt::CaseInsensitive) == 0;
}

// Judges each marker by its unpacked main file and lists the marker's model file for the user.
// Markers whose main file is empty or missing are not listed.
QStringList modelsUnsuitableForMobile(const Scene& scene, const std::array<QString, kMarkerCount>& mainFiles)
{
    QStringList refused;
    for (int i = 0; i < kMarkerCount; ++i) {
        const QString& main = mainFiles[size_t(i)];
        if (!main.isEmpty() && QFileInfo::exists(main) && !mobileTakesContent(QFileInfo(main).suffix()))
            refused.append(scene.markers[size_t(i)].modelFile);
    }
    return refused;
}

QStringList modelsUnsuitableForMobile(const Scene& scene)
{
    // The unpacked content file is named with the suffix the model file stores.
    QStringList refused;
    for (const MarkerRecord& r : scene.markers) {
        if (r.modelFile.isEmpty() || !QFileInfo(r.modelFile).isFile())
            continue;
        // Model files that fail inspection are not listed here; hasModel() also leaves them out of
        // the export.
        const ModelFileInfo info = inspectModelFile(r.modelFile);
        if (info.status == ModelFileInfo::Status::Ok && !mobileTakesContent(info.suffix))
            refused << r.modelFile;
    }
    return refused;
}

// Each file follows the intro on its own line, indented by one space.
QString mobileRefusalMessage(const QString& intro, const QStringList& modelFiles)
{
    QString text = intro;
    for (const QString& f : modelFiles)
        text += QStringLiteral("\n %1").arg(f);
    return text;
}

// `file` is taken by value so that it can be moved into the payload without a copy. With the
// magic, the rest is unscrambled and read as viewer records followed by the logo PNG; the caller
// decides format 1 or 2. Without the magic, the bytes are read as plain records with no version
// and no labels. A version other than 1 in format 2 is reported through versionOk with status Ok,
// leaving the scene empty.
ArchiveParseStatus parseViewerArchive(QByteArray file, bool format2, ViewerArchiveContents* out)
{
    *out = ViewerArchiveContents();
    if (file.size() > kMaxArchiveBytes)
        return ArchiveParseStatus::Unreadable;
    const bool magic = file.startsWith(QByteArray::fromRawData(kViewerArchiveMagic, kViewerArchiveMagicSize));
    QByteArray payload;
    if (magic) {
        file.remove(0, kViewerArchiveMagicSize);
        payload = unscramble(std::move(file));
        // A file holding only the magic has nothing to read.
        if (payload.isEmpty())
            return ArchiveParseStatus::Unreadable;
        out->layout = format2 ? ArchiveLayout::ViewerFormat2 : ArchiveLayout::ViewerFormat1;
    } else {
        payload = std::move(file);
        out->layout = ArchiveLayout::PlainRecords;
    }
    QBuffer buffer(&payload);
    buffer.open(QIODevice::ReadOnly);
    ByteReader in(&buffer);
    const bool labels = out->layout == ArchiveLayout::ViewerFormat2;
    if (labels && in.i32() != 1) {
        out->versionOk = false;
        return ArchiveParseStatus::Ok;
    }
    int keptLabels = 0;
    // All kMarkerCount records are read; `complete` tells whether every read succeeded.
    for (int i = 0; i < kMarkerCount; ++i) {
        MarkerRecord& r = out->scene.markers[size_t(i)];
        r.modelFile = in.string();
        detail::readTransform(in, &r);
        out->models[size_t(i)] = in.byteArray();
        if (labels) {
            // labelRoom bounds the labels kept over the whole archive; those dropped are counted
            // in labelsLeftOut.
            r.labels = detail::readLabels(in, detail::labelRoom(keptLabels), &out->labelsLeftOut, r.scale);
            keptLabels += int(r.labels.size());
        }
    }
    out->complete = in.ok();
    if (magic && in.ok()) {
        // The rest of the payload is the logo, kept in the same buffer rather than copied.
        out->hasLogo = true;
        // The position just past the last record is where the PNG starts.
        const qint64 logoAt = buffer.pos();
        // The buffer refers to `payload`, so it is closed before the payload is cut.
        buffer.close();
        payload.remove(0, logoAt);
        out->logoPng = std::move(payload);
    }
    return ArchiveParseStatus::Ok;
}

namespace {

QDir dataDirectory(const QString& name)
{
    return localDataDirectory(name);
}

bool writeFileAt(const QString& path, const QByteArray& data)
{
    return writeWhole(path, {data});
}

} // namespace

// Sums what unpacking would write: each model's archive bytes plus its declared unpacked size. A 2
// MB model declaring 30 MB adds 32 MB. A model above kMaxModelUnpackedBytes adds only its own
// bytes and is listed in modelsTooLarge. The archive cap takes precedence, then the folder check
// when a folder is given, and ModelTooLarge only when neither refuses. An empty folder skips the
// folder check.
ArchiveUnpackCheck checkArchiveUnpack(const ViewerArchiveContents& contents, const QString& folder)
{
    ArchiveUnpackCheck check;
    for (int i = 0; i < kMarkerCount; ++i) {
        const QByteArray& model = contents.models[size_t(i)];
        if (model.isEmpty())
            continue;
        // The record's base name is handed to inspectModelBytes along with the bytes.
        const QString name = QFileInfo(contents.scene.markers[size_t(i)].modelFile).completeBaseName();
        const qint64 unpacked = declaredUnpackedBytes(inspectModelBytes(model, name));
        // A model over its own cap is refused by the model reader and unpacks nothing.
        if (unpacked > kMaxModelUnpackedBytes) {
            check.modelsTooLarge.append(i);
            check.bytes += model.size();
            continue;
        }
        check.bytes += model.size() + unpacked;
    }
    if (check.bytes > kMaxArchiveUnpackedBytes)
        check.refusal = UnpackRefusal::ArchiveTooLarge;
    else if (!folder.isEmpty())
        check.refusal = checkUnpack(check.bytes, kMaxArchiveUnpackedBytes, UnpackRefusal::ArchiveTooLarge, folder);
    if (check.refusal == UnpackRefusal::None && !check.modelsTooLarge.isEmpty())
        check.refusal = UnpackRefusal::ModelTooLarge;
    return check;
}

QDir viewerTempDirectory()
{
    return dataDirectory(QStringLiteral("quorvaneviewerziptemp"));
}

QList<int> markersWithModels(const ViewerArchiveContents& contents)
{
    QList<int> markers;
    for (int i = 0; i < kMarkerCount; ++i) {
        if (!contents.models[size_t(i)].isEmpty())
            markers.append(i);
    }
    return markers;
}

// Only the exact, case-sensitive suffixes "qvx" and "qvx2" are opened; "QVX" returns Ignored. The
// suffix chooses format 1 or format 2.
ViewerOpenStatus openViewerArchive(const QString& path, OpenedViewerScene* out)
{
    *out = OpenedViewerScene();
    const QString suffix = QFileInfo(path).suffix();
    const bool format2 = suffix == QLatin1String("qvx2");
    if (!format2 && suffix != QLatin1String("qvx"))
        return ViewerOpenStatus::Ignored;
    return openViewerArchive(path, format2, out);
}

ViewerOpenStatus openViewerArchive(const QString& path, bool format2, OpenedViewerScene* out)
{
    *out = OpenedViewerScene();
    QByteArray bytes;
    const FileReadStatus read = readWholeFile(path, kMaxArchiveBytes, &bytes);
    // A file over the archive cap counts as a processing error, not as a file that cannot be
    // opened.
    if (read == FileReadStatus::TooLarge)
        return ViewerOpenStatus::ProcessingError;
    if (read != FileReadStatus::Ok)
        return ViewerOpenStatus::CannotOpen;
    const QDir temp = viewerTempDirectory();
    // Files from the previous archive are removed before this one is unpacked into the same
    // folder.
    emptyDirectory(temp);
    ViewerArchiveContents contents;
    if (parseViewerArchive(bytes, format2, &contents) != ArchiveParseStatus::Ok)
        return ViewerOpenStatus::ProcessingError;

    out->layout = contents.layout;
    out->versionOk = contents.versionOk;
    out->complete = contents.complete;
    out->modelMarkers = markersWithModels(contents);
    out->hasLogo = contents.hasLogo;
    out->logoPng = contents.logoPng;
    out->labelsLeftOut = contents.labelsLeftOut;
    // The models together must fit the archive cap and the disk before the first one is written.
    const ArchiveUnpackCheck check = checkArchiveUnpack(contents, temp.absolutePath());
    out->unpackBytes = check.bytes;
    // ModelTooLarge does not stop the open: such models are still written and their own load
    // reports the refusal in modelRefusals.
    if (check.refusal == UnpackRefusal::ArchiveTooLarge || check.refusal == UnpackRefusal::NoDiskSpace) {
        out->refusal = check.refusal;
        return ViewerOpenStatus::TooLarge;
    }
    const QString tempPath = temp.absolutePath();
    for (int i = 0; i < kMarkerCount; ++i) {
        MarkerRecord r = contents.scene.markers[size_t(i)];
        const QString name = r.modelFile;
        // Cleared first, so a marker whose model is missing or refused ends with no model file.
        r.modelFile.clear();
        const QByteArray& model = contents.models[size_t(i)];
        // The record name is appended to the folder: only "/" and a plain relative path may stay inside.
        if (!model.isEmpty() && name.startsWith(QLatin1Char('/')) && isSafeRelativePath(name.mid(1))) {
            const QString target = prepareSafeWrite(tempPath, name.mid(1));
            if (!target.isEmpty() && writeFileAt(target, model) && QFileInfo::exists(target)) {
                r.modelFile = target;
                Model_v0_0 record;
                // Content and thumbnail are set only when the load succeeds, but the refusal is
                // recorded for every written model.
                if (record.loadInto(target, temp)) {
                    out->contentFiles[size_t(i)] = record.mainFile;
                    out->thumbnailFiles[size_t(i)] = record.thumbnailFile;
                }
                out->modelRefusals[size_t(i)] = record.refusal;
            }
        }
        out->scene.markers[size_t(i)] = r;
    }
    // Opened even when some models could not be written or loaded; the per-marker fields tell
    // which.
    return ViewerOpenStatus::Opened;
}

namespace {

// A pack is an entry count, then for each entry a length-prefixed Latin-1 name and length-prefixed
// data. The loop stops at the first failed read. An entry is kept only if all its reads succeeded.
// A negative count yields no entries.
QList<MobilePackEntry> readPack(ByteReader& in)
{
    QList<MobilePackEntry> entries;
    const qint32 count = in.i32();
    for (qint32 i = 0; i < count && in.ok(); ++i) {
        MobilePackEntry e;
        const qint32 nameLength = in.i32();
        e.name = QString::fromLatin1(in.raw(nameLength));
        const qint32 dataLength = in.i32();
        // Data above kMaxEntryBytes fails the reader, so the entry and everything after it are
        // dropped.
        if (dataLength > kMaxEntryBytes)
            in.fail();
        e.data = in.raw(dataLength);
        if (in.ok())
            entries.append(e);
    }
    return entries;
}

} // namespace

bool parseModelPack(const QByteArray& pack, QList<MobilePackEntry>* entries)
{
    // QBuffer needs a non-const array, hence the copy.
    QByteArray copy = pack;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ByteReader in(&buffer, ByteReader::Order::LittleEndian);
    *entries = readPack(in);
    // On failure, `entries` still holds the entries read before it.
    return in.ok();
}

// Reads what buildMobileSceneData writes and returns true only when every read succeeded. An
// out-of-range marker index returns false at once, with the markers before it left in `out`. The
// bytes after the last record become logoPng.
bool parseMobileArchive(const QByteArray& file, MobileArchiveContents* out)
{
    *out = MobileArchiveContents();
    if (file.size() > kMaxArchiveBytes)
        return false;
    QByteArray copy = file;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ByteReader in(&buffer, ByteReader::Order::LittleEndian);
    out->version = in.i32();
    out->declaredCount = in.i32();
    // The layout has no magic: only version 1 with at most one record a marker is one.
    if (out->version != 1 || out->declaredCount < 0 || out->declaredCount > kMarkerCount)
        return false;
    int keptLabels = 0;
    for (qint32 i = 0; i < out->declaredCount && in.ok(); ++i) {
        MobileMarker m;
        m.index = in.i32();
        if (m.index < 0 || m.index >= kMarkerCount)
            return false;
        for (float& v : m.record.rotation)
            v = in.float32();
        for (float& v : m.record.translation)
            v = in.float32();
        m.record.scale = in.float32();
        m.pack = readPack(in);
        const qint32 labels = in.i32();
        const int room = detail::labelRoom(keptLabels);
        const double mm = millimetresPerContentUnit(m.record.scale);
        for (qint32 j = 0; j < labels && in.ok(); ++j) {
            Label l;
            // The text is read even when the label is not kept, so the following fields stay
            // aligned.
            l.text = QString::fromLatin1(in.raw(in.i32()));
            for (float& v : l.fontColor)
                v = in.float32();
            for (float& v : l.backgroundColor)
                v = in.float32();
            for (float& v : l.anchor)
                v = in.float32();
            // Stored in content units, turned back into millimetres: 5 units at 10 mm per unit
            // gives 50 mm.
            l.distance = float(in.float32() * mm);
            l.angle = in.float32();
            l.characterSize = float(in.float32() * mm);
            // Labels beyond the room left across the archive are read and then dropped.
            if (in.ok() && m.record.labels.size() < room)
                m.record.labels.append(l);
        }
        keptLabels += int(m.record.labels.size());
        if (in.ok())
            out->markers.append(m);
    }
    out->complete = in.ok();
    if (in.ok())
        out->logoPng = in.rest();
    return out->complete;
}

} // namespace quorvane
