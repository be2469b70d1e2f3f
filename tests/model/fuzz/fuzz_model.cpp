// Fuzz target: model files (unpacking, packing, inspecting, reading the thumbnail alone).
#include "FuzzSupport.h"

#include "Archive.h"
#include "Model.h"

#include <QDirIterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QTemporaryDir& root = fuzzsupport::scratch();
    const QString path = fuzzsupport::writeInput(QStringLiteral("fuzz.qmd"), data, size);
    const QString target = root.filePath(QStringLiteral("target"));
    QDir().mkpath(target);

    quorvane::Model_v0_0 model;
    const bool loaded = model.loadInto(path, QDir(target));
    const QByteArray pack = quorvane::packModelFile(path);
    const quorvane::ModelFileInfo info = quorvane::inspectModelFile(path);
    const bool readable = info.status == quorvane::ModelFileInfo::Status::Ok;
    fuzzsupport::check(readable == !pack.isNull());
    // A readable model is refused only for what it declares it would unpack, and then nothing is written.
    fuzzsupport::check(loaded == (readable && model.refusal == quorvane::UnpackRefusal::None));
    fuzzsupport::check(model.refusal != quorvane::UnpackRefusal::ModelTooLarge ||
                       quorvane::declaredUnpackedBytes(info) > quorvane::kMaxModelUnpackedBytes);
    if (readable && !loaded)
        fuzzsupport::check(QDir(target).isEmpty());
    // The library lists a model by its thumbnail alone: whatever the loader takes, that reader takes too.
    QByteArray thumbnail;
    fuzzsupport::check(!loaded || quorvane::readModelThumbnail(path, &thumbnail));
    if (!pack.isNull()) {
        QList<quorvane::MobilePackEntry> entries;
        fuzzsupport::check(quorvane::parseModelPack(pack, &entries));
    }

    // Nothing may appear beside the input, the target and the temporary folder.
    const QStringList top = QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    for (const QString& entry : top)
        fuzzsupport::check(entry == QLatin1String("fuzz.qmd") || entry == QLatin1String("target") ||
                           entry == QLatin1String("QuorvaneTemp"));
    quorvane::emptyDirectory(QDir(target));
    quorvane::emptyDirectory(quorvane::tempDirectory());
    return 0;
}
