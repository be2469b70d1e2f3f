/*
 * Reads and writes model files. writeModelFile builds one through saveFile, loadInto unpacks one
 * into a folder, pack flattens one into a little-endian record for the mobile archive, and
 * inspectModel and readModelThumbnail read one without unpacking it. Every reader first goes
 * through readPrefix, which checks the signature, version and stored suffix, so they all refuse on
 * the same header checks. loadInto sums the declared lengths through inspectModelFile and
 * checkUnpack before anything is inflated, then writes each part through prepareSafeWrite below
 * the canonical target. The kind decides whether side entries follow the header (kinds 0 and 4)
 * and whether the content moves into NAME_resdir/ (kind 4).
 */
#include "Model.h"

#include "PlatformPaths.h"
#include "SaveFile.h"

#include "ByteReader.h"
#include "Compression.h"
#include "FileRead.h"
#include "SafePath.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace quorvane {

namespace {

enum class HeaderStatus { Ok, CannotOpen, BadSignature, BadVersion, UnsafeSuffix };

// The fields as read; thumbnail and content are still compressed fields here.
struct Header
{
    qint32 versionMajor = 0;
    qint32 versionMinor = 0;
    qint32 kind = 0;
    QString suffix;
    QByteArray thumbnail;
    QByteArray content;
};

// The stored suffix becomes part of a file name in the target folder: it must not carry a separator,
// a drive or a control character, and NAME.SUFFIX must not be "." or "..".
bool isSafeSuffix(const QString& name, const QString& suffix)
{
    if (suffix.size() > 255)
        return false;
    for (const QChar c : suffix) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            return false;
    }
    // Example: name "." with an empty suffix gives "..", and an empty name and suffix give ".",
    // which would name the target's parent or the target itself.
    const QString file = name + QLatin1Char('.') + suffix;
    return file != QLatin1String("..") && file != QLatin1String(".");
}

// The fields before the thumbnail: what decides whether a model file is taken at all.
HeaderStatus readPrefix(ByteReader& in, const QString& name, Header* h)
{
    // Short-circuit: the second and third words are read only when the first matched.
    if (in.u32() != kModelSignature1 || in.u32() != kModelSignature2 || in.u32() != kModelSignature3)
        return HeaderStatus::BadSignature;
    h->versionMajor = in.i32();
    h->versionMinor = in.i32();
    // The version is stored in h before it is checked, so callers can report the version a refused
    // file carries; only 0.0 is taken.
    if (!in.ok() || h->versionMajor != 0 || h->versionMinor != 0)
        return HeaderStatus::BadVersion;
    h->kind = in.i32();
    h->suffix = in.string();
    // Checked against the name because NAME.SUFFIX becomes the content's file name in the target
    // folder.
    if (!isSafeSuffix(name, h->suffix))
        return HeaderStatus::UnsafeSuffix;
    return HeaderStatus::Ok;
}

HeaderStatus readHeader(ByteReader& in, const QString& name, Header* h)
{
    const HeaderStatus status = readPrefix(in, name, h);
    if (status != HeaderStatus::Ok)
        return status;
    h->thumbnail = in.byteArray();
    h->content = in.byteArray();
    return HeaderStatus::Ok;
}

QString contentPath(const QString& t, const QString& name, const QString& suffix)
{
    // Example: t "/tmp/Q", name "chair", suffix "obj" give "/tmp/Q/chair.obj".
    return QStringLiteral("%1/%2.%3").arg(t, name, suffix);
}

// Kind 4 keeps its content inside its resource directory. An earlier copy there is kept (the fresh
// top-level copy stays beside it); the content path is the nested one either way.
QString moveIntoResourceDir(const QString& t, const QString& name, const QString& suffix, bool onlyIfPresent)
{
    const QString top = contentPath(t, name, suffix);
    // Example: name "ship", suffix "3ds" give "ship_resdir/ship.3ds".
    const QString nestedName = QStringLiteral("%1_resdir/%1.%2").arg(name, suffix);
    const QString nested = QStringLiteral("%1/%2").arg(t, nestedName);
    // load passes false and always tries the move; pack passes true so it moves only a file an
    // earlier load left at the top level.
    if (!onlyIfPresent || QFileInfo::exists(top)) {
        if (!prepareSafeWrite(t, nestedName).isEmpty())
            QFile::rename(top, nested);
    }
    return nested;
}

