// The share server's records in a database: SQLite in the data folder by default, surviving a restart;
// the files of an older server taken over on the first start; two servers on one PostgreSQL database
// seeing each other's users, sessions, scenes and login limits; a database that cannot be opened.
#include "ArchiveBytes.h"
#include "PostgresCluster.h"
#include "ShareServerProcess.h"

#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPasswordDigestor>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Reply
{
    int status = 0;
    QByteArray body;
};

Reply request(const QByteArray& method, const QUrl& url, const QByteArray& body = QByteArray(),
              const QByteArray& contentType = "application/x-www-form-urlencoded")
{
    QNetworkAccessManager nam;
    QNetworkRequest rq(url);
    rq.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    rq.setTransferTimeout(120000);
    QNetworkReply* r = nam.sendCustomRequest(rq, method, body);
    if (!r->isFinished())
        QSignalSpy(r, &QNetworkReply::finished).wait(120000);
    const Reply out{r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), r->readAll()};
    delete r;
    return out;
}

QString element(const QByteArray& xml, const QString& name)
{
    return QRegularExpression(QStringLiteral("<%1>([^<]*)</%1>").arg(name)).match(QString::fromUtf8(xml)).captured(1);
}

QByteArray login(const ShareServerProcess& server, const QByteArray& body)
{
    return element(request("POST", server.url(QStringLiteral("/ws/login.php")), body).body, QStringLiteral("id"))
        .toLatin1();
}

// The scene's id when the upload is taken, else empty.
QString upload(const ShareServerProcess& server, const QByteArray& token, const QByteArray& name,
               const QByteArray& content)
{
    const QByteArray form = "--B\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n" + token +
                            "\r\n--B\r\nContent-Disposition: form-data; name=\"qqfile\"; filename=\"" + name +
                            "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + content + "\r\n--B--\r\n";
    const Reply r =
        request("POST", server.url(QStringLiteral("/ws/form.php")), form, "multipart/form-data; boundary=B");
    return QRegularExpression(QStringLiteral("/s/([0-9a-f]{32})</message>"))
        .match(QString::fromUtf8(r.body))
        .captured(1);
}

QByteArray download(const ShareServerProcess& server, const QString& id)
{
    const Reply r = request("GET", server.url(QStringLiteral("/s/%1/download").arg(id)));
    return r.status == 200 ? r.body : QByteArray();
}

QByteArray output(ShareServerProcess& server, const QStringList& args)
{
    QByteArray out;
    return server.command(args, {}, &out) == 0 ? out : QByteArray("failed: ") + out;
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

} // namespace

class TestShareDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
    }

    // One SQLite file in the data folder, readable by the server's user alone; accounts, sessions and
    // scenes are there after a restart; the operator lists and removes scenes.
    void sqliteByDefault()
    {
        ShareServerProcess server;
        QVERIFY(server.addUser(QStringLiteral("ana"), "clave de ana"));
        QVERIFY(server.addUser(QStringLiteral("luis"), "clave de luis"));
        const QString file = server.dataDir() + QStringLiteral("/share.sqlite");
        QVERIFY(QFile::exists(file));
        QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());

        QVERIFY(server.start());
        const QByteArray token = login(server, "name=ana&pass=clave de ana");
        QCOMPARE(token.size(), 64);
        const QByteArray content = testutil::viewerArchiveOfSize(3000);
        const QString first = upload(server, token, "primera.qvx2", content);
        QVERIFY(!first.isEmpty());
        server.stop();

        QVERIFY(server.start());
        const QString second = upload(server, token, "segunda.qvx2", testutil::viewerArchiveOfSize(2500));
        QVERIFY2(!second.isEmpty(), "the session outlived the restart");
        QCOMPARE(download(server, first), content);
        QCOMPARE(login(server, "name=luis&pass=clave de luis").size(), 64);

        QCOMPARE(output(server, {QStringLiteral("scenes")}),
                 (second + "\tana\t2500\tsegunda.qvx2\n" + first + "\tana\t3000\tprimera.qvx2\n").toUtf8());
        QCOMPARE(output(server, {QStringLiteral("scenes"), QStringLiteral("luis")}), QByteArray());
        QCOMPARE(server.command({QStringLiteral("remove-scene"), first}), 0);
        QCOMPARE(request("GET", server.url(QStringLiteral("/s/") + first)).status, 404);
        QVERIFY(!QFile::exists(server.dataDir() + QStringLiteral("/scenes/") + first + QStringLiteral(".scene")));
        QVERIFY(server.command({QStringLiteral("remove-scene"), first}) != 0);
        QCOMPARE(output(server, {QStringLiteral("scenes"), QStringLiteral("ana")}),
                 (second + "\tana\t2500\tsegunda.qvx2\n").toUtf8());
    }

    // An older server's users, sessions and scene descriptions are imported once: the old password and
    // the old token work, the old scene is served, and the files are renamed so they are not read again.
    void filesOfAnOlderServerAreImported()
    {
        ShareServerProcess server;
        const QDir data(server.dataDir());
        QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("scenes"))));
        const QByteArray salt = QByteArray::fromHex("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
        const QByteArray hash =
            QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "clave antigua", salt, 50000, 32);
        writeFile(data.filePath(QStringLiteral("users")), "marta\t" + salt.toHex() + "\t50000\t" + hash.toHex() + '\n');
        const QByteArray oldToken(64, 'a');
        writeFile(data.filePath(QStringLiteral("sessions")),
                  QCryptographicHash::hash(oldToken, QCryptographicHash::Sha256).toHex() + "\tmarta\t" +
                      QByteArray::number(QDateTime::currentSecsSinceEpoch() - 3600) + '\t' + salt.toHex() + '\n');
        const QString oldId = QStringLiteral("00112233445566778899aabbccddeeff");
        const QByteArray oldScene = testutil::viewerArchiveOfSize(2200);
        writeFile(data.filePath(QStringLiteral("scenes/") + oldId + QStringLiteral(".scene")), oldScene);
        writeFile(data.filePath(QStringLiteral("scenes/") + oldId + QStringLiteral(".json")),
                  R"({"name": "clase.qvx2", "size": 2200, "uploaded": "2024-03-01T10:00:00.000Z", "kind": "viewer",)"
                  R"( "user": "marta"})");

        QByteArray out;
        QCOMPARE(server.command({QStringLiteral("users")}, {}, &out), 0);
        QVERIFY2(out.startsWith("Imported 1 users, 1 login sessions and 1 scenes"), out.constData());
        QVERIFY(out.endsWith("\nmarta\n"));
        for (const char* gone : {"users", "sessions"}) {
            QVERIFY(!QFile::exists(data.filePath(QLatin1String(gone))));
            QVERIFY(QFile::exists(data.filePath(QLatin1String(gone) + QStringLiteral(".migrated"))));
        }
        QVERIFY(QFile::exists(data.filePath(QStringLiteral("scenes/") + oldId + QStringLiteral(".json.migrated"))));
        QCOMPARE(output(server, {QStringLiteral("users")}), QByteArray("marta\n")); // said once

        QVERIFY(server.start());
        QVERIFY(!upload(server, oldToken, "nueva.qvx2", testutil::viewerArchiveOfSize(2100)).isEmpty());
        QCOMPARE(login(server, "name=marta&pass=clave antigua").size(), 64);
        QCOMPARE(download(server, oldId), oldScene);
        QVERIFY(output(server, {QStringLiteral("scenes")})
                    .endsWith((oldId + QStringLiteral("\tmarta\t2200\tclase.qvx2\n")).toUtf8()));
    }

    void unusableDatabase_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("line");
        QTest::newRow("nobody listening")
            << QStringLiteral("postgresql://ana:secreto@127.0.0.1:1/share")
            << QStringLiteral("cannot open the database postgresql://ana@127.0.0.1:1/share: ");
        QTest::newRow("not a database URL") << QStringLiteral("mysql://ana:secreto@127.0.0.1/share")
                                            << QStringLiteral("--database takes postgresql://");
        QTest::newRow("no database name") << QStringLiteral("postgres://ana:secreto@127.0.0.1:5432/")
                                          << QStringLiteral("--database names no database");
    }

    // serve exits at once with one line: which database (never the password) and why.
    void unusableDatabase()
    {
        QFETCH(QString, url);
        QFETCH(QString, line);
        ShareServerProcess server;
        QByteArray out;
        QVERIFY(server.command({QStringLiteral("serve"), QStringLiteral("--port"), QStringLiteral("0"),
                                QStringLiteral("--database"), url},
                               {}, &out) != 0);
        QVERIFY2(out.startsWith("quorvane-share-server: " + line.toUtf8()), out.constData());
        QCOMPARE(out.count('\n'), 1);
        QVERIFY(!out.contains("secreto"));
    }

    // Two servers on one PostgreSQL database (one over TCP, one through the socket folder) and one
    // shared data folder: each sees at once what the other, or the operator, changed.
    void twoServersOnePostgresDatabase()
    {
        PostgresCluster cluster;
        if (!cluster.start()) {
            if (cluster.problem().contains(QLatin1String("not installed")) ||
                cluster.problem().contains(QLatin1String("runuser")))
                QSKIP(qPrintable(cluster.problem()));
            QFAIL(qPrintable(cluster.problem()));
        }
        ShareServerProcess a;
        ShareServerProcess b;
        b.shareDataDir(a.dataDir());
        const QStringList onA{QStringLiteral("--database"), cluster.tcpUrl(), QStringLiteral("--public-list")};
        const QStringList onB{QStringLiteral("--database"), cluster.socketUrl(), QStringLiteral("--public-list")};
        QCOMPARE(a.command({QStringLiteral("add-user"), QStringLiteral("--database"), cluster.tcpUrl(),
                            QStringLiteral("ana")},
                           "clave de ana\n"),
                 0);
        QVERIFY(!QFile::exists(a.dataDir() + QStringLiteral("/share.sqlite")));
        QVERIFY(a.start(onA));
        QVERIFY(b.start(onB));

        // A user added while both run logs in on either; a token from one uploads on the other.
        QCOMPARE(b.command({QStringLiteral("add-user"), QStringLiteral("--database"), cluster.socketUrl(),
                            QStringLiteral("luis")},
                           "clave de luis\n"),
                 0);
        const QByteArray tokenA = login(a, "name=luis&pass=clave de luis");
        QCOMPARE(tokenA.size(), 64);
        QCOMPARE(login(b, "name=ana&pass=clave de ana").size(), 64);
        const QByteArray content = testutil::viewerArchiveOfSize(4000);
        const QString id = upload(b, tokenA, "compartida.qvx2", content);
        QVERIFY(!id.isEmpty());

        // The scene uploaded through B is listed and served by A.
        QVERIFY(request("GET", a.url(QStringLiteral("/"))).body.contains(("/s/" + id).toUtf8()));
        QCOMPARE(download(a, id), content);

        // Five wrong passwords through A refuse the right one through B.
        for (int i = 0; i < 5; ++i)
            QVERIFY(login(a, "name=ana&pass=no es la clave").isEmpty());
        QVERIFY(login(b, "name=ana&pass=clave de ana").isEmpty());
        QVERIFY(b.errorOutput().contains("refused"));
        QCOMPARE(login(b, "name=luis&pass=clave de luis").size(), 64);

        // Removing the user ends its sessions on both.
        QCOMPARE(a.command({QStringLiteral("remove-user"), QStringLiteral("--database"), cluster.tcpUrl(),
                            QStringLiteral("luis")}),
                 0);
        QVERIFY(upload(a, tokenA, "otra.qvx2", content).isEmpty());
        QVERIFY(upload(b, tokenA, "otra.qvx2", content).isEmpty());
        a.stop();
        b.stop();
    }

private:
    QTemporaryDir m_home;
};

QTEST_MAIN(TestShareDatabase)
#include "tst_share_server_database.moc"
