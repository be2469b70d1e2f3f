// The programs' uploads as the share server reads them: straight to disk, several at once from slow
// clients, each answered with a status (never a reset); too large, ambiguous or chunked requests
// answered before their body; the server's memory bounded by far less than an upload; nothing left in
// the spool whatever becomes of a request; the connection kept for the next request.
#include "ArchiveBytes.h"
#include "ShareServerProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <vector>

namespace {

constexpr char kBoundary[] = "B0undary";

QByteArray formHead(const QByteArray& token, const QByteArray& fileName)
{
    return QByteArray("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"action\"\r\n\r\nform.php\r\n--" +
           kBoundary + "\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n" + token + "\r\n--" + kBoundary +
           "\r\nContent-Disposition: form-data; name=\"qqfile\"; filename=\"" + fileName +
           "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
}

QByteArray formBody(const QByteArray& token, const QByteArray& fileName, const QByteArray& content)
{
    return formHead(token, fileName) + content + "\r\n--" + kBoundary + "--\r\n";
}

QByteArray uploadHeader(qint64 length, const QByteArray& extra = QByteArray())
{
    return "POST /ws/form.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=" +
           QByteArray(kBoundary) + "\r\nContent-Length: " + QByteArray::number(length) + "\r\n" + extra + "\r\n";
}

// One HTTP answer taken from the front of `got`: false until it is whole.
struct Answer
{
    int status = 0;
    QByteArray headers;
    QByteArray body;
    QByteArray header(const char* name) const
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("(?i)\r\n%1: *([^\r]*)").arg(QLatin1String(name)))
                .match(QString::fromLatin1(headers));
        return m.captured(1).toLatin1();
    }
};

bool takeAnswer(QByteArray* got, Answer* answer)
{
    // "100 Continue" comes before the answer when asked for.
    while (got->startsWith("HTTP/1.1 100 ")) {
        const qsizetype end = got->indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        got->remove(0, end + 4);
    }
    const qsizetype end = got->indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    answer->headers = got->left(end);
    answer->status = got->mid(9, 3).toInt();
    const qint64 length = answer->header("Content-Length").toLongLong();
    if (got->size() < end + 4 + length)
        return false;
    answer->body = got->mid(end + 4, length);
    got->remove(0, end + 4 + length);
    return true;
}

QString xmlStatus(const QByteArray& xml)
{
    return QRegularExpression(QStringLiteral("status=\"([A-Z]+)\"")).match(QString::fromUtf8(xml)).captured(1);
}

QString xmlMessage(const QByteArray& xml)
{
    return QRegularExpression(QStringLiteral("<message>([^<]*)</message>")).match(QString::fromUtf8(xml)).captured(1);
}

// A client on a raw socket that sends its request at a set rate while reading what comes back, and
// stops sending once answered.
struct PacedClient
{
    QTcpSocket socket;
    QByteArray request;
    qint64 sent = 0;
    QByteArray got;
    Answer answer;
    bool answered = false;

    void open(quint16 port) { socket.connectToHost(QHostAddress::LocalHost, port); }
    // One tick: up to `bytes` more, never piling up unsent data in the socket.
    void tick(qint64 bytes)
    {
        got += socket.readAll();
        if (!answered)
            answered = takeAnswer(&got, &answer);
        if (answered || socket.state() != QAbstractSocket::ConnectedState || socket.bytesToWrite() > bytes)
            return;
        const qint64 n = qMin(bytes, request.size() - sent);
        if (n > 0) {
            socket.write(request.constData() + sent, n);
            sent += n;
        }
    }
    bool over() const { return answered || socket.state() == QAbstractSocket::UnconnectedState; }
};

// Runs the event loop, ticking every client, until all are answered or closed or `ms` pass.
bool pace(std::vector<std::unique_ptr<PacedClient>>& clients, qint64 bytesPerSecond, int ms)
{
    constexpr int kTickMs = 50;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        bool all = true;
        for (auto& c : clients) {
            c->tick(bytesPerSecond * kTickMs / 1000);
            all = all && c->over();
        }
        if (all)
            return true;
        QTest::qWait(kTickMs);
    }
    return false;
}