bool hasSideFiles(qint32 kind)
{
    return kind == ResourceModel || kind == NestedResourceModel;
}

bool isErrorName(const QString& name)
{
    return name == QLatin1String(kErrorEntry);
}

QString canonicalTarget(const QDir& target)
{
    const QString canonical = target.canonicalPath();
    // canonicalPath is empty for a folder that does not exist, so the absolute path is used
    // instead.
    return canonical.isEmpty() ? target.absolutePath() : canonical;
}

void putLatin1(QDataStream& out, const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    // toLatin1 gives one byte per character, so the character count is also the byte count written
    // next.
    out << qint32(text.size());
    out.writeRawData(bytes.constData(), int(bytes.size()));
}

void putData(QDataStream& out, const QByteArray& data)
{
    out << qint32(data.size());
    out.writeRawData(data.constData(), int(data.size()));
}

} // namespace

Model_v0_0::Model_v0_0()
{
    versionMajor = 0;
    versionMinor = 0;
}

bool Model_v0_0::accepts(const QString& argument)
{
    Q_UNUSED(argument);
    return true;
}

bool Model_v0_0::load(const QString& path)
{
    return loadInto(path, tempDirectory());
}

bool Model_v0_0::loadInto(const QString& path, const QDir& target)
{
    QFile file(path);
    if (!openRegularFile(file))
        return false;
    ByteReader in(&file);
    const QString name = QFileInfo(path).completeBaseName();
    Header h;
    // Sentinel: when the signature fails before the version is read, the record keeps its previous
    // version.
    h.versionMajor = -1;
    const HeaderStatus status = readHeader(in, name, &h);
    if (h.versionMajor != -1) {
        versionMajor = h.versionMajor;
        versionMinor = h.versionMinor;
    }
    if (status != HeaderStatus::Ok)
        return false;

    // The target is made canonical first so that every path handed to prepareSafeWrite starts at
    // the same resolved folder.
    const QString t = canonicalTarget(target);
    unwritten.clear();
    // Many fields of zeros would fill the disk from a small file: the declared total is checked before
    // anything is inflated.
    unpackedBytes = declaredUnpackedBytes(inspectModelFile(path));
    // The file is opened a second time for this check; a refusal returns false before any part is
    // written.
    refusal = checkUnpack(unpackedBytes, kMaxModelUnpackedBytes, UnpackRefusal::ModelTooLarge, t);
    if (refusal != UnpackRefusal::None)
        return false;
    // Each part is written only below the target, never through a link found there.
    auto write = [&](const QByteArray& data, const QString& relative) {
        const QString where = prepareSafeWrite(t, relative);
        if (where.isEmpty() || !writeUncompressed(data, where))
            unwritten.append(relative);
    };
    const QString contentName = name + QLatin1Char('.') + h.suffix;
    QString content = contentPath(t, name, h.suffix);
    // A PNG picture unpacks to the name of its thumbnail; the thumbnail steps aside so that it does not
    // replace the picture.
    QString thumbnailName = name + QStringLiteral(".png");
    if (thumbnailName == contentName)
        thumbnailName = name + QStringLiteral("_thumbnail.png");
    const QString thumbnail = QStringLiteral("%1/%2").arg(t, thumbnailName);
    // The content is written before the thumbnail, and for kind 4 before it is moved.
    write(h.content, contentName);
    write(h.thumbnail, thumbnailName);

    if (h.kind == NestedResourceModel)
        content = moveIntoResourceDir(t, name, h.suffix, false);
    if (hasSideFiles(h.kind)) {
        // The count comes from the file; a huge count on a short file ends the loop as soon as the
        // reader fails.
        const quint32 count = in.u32();
        for (quint32 i = 0; i < count && in.ok(); ++i) {
            QString entry = in.string();
            const QByteArray data = in.byteArray();
            if (!in.ok()) {
                unwritten.append(QStringLiteral("side entries from %1 on (the file ends)").arg(i));
                break;
            }
            // Backslashes become slashes before both the "Error" test and the safety test, so
            // "a\..\b" is judged as "a/../b".
            entry.replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (isErrorName(entry))
                continue;
            if (!isSafeRelativePath(entry)) {
                unwritten.append(entry);
                continue;
            }
            write(data, entry);
        }
    }

    // Reached for unknown kinds and truncated files too; what is missing is in `unwritten`.
    loaded = true;
    modelFile = path;
    mainFile = content;
    thumbnailFile = thumbnail;
    return true;
}

