// 3DS: the model goes into NAME_resdir/ together with copies of the pictures its materials name, read
// through lib3ds 1.3.
#include "ImportSupport.h"

#include "Messages.h"

#include <QFile>

#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <lib3ds/material.h>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace quorvane::import {

namespace {

// The five io3ds functions adapt a C stdio stream to the lib3ds I/O callbacks; `self` is the FILE
// pointer handed to ioNew. This one reports true once the stream's error indicator is set.
Lib3dsBool io3dsError(void* self)
{
    return std::ferror(static_cast<FILE*>(self)) != 0;
}

long io3dsSeek(void* self, long offset, Lib3dsIoSeek origin)
{
    // Any origin other than current or end is taken as SEEK_SET. The result is fseek's, so 0 means
    // success and nonzero means failure.
    const int whence = origin == LIB3DS_SEEK_CUR ? SEEK_CUR : origin == LIB3DS_SEEK_END ? SEEK_END : SEEK_SET;
    return std::fseek(static_cast<FILE*>(self), offset, whence);
}

long io3dsTell(void* self)
{
    return std::ftell(static_cast<FILE*>(self));
}

size_t io3dsRead(void* self, void* buffer, size_t size)
{
    // Reads `size` items of one byte each, so the return value is a byte count; a short count
    // marks the end of the file or an error.
    return std::fread(buffer, 1, size, static_cast<FILE*>(self));
}

size_t io3dsWrite(void* self, const void* buffer, size_t size)
{
    return std::fwrite(buffer, 1, size, static_cast<FILE*>(self));
}

// lib3ds 1.3, opened privately: OSG's 3DS plug-in carries its own lib3ds with the same function names
// but other structures, and whichever is linked first would capture the other's calls.
struct Lib3ds13
{
    decltype(&lib3ds_file_new) fileNew = nullptr;
    decltype(&lib3ds_file_free) fileFree = nullptr;
    decltype(&lib3ds_file_read) fileRead = nullptr;
    decltype(&lib3ds_io_new) ioNew = nullptr;
    decltype(&lib3ds_io_free) ioFree = nullptr;

    // The library is looked up once per process, in a function-local static. Null comes back
    // unless a library loaded and all five symbols were found, so callers check one pointer only.
    static const Lib3ds13* instance()
    {
        static const Lib3ds13 lib = [] {
            Lib3ds13 l;
            void* h = nullptr;
            // The versioned name is tried first, then the unversioned one; the first that loads is
            // kept.
            for (const char* name : {"lib3ds-1.so.3", "lib3ds.so"}) {
                // RTLD_LOCAL keeps these symbols out of the global namespace, and RTLD_DEEPBIND
                // makes the library bind its own internal calls to its own definitions before
                // those already loaded in the process.
                if ((h = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND)))
                    break;
            }
            if (h) {
                l.fileNew = reinterpret_cast<decltype(l.fileNew)>(dlsym(h, "lib3ds_file_new"));
                l.fileFree = reinterpret_cast<decltype(l.fileFree)>(dlsym(h, "lib3ds_file_free"));
                l.fileRead = reinterpret_cast<decltype(l.fileRead)>(dlsym(h, "lib3ds_file_read"));
                l.ioNew = reinterpret_cast<decltype(l.ioNew)>(dlsym(h, "lib3ds_io_new"));
                l.ioFree = reinterpret_cast<decltype(l.ioFree)>(dlsym(h, "lib3ds_io_free"));
            }
            return l;
        }();
        return lib.fileNew && lib.fileFree && lib.fileRead && lib.ioNew && lib.ioFree ? &lib : nullptr;
    }
};

