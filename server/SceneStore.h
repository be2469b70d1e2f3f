// The shared scenes in the server's data folder: "scenes/ID.scene" holds the uploaded archive as it
// came, "scenes/ID.json" its name, size, date, kind and uploader. Uploads in progress are written to
// "spool/" beside it and moved into place when complete. ID is 32 random hexadecimal
// digits, so a scene's address cannot be guessed; nothing from the request ever becomes part of a
// path.
#pragma once

#include "SceneKind.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QDir>
#include <QList>
#include <QString>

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
    explicit SceneStore(const QDir& dataDir);

    // Whether the scenes folder exists or could be made.
    bool isUsable() const;

    // Stores a new scene; false when it cannot be written (nothing is left behind then).
    bool add(QByteArrayView data, const QString& uploadedName, SceneKind kind, const QString& user,
             SharedScene* stored);
    // Stores a finished upload lying in spoolDir(): it is moved into place (same file system), so it is
    // gone from the spool afterwards whatever the outcome (removed on failure).
    bool addFile(const QString& completedFile, const QString& uploadedName, SceneKind kind, const QString& user,
                 SharedScene* stored);
    // Where uploads are written while they arrive; inside the data folder, emptied at start.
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
    bool record(SharedScene s, const QString& scenePath, SharedScene* stored);

    QDir m_dir;
    QDir m_spool;
};