QByteArray Model_v0_0::pack(const QString& path)
{
    QFile file(path);
    if (!openRegularFile(file))
        return QByteArray();
    ByteReader in(&file);
    const QString name = QFileInfo(path).completeBaseName();
    Header h;
    // The same header checks as load, so pack returns a null array for any file load would refuse
    // at its header.
    if (readHeader(in, name, &h) != HeaderStatus::Ok)
        return QByteArray();

    const QString t = canonicalTarget(tempDirectory());
    QByteArray packed;
    QBuffer buffer(&packed);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setByteOrder(QDataStream::LittleEndian);
    // The first four bytes are overwritten with the real count at the end; entries starts at 1 for
    // the content entry.
    out << qint32(0); // entry count, patched below
    qint32 entries = 1;

    QByteArray data;
    uncompressField(h.content, &data);
    putLatin1(out, contentPath(t, name, h.suffix));
    putData(out, data);

    if (h.kind == NestedResourceModel)
        moveIntoResourceDir(t, name, h.suffix, true);
    // Kinds 1, 2 and 3 carry no entries, whatever count a forged file declares.
    const quint32 count = hasSideFiles(h.kind) ? in.u32() : 0;
    for (quint32 i = 0; i < count && in.ok(); ++i) {
        QString entry = in.string();
        const QByteArray stored = in.byteArray();
        if (!in.ok())
            break;
        // The slashed copy is used only for the safety test and kind 4 paths; kind 0 packs the
        // name as stored, backslashes included.
        const QString slashed = QString(entry).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!isErrorName(entry) && !isSafeRelativePath(slashed))
            entry = QLatin1String(kErrorEntry);
        if (h.kind == NestedResourceModel && !isErrorName(entry))
            entry = QStringLiteral("%1/%2").arg(t, slashed);
        // data is reused across entries, so it is cleared explicitly for "Error" entries and
        // inflation failures, which pack with length 0.
        if (isErrorName(entry) || !uncompressField(stored, &data))
            data.clear();
        putLatin1(out, entry);
        putData(out, data);
        ++entries;
        // The cap is checked after each entry; going over abandons the whole pack.
        if (packed.size() > kMaxArchiveBytes)
            return QByteArray();
    }
    qToLittleEndian<qint32>(entries, packed.data());
    return packed;
}

QByteArray packModelFile(const QString& path)
{
    Model_v0_0 record;
    return record.pack(path);
}

QDir tempDirectory()
{
    const QDir dir = localDataDirectory(QStringLiteral("QuorvaneTemp"));
    const QString canonical = dir.canonicalPath();
    // When the folder does not resolve, the uncanonical QDir is returned as is.
    return canonical.isEmpty() ? dir : QDir(canonical);
}

bool readCompressed(const QString& path, QByteArray& out)
{
    QByteArray data;
    // Files over kMaxEntryBytes fail here rather than being compressed.
    if (readWholeFile(path, kMaxEntryBytes, &data) != FileReadStatus::Ok)
        return false;
    out = compressField(data);
    return true;
}

bool writeUncompressed(const QByteArray& data, const QString& path)
{
    QByteArray plain;
    if (!uncompressField(data, &plain))
        return false;
    return saveFile(path, plain);
}

ModelSideEntry sideEntryFromFile(const QDir& folder, const QString& name)
{
    ModelSideEntry entry{name, QByteArray()};
    if (!readCompressed(QStringLiteral("%1/%2").arg(folder.path(), name), entry.data)) {
        // The raw five bytes "Error", not a compressed field: readers skip this entry by its name
        // before inflating it.
        entry.name = QLatin1String(kErrorEntry);
        entry.data = QByteArray(kErrorEntry);
    }
    return entry;
}

bool writeModelFile(const QString& destination, qint32 kind, const QString& suffix, const QByteArray& thumbnail,
                    const QByteArray& content, const QList<ModelSideEntry>& sideEntries)
{
    return saveFile(destination, [&](QIODevice* file) {
        QDataStream out(file);
        out << kModelSignature1 << kModelSignature2 << kModelSignature3;
        // The version words are written under the stream's default version; the switch to version
        // 12 follows them, as the layout in Model.h describes.
        out << qint32(0) << qint32(0);
        out.setVersion(12);
        out << kind << suffix << thumbnail << content;
        if (hasSideFiles(kind)) {
            out << quint32(sideEntries.size());
            for (const ModelSideEntry& e : sideEntries)
                out << e.name << e.data;
        } else if (kind == Picture || kind == Video) {
            // Pictures and videos carry a zero count; kind 1 ends after the content.
            out << quint32(0);
        }
        return out.status() == QDataStream::Ok;
    });
}

