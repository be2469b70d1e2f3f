// quorvane share: headless login, upload and delete against the share server, the server's reasons
// shown as they came, and its clear failures.
#include "ArchiveBytes.h"
#include "Limits.h"
#include "RawListener.h"
#include "ShareServerProcess.h"
#include "TestFiles.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace testutil;

// Runs the built tool as a child process, either against a share server started once for the whole
// test or against a RawListener that scripts the replies for one test.
class TestCliShare : public QObject
{
    Q_OBJECT

    ShareServerProcess m_server;
    QTemporaryDir m_dir;
    // Set in initTestCase to a 70000-byte viewer archive and to a password file, both inside
    // m_dir.
    QString m_scene, m_password;

    // Exit code, or -1 when the process did not exit normally; out and err are the tool's stdout
    // and stderr decoded as UTF-8.
    struct Run
    {
        int code;
        QString out, err;
    };

    // Runs "share" followed by args. An empty service removes QUORVANE_SERVICE_URL instead of
    // inheriting it, so the tool sees no service at all. The input is written to stdin and the
    // channel closed, so a password read from stdin gets this text and then end of input.
    Run share(const QStringList& args, const QString& service, const QByteArray& input = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QUORVANE_SERVICE_URL"));
        if (!service.isEmpty())
            env.insert(QStringLiteral("QUORVANE_SERVICE_URL"), service);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUORVANE_TOOL), QStringList{QStringLiteral("share")} + args);
        p.write(input);
        p.closeWriteChannel();
        // Events keep flowing meanwhile, for a listener of this test to answer.
        QElapsedTimer t;
        t.start();
        // The loop polls with qWait instead of blocking in waitForFinished, because a RawListener
        // lives in this thread and answers only while events are processed. Runs are capped at 60
        // s.
        while (p.state() != QProcess::NotRunning && t.elapsed() < 60000)
            QTest::qWait(20);
        // Gives a process still running after the 60 s poll one more second to finish.
        p.waitForFinished(1000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    // Both users are given the same password file.
    QStringList login(const QString& user = QStringLiteral("marta")) const
    {
        return {QStringLiteral("--user"), user, QStringLiteral("--password-file"), m_password};
    }

    // Blocking GET with its own access manager, waiting up to 30 s. The status is 0 when the reply
    // carries no HTTP status.
    static QByteArray get(const QUrl& url, int* status)
    {
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(url)));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        done.wait(30000);
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return reply->readAll();
    }