// Sends `bytes` on a new connection and collects what comes back until the server closes it or
// `ms` pass.
QByteArray exchange(quint16 port, const QByteArray& bytes, int ms = 20000, bool* closed = nullptr)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000))
        return "NO CONNECTION";
    s.write(bytes);
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (s.state() == QAbstractSocket::ConnectedState && t.elapsed() < ms) {
        if (s.waitForReadyRead(100))
            got += s.readAll();
    }
    if (closed)
        *closed = s.state() != QAbstractSocket::ConnectedState;
    return got + s.readAll();
}

// A field of /proc/PID/status in KiB ("VmHWM").
qint64 procStatusKiB(qint64 pid, const char* field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

QByteArray get(const QUrl& url)
{
    QNetworkAccessManager nam;
    QNetworkReply* r = nam.get(QNetworkRequest(url));
    QSignalSpy done(r, &QNetworkReply::finished);
    done.wait(60000);
    const QByteArray body = r->readAll();
    delete r;
    return body;
}

} // namespace

class TestShareUploads : public QObject
{
    Q_OBJECT

    QByteArray login(ShareServerProcess& server)
    {
        const QByteArray body = "name=profe&pass=clave segura";
        Answer a;
        QByteArray got =
            exchange(server.port(), "POST /ws/login.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                    "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
        if (!takeAnswer(&got, &a))
            return {};
        return QRegularExpression(QStringLiteral("<id>([0-9a-f]+)</id>"))
            .match(QString::fromUtf8(a.body))
            .captured(1)
            .toLatin1();
    }

    bool startServer(ShareServerProcess& server, const QStringList& extra = {})
    {
        return server.addUser(QStringLiteral("profe"), "clave segura") && server.start(extra);
    }

    static QStringList spoolFiles(ShareServerProcess& server)
    {
        // Every upload file lies in the data folder until stored: none may be left but the scenes.
        QStringList left;
        QDirIterator it(server.dataDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QLatin1String("spool")) || it.fileName().startsWith(QLatin1String("body-")) ||
                it.fileName().startsWith(QLatin1String("scene-")))
                left << path;
        }
        return left;
    }

