// quorvane-share-server: a small sharing service that a school or a team runs on its own machine, so
// that "Compartir" in Quorvane Author works on its network. See the README for its use.
#include "ConnectionGuard.h"
#include "Limits.h"
#include "OperatorCommands.h"
#include "ShareServer.h"
#include "TlsConfig.h"
#include "UserStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QTextStream>
#include <QUrl>

#include <cstdio>

#include <unistd.h>

namespace {

const char kUsage[] =
    "Usage:\n"
    "  quorvane-share-server serve --data DIR [--listen ADDRESS] [--port N] [--release N]\n"
    "                              [--max-upload BYTES] [--public-url URL] [--download-url URL]\n"
    "                              [--max-connections N] [--max-per-address N] [--idle-timeout S]\n"
    "                              [--header-timeout S] [--body-grace S] [--min-body-rate BYTES]\n"
    "                              [--public-list] [--max-scenes-per-user N] [--max-bytes-per-user BYTES]\n"
    "                              [--max-uploads N] [--keep-free BYTES] [--tls-cert FILE --tls-key FILE]\n"
    "                              [--database URL]\n"
    "  quorvane-share-server add-user --data DIR [--database URL] NAME [--password-file FILE]\n"
    "  quorvane-share-server remove-user --data DIR [--database URL] NAME\n"
    "  quorvane-share-server users --data DIR [--database URL]\n"
    "  quorvane-share-server scenes --data DIR [--database URL] [USER]\n"
    "  quorvane-share-server remove-scene --data DIR [--database URL] ID\n"
    "\n"
    "serve        answers the programs' login, upload and version requests and serves a page per\n"
    "             shared scene. Listens on 127.0.0.1 (this machine only) unless --listen names another\n"
    "             address (0.0.0.0: every network); port 8080 unless --port (0: any free port).\n"
    "             --release is the newest release number the version check reports (3);\n"
    "             --max-upload the largest scene taken, in bytes (%1);\n"
    "             --public-url the address users reach the server at, for the links and QR codes it\n"
    "             hands out (default: the address it listens on; for 0.0.0.0, this machine's address\n"
    "             on its network; links are never built from what a request says).\n"
    "             Pages: a scene opens from its link only; / is where users log in to see and delete\n"
    "             their own scenes. --public-list lists every scene on / instead (a kiosk).\n"
    "             Each user keeps at most --max-scenes-per-user scenes (%9) and\n"
    "             --max-bytes-per-user bytes (%10) shared; 0: no limit.\n"
    "             Connections: --max-connections at once (%2), --max-per-address from one client\n"
    "             address (%3; 0: no limit; raise it when users come through one proxy or NAT);\n"
    "             beyond either a new connection is answered 503 with Retry-After. A connection\n"
    "             idle between requests is closed after --idle-timeout seconds (%4); a request\n"
    "             header must arrive whole within --header-timeout seconds of its first byte (%5);\n"
    "             a body, after --body-grace seconds (%6), must have averaged --min-body-rate\n"
    "             bytes a second (%7).\n"
    "             Uploads go to disk as they arrive: at most --max-uploads at once (%11), and none that\n"
    "             would leave less than --keep-free bytes (%12, at most a tenth of the disk) free on\n"
    "             the data folder's disk; beyond either an upload is answered 503 with Retry-After\n"
    "             (500 when the disk lacks the room even for it alone), and one over --max-upload\n"
    "             413, before its body is sent.\n"
    "             HTTPS: --tls-cert FILE and --tls-key FILE (PEM: the certificate with its chain, and\n"
    "             its unencrypted private key) serve HTTPS instead of HTTP on the port; the links it\n"
    "             hands out then start with https. Phones let only HTTPS pages use the camera.\n"
    "add-user     adds a user or sets a new password (at least %8 characters), read from the first line\n"
    "             of FILE or else from standard input.\n"
    "remove-user  removes a user; users lists them.\n"
    "scenes       lists the shared scenes, newest first, or USER's: id, owner, size in bytes and name,\n"
    "             separated by tabs; remove-scene removes one (its page and file) by its id.\n"
    "The users, the login sessions and the scenes' records are kept in a database: by default the\n"
    "SQLite file DIR/share.sqlite; --database postgresql://USER:PASSWORD@HOST:PORT/NAME (or ?host=\n"
    "a socket folder) uses a PostgreSQL database that several servers can share, each with the same\n"
    "DIR (a shared folder) for the scenes' files. On its first start a server imports the users,\n"
    "sessions and scenes/*.json files of an older server in DIR and renames them *.migrated.\n";

// The usage with the default upload limit, which Quorvane Author keeps to as well.
QByteArray usage()
{
    return QString::fromLatin1(kUsage)
        .arg(quorvane::kMaxShareBytes)
        .arg(kMaxConnections)
        .arg(kMaxPerAddress)
        .arg(kIdleMs / 1000.0)
        .arg(kHeaderMs / 1000.0)
        .arg(kBodyGraceMs / 1000.0)
        .arg(kBodyMinBytesPerSecond)
        .arg(UserStore::kMinPasswordLength)
        .arg(ShareServerSettings().maxScenesPerUser)
        .arg(ShareServerSettings().maxBytesPerUser)
        .arg(kMaxUploads)
        .arg(kKeepFreeBytes)
        .toUtf8();
}

int fail(const QString& line)
{
    std::fprintf(stderr, "quorvane-share-server: %s\n", line.toUtf8().constData());
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvane-share-server"));

    QCommandLineParser parser;
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("data folder"), QStringLiteral("DIR"));
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("address"), QStringLiteral("ADDRESS"),
                                    QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("port"), QStringLiteral("N"),
                                  QStringLiteral("8080"));
    const QCommandLineOption release(QStringLiteral("release"), QStringLiteral("release"), QStringLiteral("N"),
                                     QStringLiteral("3"));
    const QCommandLineOption maxUpload(QStringLiteral("max-upload"), QStringLiteral("bytes"), QStringLiteral("BYTES"),
                                       QString::number(quorvane::kMaxShareBytes));
    const QCommandLineOption publicUrl(QStringLiteral("public-url"), QStringLiteral("url"), QStringLiteral("URL"));
    const QCommandLineOption downloadUrl(QStringLiteral("download-url"), QStringLiteral("url"), QStringLiteral("URL"));
    const QCommandLineOption maxConnections(QStringLiteral("max-connections"), QStringLiteral("n"), QStringLiteral("N"),
                                            QString::number(kMaxConnections));
    const QCommandLineOption maxPerAddress(QStringLiteral("max-per-address"), QStringLiteral("n"), QStringLiteral("N"),
                                           QString::number(kMaxPerAddress));
    const QCommandLineOption idleTimeout(QStringLiteral("idle-timeout"), QStringLiteral("s"), QStringLiteral("S"),
                                         QString::number(kIdleMs / 1000.0));
    const QCommandLineOption headerTimeout(QStringLiteral("header-timeout"), QStringLiteral("s"), QStringLiteral("S"),
                                           QString::number(kHeaderMs / 1000.0));
    const QCommandLineOption bodyGrace(QStringLiteral("body-grace"), QStringLiteral("s"), QStringLiteral("S"),
                                       QString::number(kBodyGraceMs / 1000.0));
    const QCommandLineOption minBodyRate(QStringLiteral("min-body-rate"), QStringLiteral("bytes"),
                                         QStringLiteral("BYTES"), QString::number(kBodyMinBytesPerSecond));
    const QCommandLineOption publicList(QStringLiteral("public-list"), QStringLiteral("list every scene on /"));
    const QCommandLineOption maxScenesPerUser(QStringLiteral("max-scenes-per-user"), QStringLiteral("n"),
                                              QStringLiteral("N"),
                                              QString::number(ShareServerSettings().maxScenesPerUser));
    const QCommandLineOption maxBytesPerUser(QStringLiteral("max-bytes-per-user"), QStringLiteral("bytes"),
                                             QStringLiteral("BYTES"),
                                             QString::number(ShareServerSettings().maxBytesPerUser));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("url"), QStringLiteral("URL"));
    const QCommandLineOption maxUploads(QStringLiteral("max-uploads"), QStringLiteral("n"), QStringLiteral("N"),
                                        QString::number(kMaxUploads));
    const QCommandLineOption keepFree(QStringLiteral("keep-free"), QStringLiteral("bytes"), QStringLiteral("BYTES"),
                                      QString::number(kKeepFreeBytes));
    const QCommandLineOption tlsCert(QStringLiteral("tls-cert"), QStringLiteral("file"), QStringLiteral("FILE"));
    const QCommandLineOption tlsKey(QStringLiteral("tls-key"), QStringLiteral("file"), QStringLiteral("FILE"));
    const QCommandLineOption passwordFile(QStringLiteral("password-file"), QStringLiteral("file"),
                                          QStringLiteral("FILE"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("help"));
    parser.addOptions({data, listen, port, release, maxUpload, publicUrl, downloadUrl, maxConnections, maxPerAddress,
                       idleTimeout, headerTimeout, bodyGrace, minBodyRate, publicList, maxScenesPerUser,
                       maxBytesPerUser, database, passwordFile, help});
    parser.addOptions({maxUploads, keepFree, tlsCert, tlsKey});
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    const QStringList args = parser.positionalArguments();
    if (parser.isSet(help)) {
        std::fputs(usage().constData(), stdout);
        return 0;
    }
    if (args.isEmpty()) {
        std::fputs(usage().constData(), stderr);
        return 2;
    }
    const QString command = args.first();
    if (!parser.isSet(data))
        return fail(QStringLiteral("--data DIR is required"));
    QDir dir(parser.value(data));
    if (!dir.exists() && !QDir().mkpath(dir.path()))
        return fail(QStringLiteral("cannot make the data folder %1").arg(dir.path()));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    if (isOperatorCommand(command))
        return runOperatorCommand({args, dir, parser.value(database), parser.value(passwordFile)});
    if (command != QLatin1String("serve"))
        return fail(QStringLiteral("unknown command '%1' (try --help)").arg(command));

    ShareServerSettings settings;
    settings.dataDir = dir;
    settings.databaseUrl = parser.value(database);
    bool ok = false;
    settings.release = parser.value(release).toInt(&ok);
    if (!ok)
        return fail(QStringLiteral("--release takes a whole number"));
    settings.maxUploadBytes = parser.value(maxUpload).toLongLong(&ok);
    if (!ok || settings.maxUploadBytes <= 0 || settings.maxUploadBytes > qint64(1024) * 1024 * 1024)
        return fail(QStringLiteral("--max-upload takes a number of bytes up to 1 GiB"));
    settings.publicUrl = parser.value(publicUrl);
    settings.downloadUrl = parser.value(downloadUrl);
    if (!settings.publicUrl.isEmpty()) {
        const QUrl url(settings.publicUrl, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty() ||
            (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
            return fail(
                QStringLiteral("--public-url takes an http or https address, such as http://aula.example:8080"));
    }
    settings.publicList = parser.isSet(publicList);
    settings.maxScenesPerUser = parser.value(maxScenesPerUser).toInt(&ok);
    if (!ok || settings.maxScenesPerUser < 0)
        return fail(QStringLiteral("--max-scenes-per-user takes a number (0: no limit)"));
    settings.maxBytesPerUser = parser.value(maxBytesPerUser).toLongLong(&ok);
    if (!ok || settings.maxBytesPerUser < 0)
        return fail(QStringLiteral("--max-bytes-per-user takes a number of bytes (0: no limit)"));
    ConnectionLimits& limits = settings.connections;
    limits.maxConnections = parser.value(maxConnections).toInt(&ok);
    if (!ok || limits.maxConnections < 1 || limits.maxConnections > 100000)
        return fail(QStringLiteral("--max-connections takes a number from 1 to 100000"));
    limits.maxPerAddress = parser.value(maxPerAddress).toInt(&ok);
    if (!ok || limits.maxPerAddress < 0)
        return fail(QStringLiteral("--max-per-address takes a number (0: no limit)"));
    for (const auto& [option, ms] :
         {std::pair{&idleTimeout, &limits.idleMs}, std::pair{&headerTimeout, &limits.headerMs},
          std::pair{&bodyGrace, &limits.bodyGraceMs}}) {
        const double seconds = parser.value(*option).toDouble(&ok);
        if (!ok || seconds <= 0 || seconds > 3600)
            return fail(QStringLiteral("--%1 takes seconds, more than 0 and up to 3600").arg(option->names().first()));
        *ms = qMax(1, int(seconds * 1000));
    }
    limits.bodyMinBytesPerSecond = parser.value(minBodyRate).toLongLong(&ok);
    if (!ok || limits.bodyMinBytesPerSecond < 1)
        return fail(QStringLiteral("--min-body-rate takes a number of bytes a second, at least 1"));
    settings.maxUploads = parser.value(maxUploads).toInt(&ok);
    if (!ok || settings.maxUploads < 1)
        return fail(QStringLiteral("--max-uploads takes a number, at least 1"));
    settings.keepFreeBytes = parser.value(keepFree).toLongLong(&ok);
    if (!ok || settings.keepFreeBytes < 0)
        return fail(QStringLiteral("--keep-free takes a number of bytes"));
    if (parser.isSet(tlsCert) != parser.isSet(tlsKey))
        return fail(QStringLiteral("--tls-cert and --tls-key go together"));
    if (parser.isSet(tlsCert)) {
        QSslConfiguration tls;
        QString tlsError;
        if (!loadTlsConfiguration(parser.value(tlsCert), parser.value(tlsKey), &tls, &tlsError))
            return fail(tlsError);
        settings.tls = tls;
    }
    const QHostAddress address(parser.value(listen));
    if (address.isNull())
        return fail(QStringLiteral("--listen takes an IP address, such as 127.0.0.1 or 0.0.0.0"));
    const uint portNumber = parser.value(port).toUInt(&ok);
    if (!ok || portNumber > 65535)
        return fail(QStringLiteral("--port takes a number from 0 to 65535"));

    ShareServer server(settings);
    QString error;
    const quint16 bound = server.start(address, quint16(portNumber), &error);
    if (bound == 0)
        return fail(error);
    QString shown = address.toString();
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        shown = QLatin1Char('[') + shown + QLatin1Char(']');
    std::printf("Quorvane share server on %s://%s:%u/ (data in %s)\n", settings.tls ? "https" : "http",
                shown.toUtf8().constData(), unsigned(bound), dir.absolutePath().toUtf8().constData());
    std::fflush(stdout);
    return app.exec();
}
