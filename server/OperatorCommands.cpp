#include "OperatorCommands.h"

#include "Database.h"
#include "SceneStore.h"
#include "SecretInput.h"
#include "UserStore.h"

#include <cstdio>

namespace {

int fail(const QString& line)
{
    std::fprintf(stderr, "quorvane-share-server: %s\n", line.toUtf8().constData());
    return 1;
}

// Tabs and line breaks in a name would split the listing's columns; they are shown as spaces.
QByteArray field(QString text)
{
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text.toUtf8();
}

} // namespace

bool isOperatorCommand(const QString& name)
{
    static const QStringList names{QStringLiteral("add-user"), QStringLiteral("remove-user"), QStringLiteral("users"),
                                   QStringLiteral("remove-scene"), QStringLiteral("scenes")};
    return names.contains(name);
}

int runOperatorCommand(const OperatorCommand& command)
{
    const QString name = command.args.value(0);
    const QStringList args = command.args.mid(1);
    const bool takesOne = name == QLatin1String("add-user") || name == QLatin1String("remove-user") ||
                          name == QLatin1String("remove-scene");
    if (takesOne && args.size() != 1)
        return fail(QStringLiteral("%1 takes one %2")
                        .arg(name, name == QLatin1String("remove-scene") ? QStringLiteral("scene id")
                                                                         : QStringLiteral("user name")));
    if (name == QLatin1String("users") && !args.isEmpty())
        return fail(QStringLiteral("users takes no arguments"));
    if (name == QLatin1String("scenes") && args.size() > 1)
        return fail(QStringLiteral("scenes takes at most a user name"));

    Database db(command.databaseUrl, command.dataDir);
    if (!db.isOpen())
        return fail(db.error());
    UserStore users(db);
    if (name == QLatin1String("remove-user"))
        return users.removeUser(args.at(0)) ? 0 : fail(QStringLiteral("no user %1").arg(args.at(0)));
    if (name == QLatin1String("add-user")) {
        QString error;
        if (!users.setPassword(args.at(0), quorvane::readSecret(command.passwordFile).toUtf8(), &error))
            return fail(error);
        return 0;
    }
    if (name == QLatin1String("users")) {
        for (const QString& user : users.userNames())
            std::printf("%s\n", user.toUtf8().constData());
        return 0;
    }
    SceneStore scenes(db, command.dataDir);
    if (name == QLatin1String("remove-scene"))
        return scenes.remove(args.at(0)) ? 0 : fail(QStringLiteral("no scene %1").arg(args.at(0)));
    // One line a scene, newest first: id, owner, size in bytes, name, separated by tabs.
    const QList<SharedScene> listed = args.isEmpty() ? scenes.all() : scenes.ownedBy(args.at(0));
    for (const SharedScene& s : listed)
        std::printf("%s\t%s\t%lld\t%s\n", s.id.toLatin1().constData(), field(s.user).constData(),
                    static_cast<long long>(s.size), field(s.name).constData());
    return 0;
}
