// The web account client against the project's own share server and against raw loopback listeners
// that record the bytes: login, the XML replies, the upload body, time limits, cancel, the version
// check, and where the service's address comes from.
#include "ArchiveBytes.h"
#include "QuorvaneDotCom.h"

#include "HttpPost.h"
#include "OnlineConfig.h"
#include "PlatformPaths.h"
#include "RawListener.h"
#include "ServiceAnswer.h"
#include "SharedSceneId.h"
#include "ShareServerProcess.h"
#include "TestFiles.h"
#include "UploadProgress.h"
#include "VersionCheck.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace testutil;

namespace {

// Points the client at `url` through the environment variable. init() clears it before each test,
// and the client reads it anew at each call: servicePages and
// serviceAddressFromSettingOrEnvironment unset or change it partway through a test and see the
// change at once.
void useService(const QUrl& url)
{
    qputenv(quorvane::kServiceUrlEnv, url.toString().toUtf8());
}

// Makes a blocking GET with a manager of its own and returns the body; `status`, when given,
// receives the HTTP status code. The wait is capped at 30 seconds and the code carries on either
// way, so a reply that has not finished yields whatever had arrived by then, and the status reads
// as 0 when no status attribute is set.
QByteArray httpGet(const QUrl& url, int* status = nullptr)
{
    QNetworkAccessManager nam;
    QNetworkRequest request(url);
    // The server's pages follow the browser's language; these checks read the Spanish ones.
    request.setRawHeader("Accept-Language", "es");
    QNetworkReply* reply = nam.get(request);
    QSignalSpy done(reply, &QNetworkReply::finished);
    done.wait(30000);
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

// Records what the client reports during an upload. cancelRequested() turns true only after
// started() has run with cancelOnStart set, so a cancelling run asks to stop just as the body
// begins to go out.
class ScriptedProgress : public quorvane::UploadProgress
{
public:
    bool cancelOnStart = false;
    bool isStarted = false;
    bool isFinished = false;
    // The size given to started(); uploadRoundTrip compares it with lastSent to see that progress
    // reached the whole body.
    qint64 total = 0;
    qint64 lastSent = 0;

    void started(const QString&, qint64 totalBytes) override
    {
        isStarted = true;
        total = totalBytes;
    }
    void progressed(qint64 sent, qint64) override { lastSent = sent; }
    bool cancelRequested() const override { return cancelOnStart && isStarted; }
    void finished() override { isFinished = true; }
};

} // namespace

// One share server process serves every test that needs a real service, and raw listeners serve
// the rest. The user name and password hold "&", "=", spaces and "ñ", the characters that matter
// to form and UTF-8 encoding.
class TestDotCom : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ShareServerProcess m_server;
    const QString m_user = QStringLiteral("ana&b=c");
    const QByteArray m_password = "p=q&r ñ s";

private slots:
    // The user is added before the server starts, so the first login against it can succeed.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_server.addUser(m_user, m_password));
        QVERIFY(m_server.start());
    }

    // Both places the service address can come from are cleared: the environment variable and the
    // machine setting. Each test therefore starts unconfigured and points the client where it
    // wants.
    void init()
    {
        qunsetenv(quorvane::kServiceUrlEnv);
        quorvane::machineSettings()->remove(QLatin1String(quorvane::kServiceUrlKey));
    }

    // Magic statics make every thread wait for the one that builds it.
    void firstUseFromSeveralThreadsAtOnce()
    {
        // The three pool tasks block on the semaphore until release(3), and then this thread calls
        // instance() too, so the four first uses overlap. This is the first test declared, and
        // neither initTestCase() nor init() calls instance(), so it is also the first
        // construction.
        QSemaphore go;
        // Slots 0 to 2 belong to the pool tasks and slot 3 to this thread; waitForDone() comes
        // before the comparisons so that every slot has been written.
        QList<QuorvaneDotCom*> seen(4, nullptr);
        for (int i = 0; i < 3; ++i)
            QThreadPool::globalInstance()->start([&, i] {
                go.acquire();
                seen[i] = &QuorvaneDotCom::instance();
            });
        go.release(3);
        seen[3] = &QuorvaneDotCom::instance();
        QThreadPool::globalInstance()->waitForDone();
        for (QuorvaneDotCom* p : seen)
            QCOMPARE(p, seen[3]);
    }

    void loginAgainstTheShareServer()
    {
        useService(m_server.url());
        QuorvaneDotCom& dotcom = QuorvaneDotCom::instance();
        int code = 0;
        QVERIFY(dotcom.login(m_user, QString::fromUtf8(m_password), &code));
        QCOMPARE(dotcom.user(), m_user);
        // The real server's token is 64 characters long; realServerEndsAnUnknownSession forges one
        // of the same length.
        QCOMPARE(dotcom.token().size(), 64);
        // Kept in the private settings file at once, so a crash does not lose it.
        QCOMPARE(quorvane::machineSettings()->value("dotcom/token").toByteArray(), dotcom.token());
        QCOMPARE(quorvane::machineSettings()->value("dotcom/user").toString(), m_user);

        // A failed login also drops the token from the login before it, and the code names the
        // reason.
        QVERIFY(!dotcom.login(m_user, QStringLiteral("wrong"), &code));
        QCOMPARE(code, int(QuorvaneDotCom::WrongCredentials));
        QVERIFY(dotcom.token().isEmpty());
    }

    // The links the dialogs open lead to pages the server has.
    void servicePages()
    {
        useService(m_server.url());
        int status = 0;
        QVERIFY(QString::fromUtf8(httpGet(QuorvaneDotCom::instance().passwordRecoveryUrl(), &status))
                    .contains(QStringLiteral("Recuperar contraseña")));
        QCOMPARE(status, 200);
        QVERIFY(httpGet(QuorvaneDotCom::instance().downloadPageUrl(), &status).contains("Nueva versi"));
        QCOMPARE(status, 200);
        // With the environment variable unset and the setting removed in init(), no address is
        // left, so the download link is empty instead of pointing anywhere.
        qunsetenv(quorvane::kServiceUrlEnv);
        QVERIFY(QuorvaneDotCom::instance().downloadPageUrl().isEmpty());
    }

    // Only a status attribute that reads as ok in any letter case, in a complete document, yields
    // a token. FAIL in any case gives code 3. Anything else gives 4: another status, no status, an
    // empty reply, HTML, or an OK reply cut short before the document ends.
    void loginReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("OK") << QByteArray("<r status=\"OK\"><id>tok1</id></r>") << true << 0 << QByteArray("tok1");
        QTest::newRow("ok in lower case")
            << QByteArray("<r status=\"ok\"><id>tok2</id></r>") << true << 0 << QByteArray("tok2");
        QTest::newRow("white space around")
            << QByteArray("\n  <?xml version=\"1.0\"?><r status=\"Ok\"><x/><id>t3</id></r>\r\n") << true << 0
            << QByteArray("t3");
        QTest::newRow("FAIL") << QByteArray("<r status=\"FAIL\"><id/></r>") << false << 3 << QByteArray();
        QTest::newRow("fail in lower case") << QByteArray("<r status=\"fail\"/>") << false << 3 << QByteArray();
        QTest::newRow("other status") << QByteArray("<r status=\"BUSY\"><id>x</id></r>") << false << 4 << QByteArray();
        QTest::newRow("no status") << QByteArray("<r><id>x</id></r>") << false << 4 << QByteArray();
        QTest::newRow("empty reply") << QByteArray() << false << 4 << QByteArray();
        QTest::newRow("not XML") << QByteArray("<html><body>Error 500") << false << 4 << QByteArray();
        QTest::newRow("OK cut short") << QByteArray("<r status=\"OK\"><id>tok") << false << 4 << QByteArray();
    }

    // Each row answers the login with one canned reply from a raw listener. Failed rows also
    // expect an empty token, so a failure never leaves a token behind.
    void loginReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(int, code);
        QFETCH(QByteArray, token);
        RawListener listener;
        listener.replyWith(reply);
        useService(listener.url());
        QuorvaneDotCom& dotcom = QuorvaneDotCom::instance();
        int got = 0;
        QCOMPARE(dotcom.login(QStringLiteral("luis"), QStringLiteral("x"), &got), ok);
        if (!ok)
            QCOMPARE(got, code);
        else
            QCOMPARE(dotcom.user(), QStringLiteral("luis"));
        QCOMPARE(dotcom.token(), token);
    }

    // The listener records the exact bytes of the request, so both the path and the form body are
    // checked as sent.
    void loginRequestBytes()
    {
        RawListener listener;
        listener.replyWith("<r status=\"OK\"><id>t</id></r>");
        useService(listener.url());
        int code = 0;
        QVERIFY(QuorvaneDotCom::instance().login(QStringLiteral("a&b=c"), QStringLiteral("p=q&r ñ"), &code));
        QCOMPARE(listener.requests().size(), 1);
        const QByteArray request = listener.requests().first();
        QVERIFY(request.startsWith("POST /ws/login.php HTTP/1.1\r\n"));
        // As typed: "&" and "=" are not encoded, the text goes as UTF-8.
        QCOMPARE(RawListener::body(request), QByteArray("name=a&b=c&pass=p=q&r \xc3\xb1"));
        // 24 = "name=a&b=c" (10) + "&pass=" (6) + "p=q&r " (6) + "ñ" as two UTF-8 bytes (2).
        QCOMPARE(RawListener::header(request, "Content-Length"), QByteArray("24"));
    }

    // A service that takes the connection and never answers: the login gives up with code 4, and
    // a version check running meanwhile on the global thread pool gives up too.
    void noReplyEndsWithinTheTimeLimit()
    {
        // The listener accepts the connection and never writes, so only the client's time limit
        // can end each request.
        RawListener silent;
        silent.neverReply();
        useService(silent.url());
        VersionCheck check;
        QSignalSpy finished(&check, &VersionCheck::finished);
        check.start();
        int code = 0;
        // The login blocks until its own time limit. The check started just before may finish
        // during that wait, so its signal may already be recorded when the spy is read.
        QVERIFY(!QuorvaneDotCom::instance().login(QStringLiteral("ana"), QStringLiteral("x"), &code));
        QCOMPARE(code, int(QuorvaneDotCom::NoReply));
        QVERIFY(finished.count() == 1 || finished.wait(30000));
        QCOMPARE(finished.first().first().toInt(), -1);
        // One request from the worker's version check and one from the login, both made to the
        // same silent service.
        QCOMPARE(silent.requests().size(), 2);
    }

    // A window closed while its check still waits does not hold up the program's end: the worker
    // gives up instead of running into the time limit.
    void abandonedVersionCheckLetsTheProgramEnd()
    {
        RawListener silent;
        silent.neverReply();
        useService(silent.url());
        auto* check = new VersionCheck;
        check->start();
        // Waiting for the worker's request to reach the listener makes sure it is truly waiting
        // when the check is deleted.
        QVERIFY(silent.waitForRequests(1));
        delete check;
        // Half the request time limit is too short for a worker that sits out its whole timeout,
        // so passing here shows the deletion made it give up.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(QuorvaneDotCom::kRequestTimeoutMs / 2));
    }

    // An empty reply gives release -1 with code 4. A reply that is not a whole number, such as
    // "abc" or "4.1", gives release 0 with code 0, not an error. A release of 4 or 12 is reported
    // as newer; 3, 0 and -1 are not.
    void versionCheck_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("release");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("newer");
        QTest::newRow("4") << QByteArray("4") << 4 << 0 << true;
        QTest::newRow("3") << QByteArray("3") << 3 << 0 << false;
        QTest::newRow("12 with a line end") << QByteArray("12\n") << 12 << 0 << true;
        QTest::newRow("empty") << QByteArray() << -1 << 4 << false;
        QTest::newRow("abc") << QByteArray("abc") << 0 << 0 << false;
        QTest::newRow("4.1") << QByteArray("4.1") << 0 << 0 << false;
    }

    void versionCheck()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, release);
        QFETCH(int, code);
        QFETCH(bool, newer);
        RawListener listener;
        listener.replyWith(reply);
        useService(listener.url());

        int got = 0;
        QCOMPARE(QuorvaneDotCom::instance().versionCheck(&got), release);
        QCOMPARE(got, code);
        QCOMPARE(listener.requests().size(), 1);
        QVERIFY(listener.requests().first().startsWith("POST /ws/version.php HTTP/1.1\r\n"));
        // The version request is a POST with an empty body.
        QCOMPARE(RawListener::body(listener.requests().first()), QByteArray());

        // The start-up check: on a worker, the signal comes back on this thread.
        VersionCheck check;
        // Counts NuevaVersionDisponible emissions: one for a newer release, none otherwise, while
        // finished carries the release number either way.
        QSignalSpy newerSpy(&check, &VersionCheck::NuevaVersionDisponible);
        QSignalSpy finished(&check, &VersionCheck::finished);
        check.start();
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toInt(), release);
        QCOMPARE(newerSpy.count(), newer ? 1 : 0);
    }

    void versionCheckWithoutAService()
    {
        quint16 port = 0;
        {
            // The server is destroyed at the end of the block, so the port it was given is left
            // closed and a connection to it is refused.
            QTcpServer closed; // its port, once closed, refuses
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            port = closed.serverPort();
        }
        int code = 0;
        useService(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        QCOMPARE(QuorvaneDotCom::instance().versionCheck(&code), -1);
        // A refused connection is reported as RequestError, which is kept apart from the
        // NotConfigured case checked next.
        QCOMPARE(code, int(QuorvaneDotCom::RequestError));
        qunsetenv(quorvane::kServiceUrlEnv);
        QCOMPARE(QuorvaneDotCom::instance().versionCheck(&code), -1);
        QCOMPARE(code, int(QuorvaneDotCom::NotConfigured));
    }

    void uploadRoundTrip()
    {
        useService(m_server.url());
        QuorvaneDotCom& dotcom = QuorvaneDotCom::instance();
        int code = 0;
        QVERIFY(dotcom.login(m_user, QString::fromUtf8(m_password), &code));
        // A scene of several megabytes, so the upload goes out as a long body whose progress can
        // be followed to its end.
        const QByteArray scene = testutil::viewerArchiveOfSize(3 * 1024 * 1024 + 17);
        const QString path = m_dir.filePath(QStringLiteral("Clase de ciencias ñ.qvx2"));
        QVERIFY(writeFile(path, scene));

        ScriptedProgress progress;
        QString message;
        QVERIFY2(dotcom.upload(path, &message, &progress), qPrintable(message));
        QVERIFY(progress.isStarted && progress.isFinished);
        // The last progress report equals the total announced in started(), so the whole body was
        // counted.
        QCOMPARE(progress.lastSent, progress.total);
        // On success the message is the scene's page address on the server, under /s/.
        QVERIFY2(message.startsWith(m_server.url(QStringLiteral("/s/")).toString()), qPrintable(message));
        QVERIFY(QuorvaneDotCom::instance().hasSession());

        int status = 0;
        const QString page = QString::fromUtf8(httpGet(QUrl(message), &status));
        QCOMPARE(status, 200);
        QVERIFY(page.contains(QStringLiteral("Clase de ciencias ñ.qvx2")));
        // The same address with "/download" returns the uploaded bytes unchanged.
        QCOMPARE(httpGet(QUrl(message + QStringLiteral("/download")), &status), scene);
        QCOMPARE(status, 200);
    }

    void uploadRequestBytes()
    {
        RawListener listener;
        // The token arrives with an XML entity; the client decodes it to "T0k&=9" and places it in
        // the multipart part as it is.
        listener.replyWith("<r status=\"OK\"><id>T0k&amp;=9</id></r>");
        useService(listener.url());
        int code = 0;
        QVERIFY(QuorvaneDotCom::instance().login(QStringLiteral("u"), QStringLiteral("p"), &code));
        // Drops the login's recorded request, so only the upload is counted below.
        listener.clear();
        listener.replyWith("<response status=\"ok\"><message>http://127.0.0.1/s/1</message></response>");

        // The explicit length 27 keeps the leading NUL: 2 control bytes, CRLF (2),
        // "--PineTreeGlow" (14), CRLF (2), "binary" (6) and 0xff (1).
        const QByteArray content("\x00\x01\r\n--PineTreeGlow\r\nbinary\xff", 27);
        const QString path = m_dir.filePath(QStringLiteral("escena 1.qvx2"));
        QVERIFY(writeFile(path, content));
        QString message;
        // A null progress object is accepted.
        QVERIFY(QuorvaneDotCom::instance().upload(path, &message, nullptr));
        QCOMPARE(message, QStringLiteral("http://127.0.0.1/s/1"));

        QCOMPARE(listener.requests().size(), 1);
        const QByteArray request = listener.requests().first();
        // Three parts in this order: action, id and the file under the field name qqfile, each
        // opened by the boundary line and ended by the closing boundary with "--".
        const QByteArray expected = QByteArray("--PineTreeGlow\r\n"
                                               "Content-Disposition: form-data; name=\"action\"\r\n\r\n"
                                               "form.php\r\n"
                                               "--PineTreeGlow\r\n"
                                               "Content-Disposition: form-data; name=\"id\"\r\n\r\n"
                                               "T0k&=9\r\n"
                                               "--PineTreeGlow\r\n"
                                               "Content-Disposition: form-data; name=\"qqfile\"; "
                                               "filename=\"escena 1.qvx2\"\r\n"
                                               "Content-Type: application/octet-stream\r\n\r\n") +
                                    content + QByteArray("\r\n--PineTreeGlow--\r\n");
        QVERIFY(request.startsWith("POST /ws/form.php HTTP/1.1\r\n"));
        QCOMPARE(RawListener::body(request), expected);
        QCOMPARE(RawListener::header(request, "Content-Type"),
                 QByteArray("multipart/form-data; boundary=PineTreeGlow"));
        // Content-Length matches the whole multipart body byte for byte, so the length is worked
        // out before anything is sent.
        QCOMPARE(RawListener::header(request, "Content-Length"), QByteArray::number(expected.size()));
    }

    void uploadFailures()
    {
        RawListener listener;
        useService(listener.url());
        QuorvaneDotCom& dotcom = QuorvaneDotCom::instance();
        // Preset so the check below shows that a failed upload clears the message.
        QString message = QStringLiteral("stale");

        // A file that cannot be read sends nothing.
        QVERIFY(!dotcom.upload(m_dir.filePath(QStringLiteral("missing.qvx2")), &message, nullptr));
        QVERIFY(message.isEmpty());
        // Not even a connection is opened when the file cannot be read.
        QCOMPARE(listener.connections(), 0);

        const QString path = m_dir.filePath(QStringLiteral("f.qvx2"));
        QVERIFY(writeFile(path, testutil::viewerArchiveOfSize(3000)));
        // The service's refusal comes back as the message.
        listener.replyWith("<response status=\"FAIL\"><message>Demasiado grande</message></response>");
        QVERIFY(!dotcom.upload(path, &message, nullptr));
        QCOMPARE(message, QStringLiteral("Demasiado grande"));

        int code = 0;
        // No service: nothing is sent.
        qunsetenv(quorvane::kServiceUrlEnv);
        // Neither the environment variable nor the setting (removed in init()) is left, so every
        // call below fails before any network use.
        QVERIFY(!dotcom.isConfigured());
        QVERIFY(!dotcom.upload(path, &message, nullptr));
        QVERIFY(!dotcom.login(QStringLiteral("x"), QStringLiteral("y"), &code));
        QCOMPARE(code, int(QuorvaneDotCom::NotConfigured));
    }

    void uploadCanBeCancelled()
    {
        RawListener silent;
        // A silent listener means only the cancel can end this upload within the test.
        silent.neverReply();
        useService(silent.url());
        const QString path = m_dir.filePath(QStringLiteral("c.qvx2"));
        QVERIFY(writeFile(path, testutil::viewerArchiveOfSize(200000)));
        ScriptedProgress progress;
        progress.cancelOnStart = true;
        QString message;
        QVERIFY(!QuorvaneDotCom::instance().upload(path, &message, &progress));
        // A cancel leaves no message, and finished() is still reported to the progress object.
        QVERIFY(message.isEmpty());
        QVERIFY(progress.isFinished);
    }

    // The service's reason arrives whatever the HTTP status, also when it answers by the headers and
    // closes while the body is still going out.
    void reasonWhateverTheStatus_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<QByteArray>("body");
        // When set, the listener answers as soon as the request headers arrive and closes while
        // the body is still being sent.
        QTest::addColumn<bool>("early");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("told"); // what the user is told
        QTest::addColumn<int>("retryAfter");
        using O = quorvane::ServiceAnswer::Outcome;
        const QByteArray xml = "Content-Type: text/xml; charset=utf-8\r\n";
        const QByteArray tooLarge = "<response status=\"FAIL\"><message>La escena ocupa 4,00 MB; este servidor admite "
                                    "escenas de hasta 1,00 MB.</message></response>";
        const QString tooLargeText =
            QStringLiteral("La escena ocupa 4,00 MB; este servidor admite escenas de hasta 1,00 MB.");
        QTest::newRow("413 by the headers")
            << QByteArray("413 Payload Too Large") << xml << tooLarge << true << int(O::Refused) << tooLargeText << -1;
        QTest::newRow("413 after the body")
            << QByteArray("413 Payload Too Large") << xml << tooLarge << false << int(O::Refused) << tooLargeText << -1;
        QTest::newRow("503 with a message")
            << QByteArray("503 Service Unavailable") << xml + "Retry-After: 7\r\n"
            << QByteArray("<response status=\"FAIL\"><message>Ocupado</message></response>") << true << int(O::Busy)
            << QStringLiteral("El servidor está ocupado: vuelva a intentarlo dentro de 7 segundos.") << 7;
        // A plain-text body gives no reason of its own; the 503 status and Retry-After alone make
        // it Busy with a wait of 5.
        QTest::newRow("503 in plain text")
            << QByteArray("503 Service Unavailable") << QByteArray("Content-Type: text/plain\r\nRetry-After: 5\r\n")
            << QByteArray("The server is busy. Try again in a few seconds.\n") << true << int(O::Busy)
            << QStringLiteral("El servidor está ocupado: vuelva a intentarlo dentro de 5 segundos.") << 5;
        // Without a Retry-After header the wait is -1, and the text speaks of a few seconds
        // instead of a number.
        QTest::newRow("503 without a wait")
            << QByteArray("503 Service Unavailable") << QByteArray() << QByteArray() << false << int(O::Busy)
            << QStringLiteral("El servidor está ocupado: vuelva a intentarlo dentro de unos segundos.") << -1;
        QTest::newRow("500 without a reason")
            << QByteArray("500 Internal Server Error") << QByteArray("Content-Type: text/html\r\n")
            << QByteArray("<html><body>Error") << false << int(O::Refused)
            << QStringLiteral("El servidor respondió con el código HTTP 500 sin dar un motivo.") << -1;
        // A 200 whose body is not the service's XML counts as no answer, not as acceptance.
        QTest::newRow("200 not the service's XML")
            << QByteArray("200 OK") << QByteArray() << QByteArray("hola") << false << int(O::NoAnswer)
            << QStringLiteral("No se obtuvo respuesta del servidor.") << -1;
    }

    void reasonWhateverTheStatus()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, headers);
        QFETCH(QByteArray, body);
        QFETCH(bool, early);
        QFETCH(int, outcome);
        QFETCH(QString, told);
        QFETCH(int, retryAfter);
        RawListener listener;
        listener.replyWith("<r status=\"OK\"><id>tok</id></r>");
        useService(listener.url());
        int code = 0;
        // A login first gives the client a session, which the last check shows survives each of
        // these refusals.
        QVERIFY(QuorvaneDotCom::instance().login(QStringLiteral("u"), QStringLiteral("p"), &code));
        listener.clear();
        // The listener is now set to answer with the row's status line, headers and body, early or
        // after the full body.
        listener.replyWith(status, headers, body, early);

        // Large enough that an early answer comes while most of it is still to be sent.
        const QString path = m_dir.filePath(QStringLiteral("grande.qvx2"));
        QVERIFY(writeFile(path, testutil::viewerArchiveOfSize(4 * 1024 * 1024)));
        ScriptedProgress progress;
        const quorvane::ServiceAnswer answer =
            QuorvaneDotCom::instance().upload(path, QStringLiteral("grande.qvx2"), &progress);
        QCOMPARE(int(answer.outcome), outcome);
        QCOMPARE(quorvane::describeServiceFailure(answer), told);
        QCOMPARE(answer.retryAfterSeconds, retryAfter);
        QVERIFY(progress.isFinished);
        // Sent once: a refusal is not answered by sending it all again.
        QCOMPARE(listener.requests().size(), 1);
        QVERIFY(QuorvaneDotCom::instance().hasSession());
    }

    // The value is either seconds or an HTTP date. Negative numbers, words and impossible dates
    // give -1, a past date gives 0, and any longer wait is capped at 24 * 3600 = 86400 seconds.
    void retryAfterForms()
    {
        QCOMPARE(quorvane::retryAfterSeconds("5"), 5);
        QCOMPARE(quorvane::retryAfterSeconds(" 120 "), 120);
        QCOMPARE(quorvane::retryAfterSeconds("-3"), -1);
        QCOMPARE(quorvane::retryAfterSeconds("pronto"), -1);
        QCOMPARE(quorvane::retryAfterSeconds("Sun, 06 Nov 1994 08:49:37 GMT"), 0); // already past
        QCOMPARE(quorvane::retryAfterSeconds("Fri, 32 Dec 2100 23:59:59 GMT"), -1);
        QCOMPARE(quorvane::retryAfterSeconds("Fri, 31 Dec 2100 23:59:59 GMT"), 24 * 3600); // far off: a day at most
        QCOMPARE(quorvane::retryAfterSeconds("99999999"), 24 * 3600);
    }

    // A login is the service's answer at one address: another address does not get its token, and the
    // service saying the session is gone logs the user out.
    void loginBelongsToItsService()
    {
        RawListener first, second;
        first.replyWith("<r status=\"OK\"><id>secreto1</id></r>");
        useService(first.url());
        QuorvaneDotCom& dotcom = QuorvaneDotCom::instance();
        int code = 0;
        QVERIFY(dotcom.login(QStringLiteral("ana"), QStringLiteral("p"), &code));
        QVERIFY(dotcom.hasSession());

        // Pointing at another address hides the first service's session and token but keeps the
        // user name.
        useService(second.url());
        QVERIFY(!dotcom.hasSession());
        QVERIFY(dotcom.token().isEmpty());
        QCOMPARE(dotcom.user(), QStringLiteral("ana"));
        const QString path = m_dir.filePath(QStringLiteral("s.qvx2"));
        QVERIFY(writeFile(path, testutil::viewerArchiveOfSize(2000)));
        second.replyWith("403 Forbidden", "Content-Type: text/xml\r\n",
                         "<response status=\"FAIL\"><message>La sesión no es válida o ha caducado: vuelva a "
                         "conectar.</message></response>");
        QCOMPARE(int(dotcom.upload(path, QStringLiteral("s.qvx2"), nullptr).outcome),
                 int(quorvane::ServiceAnswer::Outcome::Forbidden));
        // value(0) yields an empty array if nothing was sent, so this check holds whether or not
        // the upload reached the second service, as long as the first token never went there.
        QVERIFY(!second.requests().value(0).contains("secreto1"));

        // The same address written another way is the same service; the other address's refusal did not
        // end this login.
        useService(QUrl(first.url().toString() + QStringLiteral("/")));
        QVERIFY(dotcom.hasSession());
        QCOMPARE(dotcom.token(), QByteArray("secreto1"));

        first.replyWith("403 Forbidden", "Content-Type: text/xml\r\n",
                        "<response status=\"FAIL\"><message>La sesión no es válida o ha caducado: vuelva a "
                        "conectar.</message></response>");
        const quorvane::ServiceAnswer answer = dotcom.upload(path, QStringLiteral("s.qvx2"), nullptr);
        QCOMPARE(int(answer.outcome), int(quorvane::ServiceAnswer::Outcome::Forbidden));
        QCOMPARE(quorvane::describeServiceFailure(answer),
                 QStringLiteral("La sesión no es válida o ha caducado: vuelva a conectar."));
        // A Forbidden answer from the service the login belongs to ends the session and clears the
        // stored token.
        QVERIFY(!dotcom.hasSession());
        QVERIFY(quorvane::machineSettings()->value("dotcom/token").toByteArray().isEmpty());
    }

    // The real server does not know the stored token (changed by hand) and says so: logged out.
    void realServerEndsAnUnknownSession()
    {
        useService(m_server.url());
        QuorvaneDotCom& dotcom = QuorvaneDotCom::instance();
        int code = 0;
        QVERIFY(dotcom.login(m_user, QString::fromUtf8(m_password), &code));
        // Overwrites the stored token directly in the settings. hasSession() still reports a
        // session, so the token is not checked locally; only the server's answer ends it.
        quorvane::machineSettings()->setValue("dotcom/token", QByteArray(64, 'f'));
        QVERIFY(dotcom.hasSession());
        const QString path = m_dir.filePath(QStringLiteral("r.qvx2"));
        QVERIFY(writeFile(path, testutil::viewerArchiveOfSize(3000)));
        const quorvane::ServiceAnswer answer = dotcom.upload(path, QStringLiteral("r.qvx2"), nullptr);
        QCOMPARE(answer.httpStatus, 403);
        QVERIFY2(answer.message.contains(QStringLiteral("sesión")), qPrintable(answer.message));
        QVERIFY(!dotcom.hasSession());
    }

    // Non-ASCII names go as raw UTF-8. A quote, a backslash, a CR or an LF each become "_", so
    // "a\"b\\c\r\n" becomes "a_b_c__". Slashes become "_" too, while dots are kept, as in
    // "../../etc/x.qvx2" becoming ".._.._etc_x.qvx2".
    void sharedNameInTheHeader_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("plain") << QStringLiteral("Sistema solar.qvx2") << QByteArray("Sistema solar.qvx2");
        QTest::newRow("not ASCII") << QStringLiteral("Año ñandú 日本.qvx2")
                                   << QString::fromUtf8("Año ñandú 日本.qvx2").toUtf8();
        QTest::newRow("quote, backslash, line ends")
            << QStringLiteral("a\"b\\c\r\nContent-Type: x.qvx2") << QByteArray("a_b_c__Content-Type: x.qvx2");
        QTest::newRow("folders") << QStringLiteral("../../etc/x.qvx2") << QByteArray(".._.._etc_x.qvx2");
    }

    void sharedNameInTheHeader()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, sent);
        RawListener listener;
        listener.replyWith("<r status=\"OK\"><id>t</id></r>");
        useService(listener.url());
        int code = 0;
        QVERIFY(QuorvaneDotCom::instance().login(QStringLiteral("u"), QStringLiteral("p"), &code));
        listener.clear();
        listener.replyWith("<response status=\"OK\"><message>http://127.0.0.1/s/1</message></response>");
        // The file on disk keeps its own safe name.
        const QString path = m_dir.filePath(QStringLiteral("shareMe_0000.qvx2"));
        QVERIFY(writeFile(path, "x"));
        // The name given to upload() is what the header carries, not the name of the file on disk.
        QVERIFY(QuorvaneDotCom::instance().upload(path, name, nullptr).accepted());
        const QByteArray body = RawListener::body(listener.requests().value(0));
        const QByteArray line = "Content-Disposition: form-data; name=\"qqfile\"; filename=\"" + sent + "\"\r\n" +
                                "Content-Type: application/octet-stream\r\n\r\nx\r\n";
        QVERIFY2(body.contains(line), body.constData());
    }

    void sharedNameOnTheServersPage()
    {
        useService(m_server.url());
        QuorvaneDotCom& dotcom = QuorvaneDotCom::instance();
        int code = 0;
        QVERIFY(dotcom.login(m_user, QString::fromUtf8(m_password), &code));
        const QString path = m_dir.filePath(QStringLiteral("shareMe_0001.qvx2"));
        QVERIFY(writeFile(path, testutil::viewerArchiveOfSize(5000)));
        const quorvane::ServiceAnswer answer = dotcom.upload(path, QStringLiteral("Sistema solar ñ.qvx2"), nullptr);
        QVERIFY2(answer.accepted(), qPrintable(answer.message));
        int status = 0;
        const QString page = QString::fromUtf8(httpGet(QUrl(answer.message), &status));
        QCOMPARE(status, 200);
        QVERIFY(page.contains(QStringLiteral("Sistema solar ñ.qvx2")));
        // The server's page shows the given name, and the name on disk never reaches it.
        QVERIFY(!page.contains(QStringLiteral("shareMe_")));
    }

    // A scene id is 32 hexadecimal digits, trimmed and folded to lower case. It is found bare or
    // as the path segment after /s/, followed by nothing, "/" or "/download", whatever path comes
    // before /s/. Thirty-one digits, a non-hexadecimal digit, another segment or an id in the
    // query give an empty string.
    void sceneIds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        const QString id = QStringLiteral("0123456789abcdef0123456789abcdef");
        QTest::newRow("bare") << id << id;
        QTest::newRow("bare, upper case, spaces") << QStringLiteral(" 0123456789ABCDEF0123456789abcdef\n") << id;
        QTest::newRow("page") << QStringLiteral("http://127.0.0.1:8080/s/") + id << id;
        QTest::newRow("download, prefix") << QStringLiteral("https://aula.local/q/s/") + id + "/download" << id;
        QTest::newRow("page with a slash") << QStringLiteral("http://h/s/") + id + "/" << id;
        QTest::newRow("31 digits") << id.left(31) << QString();
        QTest::newRow("not hexadecimal") << QStringLiteral("0123456789abcdef0123456789abcdeg") << QString();
        QTest::newRow("not a scene's page") << QStringLiteral("http://h/x/") + id << QString();
        QTest::newRow("id in the query") << QStringLiteral("http://h/?s=") + id << QString();
    }

    void sceneIds()
    {
        QFETCH(QString, text);
        QFETCH(QString, id);
        QCOMPARE(quorvane::sharedSceneId(text), id);
    }

    void deleteRequestBytes()
    {
        RawListener listener;
        // The decoded token is "T0k&=9 x", which holds characters that need encoding in a
        // URL-encoded form.
        listener.replyWith("<r status=\"OK\"><id>T0k&amp;=9 x</id></r>");
        useService(listener.url());
        QuorvaneDotCom& dotcom = QuorvaneDotCom::instance();
        int code = 0;
        QVERIFY(dotcom.login(QStringLiteral("u"), QStringLiteral("p"), &code));
        listener.clear();
        listener.replyWith("404 Not Found", "Content-Type: text/xml\r\n",
                           "<response status=\"FAIL\"><message>No existe esa escena.</message></response>");
        const quorvane::ServiceAnswer answer = dotcom.deleteScene(QStringLiteral("0123456789abcdef0123456789abcdef"));
        QCOMPARE(int(answer.outcome), int(quorvane::ServiceAnswer::Outcome::Refused));
        QCOMPARE(answer.message, QStringLiteral("No existe esa escena."));
        const QByteArray request = listener.requests().value(0);
        QVERIFY(request.startsWith("POST /ws/delete.php HTTP/1.1\r\n"));
        QCOMPARE(RawListener::header(request, "Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        // Here the token is percent-encoded: "&" as %26, "=" as %3D and the space as %20. The
        // login body in loginRequestBytes, by contrast, sends its text as typed.
        QCOMPARE(RawListener::body(request), QByteArray("id=T0k%26%3D9%20x&scene=0123456789abcdef0123456789abcdef"));
        // A refusal of what was asked is no end of the session.
        QVERIFY(dotcom.hasSession());
    }

    void serviceAddressFromSettingOrEnvironment()
    {
        RawListener fromSetting, fromEnvironment;
        fromSetting.replyWith("7");
        fromEnvironment.replyWith("8");
        // The setting carries a trailing slash, which the request path below shows does not double
        // the separator.
        quorvane::machineSettings()->setValue(quorvane::kServiceUrlKey, fromSetting.url().toString() + "/");
        int code = 0;
        QCOMPARE(QuorvaneDotCom::instance().versionCheck(&code), 7);
        useService(fromEnvironment.url());
        // The environment variable takes precedence over the setting while it is set.
        QCOMPARE(QuorvaneDotCom::instance().versionCheck(&code), 8);
        // A path prefix is kept; anything but http and https is ignored.
        useService(QUrl(fromEnvironment.url().toString() + "/quorvane"));
        QCOMPARE(QuorvaneDotCom::instance().versionCheck(&code), 8);
        QVERIFY(fromEnvironment.requests().last().startsWith("POST /quorvane/ws/version.php "));
        // An address with any other scheme leaves the client unconfigured instead of falling back
        // on the setting, which still names fromSetting; that listener saw only the first request.
        qputenv(quorvane::kServiceUrlEnv, "ftp://127.0.0.1/");
        QVERIFY(!QuorvaneDotCom::instance().isConfigured());
        QCOMPARE(fromSetting.requests().size(), 1);
    }
};

QTEST_MAIN(TestDotCom)
#include "tst_dotcom.moc"