private slots:
    void initTestCase()
    {
        // Both accounts use "la clave", the same text the password file holds with a trailing
        // newline.
        QVERIFY(m_server.addUser(QStringLiteral("marta"), "la clave"));
        QVERIFY(m_server.addUser(QStringLiteral("pablo"), "la clave"));
        QVERIFY(m_server.start());
        m_scene = m_dir.filePath(QStringLiteral("feria.qvx2"));
        QVERIFY(writeFile(m_scene, testutil::viewerArchiveOfSize(70000)));
        m_password = m_dir.filePath(QStringLiteral("password"));
        QVERIFY(writeFile(m_password, "la clave\n"));
    }

    void sharesAndPrintsTheAddress()
    {
        const QString service = m_server.url().toString();
        // Two runs, one with the password from the file and one with it on stdin. Each must print
        // an address under the service's "/s/".
        for (const Run& r :
             {share({m_scene, QStringLiteral("--user"), QStringLiteral("marta"), QStringLiteral("--password-file"),
                     m_password},
                    service),
              share({m_scene, QStringLiteral("--user"), QStringLiteral("marta")}, service, "la clave\n")}) {
            QCOMPARE(r.code, 0);
            QVERIFY2(r.out.trimmed().startsWith(service + QStringLiteral("/s/")), qPrintable(r.out + r.err));
        }
    }

    // The file's own name reaches the page, or the one given.
    void sharesUnderItsName_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the file's") << QStringList() << QStringLiteral("feria.qvx2");
        QTest::newRow("given") << QStringList{"--name", "Sistema solar ñ.qvx2"}
                               << QStringLiteral("Sistema solar ñ.qvx2");
        // A given name without a suffix gets ".qvx2" appended.
        QTest::newRow("given without suffix") << QStringList{"--name", "Año 日本"} << QStringLiteral("Año 日本.qvx2");
    }

    void sharesUnderItsName()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, shown);
        const Run r = share(QStringList{m_scene} + login() + extra, m_server.url().toString());
        QCOMPARE(r.code, 0);
        int status = 0;
        // The printed link is fetched, and its page must show the name HTML-escaped.
        const QString page = QString::fromUtf8(get(QUrl(r.out.trimmed()), &status));
        QCOMPARE(status, 200);
        QVERIFY2(page.contains(shown.toHtmlEscaped()), qPrintable(page));
    }

    // Over the limit the programs keep to: one line naming both sizes, and nothing sent.
    void refusesTooLargeBeforeSending()
    {
        RawListener listener;
        const QString big = m_dir.filePath(QStringLiteral("grande.qvx2"));
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(quorvane::kMaxShareBytes + 1)); // sparse: no 50 MB written
        f.close();
        const Run r = share(QStringList{big} + login(), listener.url().toString());
        // The error must be a single line. The two sizes show the limit is 52428800 bytes, so one
        // byte over is refused.
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(r.err.contains(QStringLiteral("52428801 bytes")) && r.err.contains(QStringLiteral("52428800 bytes")),
                 qPrintable(r.err));
        // The listener saw no connection at all, so not even a login was sent.
        QCOMPARE(listener.connections(), 0);
        QVERIFY(r.out.isEmpty());
        QFile::remove(big);
    }

    // The server's own reason, whatever its HTTP status and even when it answers before the body is in.
    void showsTheServersReason_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("told");
        QTest::newRow("413") << QByteArray("413 Payload Too Large") << QByteArray("Content-Type: text/xml\r\n")
                             << QByteArray("<response status=\"FAIL\"><message>La escena ocupa 68,4 KB; este servidor "
                                           "admite escenas de hasta 10,0 KB.</message></response>")
                             << QStringLiteral("the sharing service refused the scene: La escena ocupa 68,4 KB; este "
                                               "servidor admite escenas de hasta 10,0 KB.");
        QTest::newRow("503") << QByteArray("503 Service Unavailable")
                             << QByteArray("Content-Type: text/plain\r\nRetry-After: 5\r\n")
                             << QByteArray("The server is busy.\n")
                             << QStringLiteral("is busy: try again in 5 seconds");
    }

    void showsTheServersReason()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, headers);
        QFETCH(QByteArray, body);
        QFETCH(QString, told);
        // Logged in by the listener too; then the upload gets the answer under test, by its headers.
        RawListener listener;
        // Two replies are queued, so the first is taken by the login request. The early reply then
        // answers the upload, and any later request, as soon as its headers arrive, closing while
        // the body may still be in flight.
        listener.replyWith("<r status=\"OK\"><id>t</id></r>");
        listener.thenReplyWith(status, headers, body, true);
        const Run r = share(QStringList{m_scene} + login(), listener.url().toString());
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(told), qPrintable(r.err));
        // Exactly the login and the upload reach the listener, so the tool does not retry after
        // the refusal.
        QCOMPARE(listener.requests().size(), 2);
    }

    void deletesOwnScenes()
    {
        const QString service = m_server.url().toString();
        const Run shared = share(QStringList{m_scene} + login(), service);
        QCOMPARE(shared.code, 0);
        const QString link = shared.out.trimmed();
        // The id is the link's last path section.
        const QString id = link.section(QLatin1Char('/'), -1);

        // Another user's scene stays; then its owner deletes it by its link; then it is gone.
        const Run other = share(QStringList{"--delete", link} + login(QStringLiteral("pablo")), service);
        // Pablo's attempt on Marta's scene exits 1 naming the id, and the page below still answers
        // 200.
        QCOMPARE(other.code, 1);
        QVERIFY2(other.err.contains(QStringLiteral("did not delete ") + id + QStringLiteral(": ")),
                 qPrintable(other.err));
        int status = 0;
        get(QUrl(link), &status);
        QCOMPARE(status, 200);

        const Run owner = share(QStringList{"--delete", link} + login(), service);
        QVERIFY2(owner.code == 0, qPrintable(owner.err));
        QVERIFY(!owner.out.trimmed().isEmpty());
        get(QUrl(link), &status);
        QCOMPARE(status, 404);

        // The id is given upper-cased, yet the message names it as the link spells it. The scene
        // is already deleted, so the command fails with 1.
        const Run again = share(QStringList{"--delete", id.toUpper()} + login(), service);
        QCOMPARE(again.code, 1);
        QVERIFY2(again.err.contains(QStringLiteral("did not delete ") + id + QStringLiteral(": ")),
                 qPrintable(again.err));

        // An address with an extra character is neither a link nor an id, so the command is
        // refused as a usage error with code 2, not 1.
        const Run bad = share(QStringList{"--delete", link + QStringLiteral("x")} + login(), service);
        QCOMPARE(bad.code, 2);
        QVERIFY(bad.err.contains(QStringLiteral("neither a shared scene's address")));
    }

    void failsClearly_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Code 2 marks usage errors that are caught before any file or network access; code 1
        // marks failures met while running.
        QTest::newRow("no arguments") << QStringList() << true << 2 << "Usage: quorvane share";
        QTest::newRow("no user") << QStringList{"x.qvx2"} << true << 2 << "Usage: quorvane share";
        QTest::newRow("a file and a deletion")
            << QStringList{"x.qvx2", "--delete", "x", "--user", "marta"} << true << 2 << "Usage: quorvane share";
        QTest::newRow("missing file") << QStringList{"/nonexistent/x.qvx2", "--user", "marta"} << true << 1
                                      << "cannot read /nonexistent/x.qvx2";
        // With no password file, the password comes from stdin, where every row feeds "otra", the
        // wrong one.
        QTest::newRow("wrong password") << QStringList{"SCENE", "--user", "marta"} << true << 1
                                        << "wrong user name or password";
        // configured false makes share remove the service variable.
        QTest::newRow("no service") << QStringList{"SCENE", "--user", "marta", "--password-file", "PASSWORD"} << false
                                    << 1 << "no sharing service is set up";
        // The password file is passed as the scene, and the server's own refusal text is expected.
        QTest::newRow("not a scene") << QStringList{"PASSWORD", "--user", "marta", "--password-file", "PASSWORD"}
                                     << true << 1 << "refused the scene: El fichero no es una escena";
    }

    void failsClearly()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, configured);
        QFETCH(int, code);
        QFETCH(QString, message);
        // Replaces the SCENE and PASSWORD placeholders in the rows with the paths set in
        // initTestCase.
        args.replaceInStrings(QStringLiteral("SCENE"), m_scene);
        args.replaceInStrings(QStringLiteral("PASSWORD"), m_password);
        const Run r = share(args, configured ? m_server.url().toString() : QString(), "otra\n");
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // stdout must stay empty in every configured row; the row without a service is not
        // checked.
        QVERIFY(r.out.isEmpty() || !configured);
    }
};

QTEST_MAIN(TestCliShare)
#include "tst_cli_share.moc"
