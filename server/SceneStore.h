// The shared scenes: "scenes/ID.scene" in the data folder holds the uploaded archive as it came, the
// database (Database.h) its name, size, date, kind and uploader. Uploads in progress are written to
// "spool/" beside it and moved into place when complete. ID is 32 random hexadecimal digits, so a
// scene's address cannot be guessed; nothing from the request ever becomes part of a path.
#pragma once

#include "SceneKind.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QDir>
#include <QList>
#include <QString>
#include <QVariantList>

class Database;

struct SharedScene
{
    QString id;
    QString name; // the uploaded file's own name, cleaned: no folders, no control characters
    qint64 size = 0;
    QDateTime uploaded;
    SceneKind kind = SceneKind::Viewer;
    QString user;
};

class SceneStore
{
public:
    SceneStore(Database& db, const QDir& dataDir);

    // Whether the scenes and spool folders exist or could be made.
    bool isUsable() const;

    // Stores a new scene; false when it cannot be written (nothing is left behind then).
    bool add(QByteArrayView data, const QString& uploadedName, SceneKind kind, const QString& user,
             SharedScene* stored);
    // Stores a finished upload lying in spoolDir(): it is moved into place (same file system), so it is
    // gone from the spool afterwards whatever the outcome (removed on failure).
    bool addFile(const QString& completedFile, const QString& uploadedName, SceneKind kind, const QString& user,
                 SharedScene* stored);
    // Where uploads are written while they arrive; inside the data folder. Files left there for a day
    // (cut short by a stop) are removed at start; younger ones may be another server's uploads.
    QString spoolDir() const;

    // Removes the scene's record and its file; false when there is no such scene.
    bool remove(const QString& id);

    // The scene with this id; false for an id that is not 32 hexadecimal digits or not stored.
    bool find(const QString& id, SharedScene* scene) const;
    QString filePath(const SharedScene& scene) const;

    // Every stored scene, newest first.
    QList<SharedScene> all() const;
    // The scenes `user` uploaded, newest first.
    QList<SharedScene> ownedBy(const QString& user) const;

    struct Usage
    {
        int scenes = 0;
        qint64 bytes = 0;
    };
    // How many scenes `user` has stored and their total size.
    Usage usage(const QString& user) const;

    // The name to show and offer for download (cleanSceneName).
    static QString cleanName(const QString& uploadedName, SceneKind kind);
    static bool isValidId(const QString& id);

private:
    bool record(const SharedScene& s, const QString& scenePath, SharedScene* stored);
    QList<SharedScene> select(const QString& where, const QVariantList& values) const;

    Database& m_db;
    QDir m_dir;
    QDir m_spool;
};