bool readModelThumbnail(const QString& path, QByteArray* png)
{
    QFile file(path);
    if (!openRegularFile(file))
        return false;
    ByteReader in(&file);
    Header h;
    // Only the prefix is checked; the content after the thumbnail is never read.
    if (readPrefix(in, QFileInfo(path).completeBaseName(), &h) != HeaderStatus::Ok)
        return false;
    QByteArray picture;
    if (!uncompressField(in.byteArray(), &picture))
        picture.clear();
    *png = picture;
    return true;
}

namespace {

ModelFileInfo inspectModel(QIODevice* device, const QString& name)
{
    ModelFileInfo info;
    ByteReader in(device);
    Header h;
    // Stays -1 in the returned info when the signature was wrong, telling a missing version from
    // version 0.
    h.versionMajor = -1;
    switch (readHeader(in, name, &h)) {
    case HeaderStatus::Ok:
        info.status = ModelFileInfo::Status::Ok;
        break;
    case HeaderStatus::CannotOpen:
        info.status = ModelFileInfo::Status::CannotOpen;
        break;
    case HeaderStatus::BadSignature:
        info.status = ModelFileInfo::Status::BadSignature;
        break;
    case HeaderStatus::BadVersion:
        info.status = ModelFileInfo::Status::BadVersion;
        break;
    case HeaderStatus::UnsafeSuffix:
        info.status = ModelFileInfo::Status::UnsafeSuffix;
        break;
    }
    info.versionMajor = h.versionMajor;
    info.versionMinor = h.versionMinor;
    info.kind = h.kind;
    info.suffix = h.suffix;
    if (info.status != ModelFileInfo::Status::Ok)
        return info;
    info.thumbnailStored = h.thumbnail.size();
    info.thumbnailDeclared = declaredUncompressedSize(h.thumbnail);
    info.contentStored = h.content.size();
    info.contentDeclared = declaredUncompressedSize(h.content);
    // The count is read for kinds 2 and 3 as well, so the tool can show it, but only kinds 0 and 4
    // read entries.
    if (h.kind == ResourceModel || h.kind == NestedResourceModel || h.kind == Picture || h.kind == Video) {
        info.sideCount = in.u32();
        info.hasSideCount = in.ok();
    }
    const quint32 count = hasSideFiles(h.kind) ? info.sideCount : 0;
    for (quint32 i = 0; i < count && in.ok(); ++i) {
        ModelFileInfo::Entry e;
        e.name = in.string();
        const QByteArray data = in.byteArray();
        if (!in.ok())
            break;
        e.storedBytes = data.size();
        e.isError = isErrorName(e.name);
        e.declaredBytes = e.isError ? -1 : declaredUncompressedSize(data);
        e.isUnsafe = !e.isError && !isSafeRelativePath(QString(e.name).replace(QLatin1Char('\\'), QLatin1Char('/')));
        info.entries.append(e);
    }
    // Set also when the count itself could not be read.
    info.truncated = !in.ok();
    return info;
}

} // namespace

ModelFileInfo inspectModelFile(const QString& path)
{
    QFile file(path);
    if (!openRegularFile(file))
        return ModelFileInfo();
    return inspectModel(&file, QFileInfo(path).completeBaseName());
}

ModelFileInfo inspectModelBytes(const QByteArray& bytes, const QString& name)
{
    // QBuffer needs a writable array, so the const input is copied.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return inspectModel(&buffer, name);
}

qint64 declaredUnpackedBytes(const ModelFileInfo& info)
{
    if (info.status != ModelFileInfo::Status::Ok)
        return 0;
    // Only what would be inflated counts: a field over the entry cap is refused on its own.
    auto inflatable = [](qint64 declared) { return declared > 0 && declared <= kMaxEntryBytes ? declared : 0; };
    qint64 total = inflatable(info.thumbnailDeclared) + inflatable(info.contentDeclared);
    for (const ModelFileInfo::Entry& e : info.entries) {
        if (!e.isError && !e.isUnsafe)
            total += inflatable(e.declaredBytes);
    }
    return total;
}

} // namespace quorvane