// Every material's sixteen maps in the library's order; repeated names stay. lib3ds 1.3 has no log
// callback (its only output is a chunk dump for debugging), so nothing is printed.
bool collect3dsTextures(const QString& path, QStringList* names)
{
    const Lib3ds13* lib = Lib3ds13::instance();
    if (!lib)
        return false;
    // QFile::encodeName gives the local 8-bit file-system form of the path, so names with
    // non-ASCII letters open too.
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!f)
        return false;
    Lib3dsFile* file = lib->fileNew();
    Lib3dsIo* io = lib->ioNew(f, io3dsError, io3dsSeek, io3dsTell, io3dsRead, io3dsWrite);
    // True only when both objects were made and the whole file parsed. The stream is closed right
    // after this, because the materials stay in `file`.
    const bool ok = file && io && lib->fileRead(file, io);
    if (io)
        lib->ioFree(io);
    std::fclose(f);
    if (ok) {
        // The materials form a singly linked list through `next`.
        for (Lib3dsMaterial* m = file->materials; m; m = m->next) {
            const Lib3dsTextureMap* maps[] = {
                &m->texture1_map,   &m->texture1_mask,   &m->texture2_map,   &m->texture2_mask,
                &m->opacity_map,    &m->opacity_mask,    &m->bump_map,       &m->bump_mask,
                &m->specular_map,   &m->specular_mask,   &m->shininess_map,  &m->shininess_mask,
                &m->self_illum_map, &m->self_illum_mask, &m->reflection_map, &m->reflection_mask,
            };
            for (const Lib3dsTextureMap* map : maps) {
                // Map names are fixed-size char arrays that may lack a terminator when full, so
                // strnlen bounds the length. A slot with an empty name holds no map and is
                // skipped.
                const size_t n = strnlen(map->name, sizeof map->name);
                if (n > 0)
                    names->append(QString::fromLatin1(map->name, int(n)));
            }
        }
    }
    // The file object is freed whether the read succeeded or not.
    if (file)
        lib->fileFree(file);
    return ok;
}

} // namespace

bool import3ds(ImportJob& job, PreparedContent* out)
{
    QFile::remove(QStringLiteral("%1/%2.3ds").arg(job.workFolder, job.completeBaseName));
    QStringList textures;
    if (!collect3dsTextures(job.source, &textures))
        return job.fail(QStringLiteral("not a readable 3DS file"));
    QString missing;
    QList<QPair<QString, QString>> copies; // texture file -> entry name
    for (const QString& texture : textures) {
        bool found = false;
        // Relative names are looked up in the source's folder. When `found` is false, `file` is
        // only the path that was looked for.
        const QString file = resolveReference(job.sourceFolder, texture, &found);
        // The copy keeps the name the model uses, so the model finds it where names are case-sensitive.
        const QString entry = QStringLiteral("%1_resdir\\%2").arg(job.completeBaseName, fileNamePart(texture));
        // The texture is refused when it is not found, is no decodable picture, or would give an
        // unsafe entry name. writePrepared stores the error entry in place of each refused side
        // file.
        if (!found || !isPicture(file) || !isSafeEntry(entry)) {
            missing += QLatin1Char('\n') + texture;
            out->sideFiles.append({texture, true});
            continue;
        }
        copies.append({file, entry});
        out->sideFiles.append({entry, false});
    }
    // One warning lists every missing name, each on a line of its own.
    if (!missing.isEmpty())
        job.warn(tr(messages::kImportMissingExternal).arg(job.source, missing));
    QDir().mkpath(QStringLiteral("%1/%2_resdir").arg(job.workFolder, job.completeBaseName));
    for (const auto& [file, entry] : copies)
        copyReplacing(file, entryPath(job.workFolder, entry));
    // The model lands in the same folder as the picture copies, whose names are the bare file
    // names its materials hold.
    out->contentFile =
        QStringLiteral("%1/%2_resdir/%3.3ds").arg(job.workFolder, job.completeBaseName, job.completeBaseName);
    if (!copyReplacing(job.source, out->contentFile))
        return job.failWriting(QStringLiteral("cannot copy the model"));
    out->kind = NestedResourceModel;
    return job.saveModelThumbnail(out->contentFile);
}

} // namespace quorvane::import
