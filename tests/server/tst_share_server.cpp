// The share server as its users meet it: accounts, uploads and what it refuses, its pages and
// downloads, requests that are garbage, huge or cut short, and the scene page in a real browser with
// its QR code read back.
#include "ArchiveBytes.h"
#include "FullDisk.h"
#include "ModelTestUtil.h"
#include "ServerRequests.h"
#include "ShareDatabaseFile.h"
#include "ShareServerProcess.h"

#include <QDirIterator>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace servertest;

// Every file below `dir` with its bytes, but the filler of a full disk and the database's files, whose
// bytes change with what SQLite keeps for itself; the database's records instead, table by table.
QMap<QString, QByteArray> filesWithBytes(const QString& dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (it.fileName() != QLatin1String(".filler") && !it.fileName().startsWith(QLatin1String("share.sqlite")) &&
            f.open(QIODevice::ReadOnly))
            files.insert(QDir(dir).relativeFilePath(path), f.readAll());
    }
    ShareDatabaseFile db(dir);
    for (const char* table : {"users", "sessions", "scenes"})
        files.insert(QStringLiteral("table ") + QLatin1String(table), db.rows(QLatin1String(table)));
    return files;
}

} // namespace

class TestShareServer : public QObject
{
    Q_OBJECT

    ShareServerProcess m_server;
    QByteArray m_token;

    QByteArray login(const QByteArray& body)
    {
        const Reply r = request("POST", m_server.url(QStringLiteral("/ws/login.php")), body);
        return status(r.body) == QLatin1String("OK") ? element(r.body, QStringLiteral("id")).toLatin1() : QByteArray();
    }

    Reply upload(const QByteArray& token, const QByteArray& fileName, const QByteArray& content)
    {
        return request("POST", m_server.url(QStringLiteral("/ws/form.php")), formBody(token, fileName, content),
                       "multipart/form-data; boundary=B0undary");
    }