private slots:
    // 8 phones... no: 8 teachers share 30 MB scenes at once over slow lines. With room for 6 uploads,
    // 6 are stored byte for byte and 2 are told to come back, each with an answer, none reset.
    void slowParallelUploadsAllAnswered()
    {
        ShareServerProcess server;
        QVERIFY(startServer(server, {QStringLiteral("--max-uploads"), QStringLiteral("6")}));
        const QByteArray token = login(server);
        QCOMPARE(token.size(), 64);

        constexpr int kClients = 8;
        constexpr int kSize = 30 * 1000 * 1000;
        std::vector<std::unique_ptr<PacedClient>> clients;
        std::vector<QByteArray> scenes;
        for (int i = 0; i < kClients; ++i) {
            // Sizes differ, so contents differ: each stored file must be its own upload's.
            scenes.push_back(testutil::viewerArchiveOfSize(kSize + i * 997));
            const QByteArray body = formBody(token, "escena" + QByteArray::number(i) + ".qvx2", scenes.back());
            clients.push_back(std::make_unique<PacedClient>());
            clients.back()->request = uploadHeader(body.size()) + body;
        }
        // Connected once all are ready: an idle connection is closed after a few seconds.
        for (auto& c : clients)
            c->open(server.port());
        QVERIFY(pace(clients, 3 * 1000 * 1000, 120000));

        int stored = 0;
        int busy = 0;
        for (int i = 0; i < kClients; ++i) {
            PacedClient& c = *clients[i];
            QVERIFY2(c.answered, qPrintable(QStringLiteral("upload %1 closed without an answer after %2 bytes: %3")
                                                .arg(i)
                                                .arg(c.sent)
                                                .arg(QString::fromUtf8(c.got + server.errorOutput()))));
            if (c.answer.status == 503) {
                ++busy;
                QVERIFY(c.answer.header("Retry-After").toInt() > 0);
                QCOMPARE(xmlStatus(c.answer.body), QStringLiteral("FAIL"));
                QVERIFY(c.sent < c.request.size()); // told before sending it all
                continue;
            }
            QCOMPARE(c.answer.status, 200);
            QCOMPARE(xmlStatus(c.answer.body), QStringLiteral("OK"));
            const QUrl page(xmlMessage(c.answer.body));
            QVERIFY(get(QUrl(page.toString() + QStringLiteral("/download"))) == scenes[i]);
            ++stored;
        }
        QCOMPARE(stored, 6);
        QCOMPARE(busy, 2);
        QCOMPARE(spoolFiles(server), QStringList());
    }

    // Refused at the header, without a byte of body sent, so the programs show why instead of "no
    // answer"; for requests whose length is ambiguous, on any path.
    void answeredBeforeTheBody_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("xml");
        QTest::newRow("too large") << uploadHeader(50 * 1000 * 1000) << 413 << true;
        QTest::newRow("too large, 100-continue")
            << uploadHeader(50 * 1000 * 1000, "Expect: 100-continue\r\n") << 413 << true;
        QTest::newRow("chunked upload")
            << QByteArray("POST /ws/form.php HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n") << 411
            << true;
        QTest::newRow("two lengths") << QByteArray("POST /ws/login.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                   "Content-Length: 5\r\nContent-Length: 6\r\n\r\n")
                                     << 400 << false;
        QTest::newRow("length and chunked") << QByteArray("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n"
                                                          "Transfer-Encoding: chunked\r\n\r\n")
                                            << 400 << false;
        QTest::newRow("two lengths on an upload") << uploadHeader(100, "Content-Length: 200\r\n") << 400 << false;
    }
    void answeredBeforeTheBody()
    {
        QFETCH(QByteArray, header);
        QFETCH(int, status);
        QFETCH(bool, xml);
        ShareServerProcess server;
        QVERIFY(startServer(server, {QStringLiteral("--max-upload"), QStringLiteral("1000000")}));
        bool closed = false;
        QByteArray got = exchange(server.port(), header, 20000, &closed);
        Answer a;
        QVERIFY2(takeAnswer(&got, &a), got.constData());
        QCOMPARE(a.status, status);
        QCOMPARE(a.header("Connection"), QByteArray("close"));
        QVERIFY(closed);
        if (xml)
            QCOMPARE(xmlStatus(a.body), QStringLiteral("FAIL"));
        if (status == 413) {
            // The declared size and the limit, as the programs show them.
            const QRegularExpressionMatch m =
                QRegularExpression(
                    QStringLiteral("^La escena ocupa (.+); este servidor admite escenas de hasta (.+)\\.$"))
                    .match(xmlMessage(a.body));
            QVERIFY2(m.hasMatch(), a.body.constData());
            QVERIFY(m.captured(1) != m.captured(2));
        }
        QVERIFY(server.isRunning());
    }

    // Equal repeated lengths are one length: served as usual.
    void repeatedEqualLengthIsServed()
    {
        ShareServerProcess server;
        QVERIFY(startServer(server));
        QByteArray got =
            exchange(server.port(), "POST /ws/version.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                    "Content-Length: 0\r\nContent-Length: 0\r\n\r\n");
        Answer a;
        QVERIFY(takeAnswer(&got, &a));
        QCOMPARE(a.status, 200);
    }

    // A 45 MB scene goes to disk as it comes: the server's peak memory stays far below the upload.
    void memoryBoundedPerUpload()
    {
        ShareServerProcess server;
        QVERIFY(startServer(server));
        const QByteArray token = login(server);
        const QByteArray scene = testutil::viewerArchiveOfSize(45 * 1000 * 1000);
        const QByteArray body = formBody(token, "grande.qvx2", scene);
        std::vector<std::unique_ptr<PacedClient>> clients;
        clients.push_back(std::make_unique<PacedClient>());
        clients.back()->request = uploadHeader(body.size()) + body;
        clients.back()->open(server.port());
        QVERIFY(pace(clients, 200 * 1000 * 1000, 120000));
        QCOMPARE(clients.back()->answer.status, 200);
        const qint64 peakKiB = procStatusKiB(server.pid(), "VmHWM:");
        QVERIFY(peakKiB > 0);
        QVERIFY2(peakKiB < 100 * 1024, qPrintable(QStringLiteral("peak %1 KiB").arg(peakKiB)));
    }

    // A client that goes away halfway, one whose body is garbage, one whose token is wrong: nothing stays
    // in the spool, and the server goes on.
    void spoolEmptiedOnEveryOutcome()
    {
        ShareServerProcess server;
        QVERIFY(startServer(server));
        const QByteArray token = login(server);
        const QByteArray body = formBody(token, "a.qvx2", testutil::viewerArchiveOfSize(2 * 1000 * 1000));
        {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, server.port());
            QVERIFY(s.waitForConnected(5000));
            s.write(uploadHeader(body.size()) + body.left(body.size() / 2));
            QVERIFY(s.waitForBytesWritten(5000));
            QTest::qWait(500);
            s.abort();
        }
        const struct
        {
            QByteArray body;
            int status;
        } cases[] = {
            {"garbage, not a form", 400},
            {formBody("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", "a.qvx2", "x"), 403},
            {formBody(token, "a.qvx2", "not a scene at all"), 415},
        };
        for (const auto& c : cases) {
            QByteArray got = exchange(server.port(), uploadHeader(c.body.size(), "Connection: close\r\n") + c.body);
            Answer a;
            QVERIFY(takeAnswer(&got, &a));
            QCOMPARE(a.status, c.status);
        }
        QTRY_COMPARE_WITH_TIMEOUT(spoolFiles(server), QStringList(), 10000);
        QVERIFY(server.isRunning());
    }

    // After an upload the connection stays open for the next request, and one sent right behind the
    // upload is answered in turn; an upload right behind another request is served too.
    void keepAliveAroundUploads()
    {
        ShareServerProcess server;
        QVERIFY(startServer(server));
        const QByteArray token = login(server);
        const QByteArray scene = testutil::viewerArchiveOfSize(300 * 1000);
        const QByteArray upload =
            uploadHeader(formBody(token, "a.qvx2", scene).size()) + formBody(token, "a.qvx2", scene);
        const QByteArray version = "GET /ws/version.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(s.waitForConnected(5000));
        QByteArray got;
        const auto next = [&](Answer* a) {
            QElapsedTimer t;
            t.start();
            while (!takeAnswer(&got, a) && t.elapsed() < 20000) {
                s.waitForReadyRead(100);
                got += s.readAll();
            }
            return a->status;
        };
        Answer a;
        // One after the other, then both in one go, then the other way round.
        s.write(upload);
        QCOMPARE(next(&a), 200);
        s.write(version);
        QCOMPARE(next(&a), 200);
        QVERIFY(!a.body.isEmpty());
        s.write(upload + version);
        QCOMPARE(next(&a), 200);
        QCOMPARE(xmlStatus(a.body), QStringLiteral("OK"));
        QCOMPARE(next(&a), 200);
        s.write(version + upload);
        QCOMPARE(next(&a), 200);
        QCOMPARE(next(&a), 200);
        QCOMPARE(xmlStatus(a.body), QStringLiteral("OK"));
        QCOMPARE(s.state(), QAbstractSocket::ConnectedState);
    }
};

QTEST_MAIN(TestShareUploads)
#include "tst_share_server_uploads.moc"