    int storedScenes() const
    {
        return int(QDir(m_server.dataDir() + QStringLiteral("/scenes")).entryList({QStringLiteral("*.scene")}).size());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.addUser(QStringLiteral("profe"), "clave segura"));
        QVERIFY(m_server.start({QStringLiteral("--release"), QStringLiteral("7"), QStringLiteral("--max-upload"),
                                QStringLiteral("100000")}));
        m_token = login("name=profe&pass=clave segura");
        QCOMPARE(m_token.size(), 64);
    }

    void accounts()
    {
        QTemporaryDir dir;
        const QString pw = dir.filePath(QStringLiteral("pw"));
        QFile f(pw);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("a&pass=b\n");
        f.close();
        QVERIFY(m_server.command({QStringLiteral("add-user"), QStringLiteral("x&pass=y"),
                                  QStringLiteral("--password-file"), pw}) == 0);
        QVERIFY(m_server.addUser(QStringLiteral("luis"), "clave segura"));
        QByteArray out;
        QCOMPARE(m_server.command({QStringLiteral("users")}, {}, &out), 0);
        QCOMPARE(out, QByteArray("luis\nprofe\nx&pass=y\n"));

        // Salted hashes only: the same password gives different hashes, and no password is stored.
        ShareDatabaseFile db(m_server.dataDir());
        QVERIFY(!db.rows(QStringLiteral("users")).contains("clave"));
        QCOMPARE(db.user(QStringLiteral("luis")).value(3).size(), 64);
        QVERIFY(db.user(QStringLiteral("luis")).value(3) != db.user(QStringLiteral("profe")).value(3));

        // Users added while the server runs can log in; "&pass=" in a name or password still works.
        QCOMPARE(login("name=luis&pass=clave segura").size(), 64);
        QCOMPARE(login("name=x&pass=y&pass=a&pass=b").size(), 64);
        QVERIFY(login("name=luis&pass=clave").isEmpty());
        QVERIFY(login("name=nadie&pass=clave segura").isEmpty());
        QVERIFY(login("garbage").isEmpty());
        const Reply fail = request("POST", m_server.url(QStringLiteral("/ws/login.php")), "name=luis&pass=x");
        QCOMPARE(status(fail.body), QStringLiteral("FAIL"));

        // A new password ends the sessions of the old one; removing a user ends them too.
        const QByteArray token = login("name=luis&pass=clave segura");
        QCOMPARE(status(upload(token, "a.qvx2", testutil::viewerArchiveOfSize(2100)).body), QStringLiteral("OK"));
        QVERIFY(m_server.addUser(QStringLiteral("luis"), "otra clave"));
        QCOMPARE(status(upload(token, "a.qvx2", testutil::viewerArchiveOfSize(2100)).body), QStringLiteral("FAIL"));
        const QByteArray token2 = login("name=luis&pass=otra clave");
        QCOMPARE(m_server.command({QStringLiteral("remove-user"), QStringLiteral("luis")}), 0);
        QCOMPARE(status(upload(token2, "a.qvx2", testutil::viewerArchiveOfSize(2100)).body), QStringLiteral("FAIL"));
        QVERIFY(m_server.addUser(QStringLiteral("\tmal"), "clave segura") == false);
    }

    // A full disk: logins, uploads and new accounts fail as such and leave every record as it was.
    void fullDiskKeepsTheRecords()
    {
        ShareServerProcess server;
        FullDisk disk(server.dataDir());
        if (!disk.mounted())
            QSKIP(qPrintable(disk.problem()));
        QVERIFY(server.addUser(QStringLiteral("ana"), "clave segura"));
        QVERIFY(server.start());
        const auto loginTo = [&](const QByteArray& body) {
            return request("POST", server.url(QStringLiteral("/ws/login.php")), body);
        };
        const auto uploadTo = [&](const QByteArray& token, const QByteArray& content) {
            return request("POST", server.url(QStringLiteral("/ws/form.php")), formBody(token, "a.qvx2", content),
                           "multipart/form-data; boundary=B0undary");
        };
        const QByteArray token = element(loginTo("name=ana&pass=clave segura").body, QStringLiteral("id")).toLatin1();
        QCOMPARE(token.size(), 64);
        QCOMPARE(uploadTo(token, testutil::viewerArchiveOfSize(2100)).status, 200);
        const QMap<QString, QByteArray> before = filesWithBytes(server.dataDir());
        QVERIFY(!before.value(QStringLiteral("table sessions")).isEmpty());
        QVERIFY(disk.fill());

        const Reply login = loginTo("name=ana&pass=clave segura");
        QCOMPARE(login.status, 500);
        QVERIFY(element(login.body, QStringLiteral("id")).isEmpty());
        const Reply small = uploadTo(token, testutil::viewerArchiveOfSize(2100));
        QCOMPARE(small.status, 500);
        QCOMPARE(status(small.body), QStringLiteral("FAIL"));
        QVERIFY(!element(small.body, QStringLiteral("message")).contains(QStringLiteral("/s/")));
        QVERIFY(server.command({QStringLiteral("add-user"), QStringLiteral("luis")}, "otra clave\n") != 0);
        QCOMPARE(filesWithBytes(server.dataDir()), before);

        // With room again: the session from before the full disk still holds, and all works.
        disk.drain();
        QCOMPARE(uploadTo(token, testutil::viewerArchiveOfSize(2100)).status, 200);
        QCOMPARE(element(loginTo("name=ana&pass=clave segura").body, QStringLiteral("id")).size(), 64);
        server.stop();
    }

    void versionReply()
    {
        const Reply r = request("POST", m_server.url(QStringLiteral("/ws/version.php")));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body, QByteArray("7"));
    }

    void uploadChecks_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QByteArray>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QString>("messagePart");
        const QByteArray good = "GOOD";
        // A mobile header that promises three records and holds none.
        QByteArray brokenMobile(8, '\0');
        brokenMobile[0] = 1;
        brokenMobile[4] = 3;
        brokenMobile += QByteArray(50, 'm');
        QTest::newRow("viewer archive") << good << QByteArray("escena.qvx2") << testutil::viewerArchiveOfSize(5000)
                                        << 200 << "/s/";
        QTest::newRow("mobile archive") << good << QByteArray("movil.qvm2") << testutil::emptyMobileArchive() << 200
                                        << "/s/";
        QTest::newRow("mobile header, no records")
            << good << QByteArray("movil.qvm2") << brokenMobile << 415 << "no es una escena";
        QTest::newRow("exactly the limit")
            << good << QByteArray("max.qvx2") << testutil::viewerArchiveOfSize(100000) << 200 << "/s/";
        QTest::newRow("one byte over") << good << QByteArray("big.qvx2") << testutil::viewerArchiveOfSize(100001) << 413
                                       << "hasta";
        QTest::newRow("unknown token") << QByteArray(64, 'a') << QByteArray("e.qvx2")
                                       << testutil::viewerArchiveOfSize(2500) << 403 << "sesión";
        QTest::newRow("no token") << QByteArray() << QByteArray("e.qvx2") << testutil::viewerArchiveOfSize(2500) << 403
                                  << "sesión";
        QTest::newRow("a picture") << good << QByteArray("foto.qvx2")
                                   << QByteArray("\x89PNG\r\n\x1a\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx") << 415
                                   << "no es una escena";
        QTest::newRow("magic only") << good << QByteArray("e.qvx2")
                                    << QByteArray(quorvane::kViewerArchiveMagic, quorvane::kViewerArchiveMagicSize)
                                    << 415 << "no es una escena";
        QTest::newRow("mobile header, wrong name")
            << good << QByteArray("movil.qvx2") << testutil::emptyMobileArchive() << 415 << "no es una escena";
        // A few KiB whose models declare 300 MiB each: the viewer would refuse it, so nobody gets it to download.
        QTest::newRow("models that would unpack 1.2 GiB")
            << good << QByteArray("bomba.qvx2")
            << QByteArray(quorvane::kViewerArchiveMagic, quorvane::kViewerArchiveMagicSize) +
                   quorvane::scramble(
                       testutil::viewerArchiveOf(QList<QByteArray>(4, testutil::declaringModel(0, testutil::k300MiB))))
            << 422 << "demasiado";
        // What follows the last record is the logo: a whole PNG or nothing, never any bytes at all.
        QTest::newRow("viewer archive, bytes after the logo")
            << good << QByteArray("cola.qvx2")
            << QByteArray(quorvane::kViewerArchiveMagic, quorvane::kViewerArchiveMagicSize) +
                   quorvane::scramble(testutil::emptyViewerSceneData() + testutil::pngOfSize(200) + "ZIP")
            << 415 << "no es una escena";
        QTest::newRow("mobile archive, no records, bytes after it")
            << good << QByteArray("m.qvm2") << QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00hola!", 13) << 415
            << "no es una escena";
        QTest::newRow("viewer archive, logo cut short")
            << good << QByteArray("corta.qvx2")
            << QByteArray(quorvane::kViewerArchiveMagic, quorvane::kViewerArchiveMagicSize) +
                   quorvane::scramble(testutil::emptyViewerSceneData() + testutil::pngOfSize(200).chopped(1))
            << 415 << "no es una escena";
        QTest::newRow("mobile, too many records")
            << good << QByteArray("movil.qvm2") << QByteArray("\x01\x00\x00\x00\x15\x00\x00\x00xxxx", 12) << 415
            << "no es una escena";
    }

    void uploadChecks()
    {
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, fileName);
        QFETCH(QByteArray, content);
        QFETCH(int, httpStatus);
        QFETCH(QString, messagePart);
        if (token == "GOOD")
            token = m_token;
        const int before = storedScenes();
        const Reply r = upload(token, fileName, content);
        QCOMPARE(r.status, httpStatus);
        QCOMPARE(status(r.body), httpStatus == 200 ? QStringLiteral("OK") : QStringLiteral("FAIL"));
        QVERIFY2(element(r.body, QStringLiteral("message")).contains(messagePart), r.body.constData());
        QCOMPARE(storedScenes(), before + (httpStatus == 200 ? 1 : 0));
        if (httpStatus == 200) {
            const QUrl page(element(r.body, QStringLiteral("message")));
            QCOMPARE(request("GET", QUrl(page.toString() + QStringLiteral("/download"))).body, content);
        }
    }

    // A file name is never a path: whatever it holds, the scene lands in the scenes folder under a
    // fresh name, and the name is shown cleaned and escaped.
    void fileNamesAreNotPaths_data()
    {
        QTest::addColumn<QByteArray>("fileName");
        QTest::addColumn<QString>("shown");
        QTest::newRow("parent folders") << QByteArray("../../../evil.qvx2") << QStringLiteral("evil.qvx2");
        QTest::newRow("absolute") << QByteArray("/etc/cron.d/evil") << QStringLiteral("evil");
        QTest::newRow("backslashes") << QByteArray("..\\..\\win.qvx2") << QStringLiteral("win.qvx2");
        QTest::newRow("dot dot") << QByteArray("..") << QStringLiteral("escena.qvx2");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("escena.qvx2");
        QTest::newRow("markup") << QByteArray("<img src=x onerror=alert(1)>&amp;.qvx2")
                                << QStringLiteral("&lt;img src=x onerror=alert(1)&gt;&amp;amp;.qvx2");
        QTest::newRow("control characters") << QByteArray("a\x01\x7f"
                                                          "b.qvx2")
                                            << QStringLiteral("ab.qvx2");
        // A right-to-left override would show "a\u202Exvq.exe" as "aexe.qvx": the reordering marks go.
        QTest::newRow("bidirectional controls")
            << QByteArray("a\xe2\x80\xaexvq.exe\xe2\x81\xa6.qvx2") << QStringLiteral("axvq.exe.qvx2");
    }

    void fileNamesAreNotPaths()
    {
        QFETCH(QByteArray, fileName);
        QFETCH(QString, shown);
        const Reply r = upload(m_token, fileName, testutil::viewerArchiveOfSize(2400));
        QCOMPARE(status(r.body), QStringLiteral("OK"));
        const QString page = QString::fromUtf8(request("GET", QUrl(element(r.body, QStringLiteral("message")))).body);
        QVERIFY(!page.contains(QStringLiteral("<img")));
        QVERIFY2(page.contains(QStringLiteral("<h1>") + shown + QStringLiteral("</h1>")), qPrintable(page));
        // Nothing beside the data folder, and inside it only what the server keeps.
        QCOMPARE(QDir(m_server.rootDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("data")});
        QDirIterator it(m_server.dataDir(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        static const QRegularExpression kept(
            QStringLiteral("^(users|sessions|spool|share\\.sqlite.*|scenes|scenes/[0-9a-f]{32}\\.(scene|json))$"));
        while (it.hasNext()) {
            const QString rel = QDir(m_server.dataDir()).relativeFilePath(it.next());
            QVERIFY2(kept.match(rel).hasMatch(), qPrintable(rel));
        }
    }

    void pages()
    {
        const QByteArray content = testutil::viewerArchiveOfSize(55000);
        const Reply up = upload(m_token, "Visita al museo.qvx2", content);
        const QString address = element(up.body, QStringLiteral("message"));
        QVERIFY(address.startsWith(m_server.url(QStringLiteral("/s/")).toString()));

        const Reply page = request("GET", QUrl(address));
        QCOMPARE(page.status, 200);
        QVERIFY(page.header("Content-Type").startsWith("text/html"));
        const QString html = QString::fromUtf8(page.body);
        QVERIFY(html.contains(QStringLiteral("Visita al museo.qvx2")));
        QVERIFY(html.contains(QStringLiteral("53,7 kB")));
        QVERIFY2(!html.contains(QStringLiteral("profe")), "a scene's page does not name who shared it");
        QVERIFY(html.contains(QStringLiteral(" de 20")));
        QVERIFY(html.contains(QStringLiteral("href=\"") + address + QStringLiteral("/download\"")));
        QVERIFY(html.contains(QStringLiteral("<svg")));

        const Reply file = request("GET", QUrl(address + QStringLiteral("/download")));
        QCOMPARE(file.status, 200);
        QCOMPARE(file.body, content);
        QCOMPARE(
            file.header("Content-Disposition"),
            QByteArray("attachment; filename=\"Visita al museo.qvx2\"; filename*=UTF-8''Visita%20al%20museo.qvx2"));

        // Scenes are reached by their links: the front page lists nothing to anyone who is not logged in.
        const QString front = QString::fromUtf8(request("GET", m_server.url(QStringLiteral("/"))).body);
        QVERIFY(!front.contains(QStringLiteral("Visita al museo.qvx2")));
        QVERIFY(!front.contains(QUrl(address).path()));

        const QString id = QUrl(address).path().mid(3);
        for (const QString& bad :
             {QStringLiteral("/s/") + id.left(31), QStringLiteral("/s/") + id.toUpper(),
              QStringLiteral("/s/..%2Fusers"), QStringLiteral("/s/..%2F..%2Fusers/download"),
              QStringLiteral("/scenes/") + id + QStringLiteral(".scene"), QStringLiteral("/users")}) {
            const Reply r = request("GET", m_server.url(bad));
            QVERIFY2(r.status == 404, qPrintable(bad));
            QVERIFY(!r.body.contains("profe\t"));
        }
        QCOMPARE(request("GET", m_server.url(QStringLiteral("/?q=es/user/password"))).status, 200);
        QCOMPARE(request("GET", m_server.url(QStringLiteral("/ws/form.php"))).status, 405);
    }

    // Garbage, declared-huge, oversized and truncated requests: each is refused or dropped, and the
    // server goes on answering.
    void survivesBadRequests()
    {
        const quint16 port = m_server.port();
        raw(port, QByteArray(5000, '\0'));
        raw(port, "GARBAGE / HTTP/9.9\r\n\r\n");
        raw(port, "POST /ws/form.php HTTP/1.1\r\nContent-Length: 99999999999999\r\n\r\n" + QByteArray(300000, 'x'));
        raw(port, "POST /ws/form.php HTTP/1.1\r\nContent-Length: 500000\r\n\r\n" + QByteArray(400000, 'x'));
        raw(port,
            "POST /ws/form.php HTTP/1.1\r\nContent-Length: 5000\r\nContent-Type: multipart/form-data; "
            "boundary=B0undary\r\n\r\n--B0undary\r\nContent-Disp",
            1000, true);
        raw(port, "POST /ws/login.php HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nna", 1000, true);
        raw(port, "GET /" + QByteArray(100000, 'a') + " HTTP/1.1\r\n\r\n");
        raw(port, "GET / HTTP/1.1\r\n" + QByteArray(200000, 'h') + "\r\n\r\n");
        // Multipart bodies that break off or lie.
        for (const QByteArray& body :
             {QByteArray("--B0undary\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n"),
              QByteArray("--B0undary--\r\n"), QByteArray("--B0undary"), QByteArray("nothing like it"), QByteArray()}) {
            const Reply r = request("POST", m_server.url(QStringLiteral("/ws/form.php")), body,
                                    "multipart/form-data; boundary=B0undary");
            QVERIFY2(r.status == 400 || r.status == 403, r.body.constData());
            QCOMPARE(status(r.body), QStringLiteral("FAIL"));
        }
        QCOMPARE(request("POST", m_server.url(QStringLiteral("/ws/form.php")), "x", "text/plain").status, 400);
        // Many connections at once, held open.
        QList<QTcpSocket*> held;
        for (int i = 0; i < 40; ++i) {
            held << new QTcpSocket;
            held.last()->connectToHost(QHostAddress::LocalHost, port);
            held.last()->waitForConnected(2000);
        }
        qDeleteAll(held);
        QTest::qWait(200);

        QVERIFY(m_server.isRunning());
        QCOMPARE(request("POST", m_server.url(QStringLiteral("/ws/version.php"))).body, QByteArray("7"));
        QCOMPARE(status(upload(m_token, "after.qvx2", testutil::viewerArchiveOfSize(3000)).body), QStringLiteral("OK"));
    }

    // The scene page in a real browser: the QR code in the picture holds the download link.
    void scenePageInABrowser()
    {
        const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        QVERIFY2(!chromium.isEmpty() && !zbar.isEmpty(), "scripts/install-deps installs chromium and zbar-tools");
        const QString address = element(upload(m_token, "Aula 3B.qvx2", testutil::viewerArchiveOfSize(4000)).body,
                                        QStringLiteral("message"));
        QTemporaryDir dir;
        const QString shot = dir.filePath(QStringLiteral("page.png"));
        QProcess browser;
        browser.start(chromium,
                      {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                       QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
                       QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                       QStringLiteral("--disable-sync"),
                       QStringLiteral("--user-data-dir=") + dir.filePath(QStringLiteral("profile")),
                       QStringLiteral("--window-size=1000,700"), QStringLiteral("--screenshot=") + shot, address});
        QVERIFY(browser.waitForFinished(120000));
        QVERIFY2(QFile::exists(shot), browser.readAllStandardError().constData());
        if (!qEnvironmentVariableIsEmpty("QUORVANE_KEEP_SCREENSHOTS"))
            QFile::copy(shot, qEnvironmentVariable("QUORVANE_KEEP_SCREENSHOTS") + QStringLiteral("/scene-page.png"));

        QProcess reader;
        reader.start(zbar, {QStringLiteral("--quiet"), QStringLiteral("--raw"), shot});
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(), address + QStringLiteral("/download"));
    }
};

QTEST_MAIN(TestShareServer)
#include "tst_share_server.moc"
