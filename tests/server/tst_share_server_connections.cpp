// The share server's connection slots, with real sockets on loopback: a class of phones with two
// keep-alive connections each is served while a hostile client trickles its header; a full server
// answers 503 with Retry-After; idle keep-alive connections and trickled headers and bodies are cut
// off. The deadlines are shortened by options so the test runs in seconds; their defaults are read
// from --help.
#include "ShareServerProcess.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// Generous: the machine is shared and noisy.
constexpr int kDeadlineMs = 20000;

// One keep-alive connection that sends GET requests and counts the whole answers it gets.
struct Connection
{
    QTcpSocket socket;
    QByteArray got;
    QList<int> statuses;

    void open(quint16 port) { socket.connectToHost(QHostAddress::LocalHost, port); }
    void get(const QByteArray& path = "/")
    {
        socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n");
    }
    // Takes in what arrived and splits off whole answers (header and Content-Length body).
    void poll()
    {
        got += socket.readAll();
        for (;;) {
            const qsizetype end = got.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray header = got.left(end);
            const QRegularExpressionMatch length = QRegularExpression(QStringLiteral("(?i)\r\ncontent-length: *(\\d+)"))
                                                       .match(QString::fromLatin1(header));
            const qsizetype total = end + 4 + (length.hasMatch() ? length.captured(1).toLongLong() : 0);
            if (got.size() < total)
                return;
            statuses << header.mid(9, 3).toInt();
            got.remove(0, total);
        }
    }
    bool closed() const { return socket.state() == QAbstractSocket::UnconnectedState; }
};

// Runs the event loop until `done` holds or the deadline passes, polling every connection.
template <typename Done>
bool waitFor(std::vector<std::unique_ptr<Connection>>& connections, Done done, int ms = kDeadlineMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        for (auto& c : connections)
            c->poll();
        if (done())
            return true;
        QTest::qWait(20);
    }
    return false;
}

} // namespace

class TestShareConnections : public QObject
{
    Q_OBJECT

private slots:
    // The defaults, which the tests below shorten, as the operator reads them.
    void defaultsInHelp()
    {
        QProcess p;
        p.start(ShareServerProcess::executable(), {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(30000));
        const QString help = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        QVERIFY2(help.contains(QLatin1String("--max-connections at once (256)")), qPrintable(help));
        QVERIFY(help.contains(QLatin1String("--max-per-address from one client address (16;")));
        QVERIFY(help.contains(QLatin1String("--idle-timeout seconds (5)")));
        QVERIFY(help.contains(QLatin1String("--header-timeout seconds of its first byte (10)")));
        QVERIFY(help.contains(QLatin1String("--body-grace seconds (10)")));
        QVERIFY(help.contains(QLatin1String("--min-body-rate bytes a second (4096)")));
    }

    // 30 phones with two keep-alive connections each, each asking for the scene list twice, while
    // one client sends a header line every second: all are served, the slow one is cut off.
    void aClassAndASlowClient()
    {
        ShareServerProcess server;
        QVERIFY(server.start({QStringLiteral("--max-per-address"), QStringLiteral("0"),
                              QStringLiteral("--header-timeout"), QStringLiteral("3")}));

        Connection slow;
        slow.open(server.port());
        QVERIFY(slow.socket.waitForConnected(5000));
        slow.socket.write("GET / HTTP/1.1\r\n");
        QElapsedTimer slowSince;
        slowSince.start();
        int lines = 0;
        QTimer trickle;
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            if (!slow.closed() && lines < 60)
                slow.socket.write("X-Line-" + QByteArray::number(lines++) + ": still coming\r\n");
        });
        trickle.start(1000);

        std::vector<std::unique_ptr<Connection>> phones;
        for (int i = 0; i < 60; ++i) {
            phones.push_back(std::make_unique<Connection>());
            phones.back()->open(server.port());
            phones.back()->get();
        }
        auto allGot = [&](int n) {
            return [&phones, n] {
                for (auto& c : phones)
                    if (c->statuses.size() < n)
                        return false;
                return true;
            };
        };
        QVERIFY(waitFor(phones, allGot(1)));
        // Again on the same connections: they were kept.
        for (auto& c : phones)
            c->get();
        QVERIFY(waitFor(phones, allGot(2)));
        for (auto& c : phones) {
            QCOMPARE(c->statuses, (QList<int>{200, 200}));
            QVERIFY(!c->closed());
        }

        std::vector<std::unique_ptr<Connection>> none;
        QVERIFY(waitFor(none, [&] { return slow.closed(); }));
        // Cut off by the header deadline, not by the idle time a line restarted, nor answered.
        QVERIFY2(slowSince.elapsed() < 15000, QByteArray::number(slowSince.elapsed()).constData());
        QVERIFY(lines >= 1);
        slow.poll();
        QVERIFY(slow.statuses.isEmpty());
    }

    // A full server answers 503 with Retry-After, in total and per address; a freed slot is used again.
    void fullServerAnswers503_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("slotCount");
        QTest::newRow("total") << QStringList{QStringLiteral("--max-connections"), QStringLiteral("6"),
                                              QStringLiteral("--max-per-address"), QStringLiteral("0")}
                               << 6;
        QTest::newRow("per address") << QStringList{QStringLiteral("--max-per-address"), QStringLiteral("4")} << 4;
    }

    void fullServerAnswers503()
    {
        QFETCH(QStringList, options);
        QFETCH(int, slotCount);
        ShareServerProcess server;
        QVERIFY(server.start(options));

        std::vector<std::unique_ptr<Connection>> held;
        for (int i = 0; i < slotCount; ++i) {
            held.push_back(std::make_unique<Connection>());
            held.back()->open(server.port());
            held.back()->get();
        }
        // Every slot taken and served (so the server has counted each).
        QVERIFY(waitFor(held, [&] {
            for (auto& c : held)
                if (c->statuses.size() < 1)
                    return false;
            return true;
        }));

        std::vector<std::unique_ptr<Connection>> extra;
        extra.push_back(std::make_unique<Connection>());
        extra.back()->open(server.port());
        extra.back()->get();
        QVERIFY(waitFor(extra, [&] { return !extra.back()->statuses.isEmpty(); }));
        QCOMPARE(extra.back()->statuses, QList<int>{503});
        QVERIFY(waitFor(extra, [&] { return extra.back()->closed(); }));

        QByteArray whole;
        {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, server.port());
            QVERIFY(s.waitForConnected(5000));
            QElapsedTimer t;
            t.start();
            while (s.state() == QAbstractSocket::ConnectedState && t.elapsed() < kDeadlineMs) {
                if (s.waitForReadyRead(100))
                    whole += s.readAll();
            }
            whole += s.readAll();
        }
        QVERIFY2(whole.startsWith("HTTP/1.1 503 "), whole.constData());
        QVERIFY2(QRegularExpression(QStringLiteral("(?i)\r\nRetry-After: *\\d+\r\n"))
                     .match(QString::fromLatin1(whole))
                     .hasMatch(),
                 whole.constData());

        // The held connections still work; one closed frees its slot for a newcomer.
        for (auto& c : held)
            c->get();
        QVERIFY(waitFor(held, [&] {
            for (auto& c : held)
                if (c->statuses.size() < 2)
                    return false;
            return true;
        }));
        for (auto& c : held)
            QCOMPARE(c->statuses, (QList<int>{200, 200}));
        held.front()->socket.disconnectFromHost();
        held.erase(held.begin());
        std::vector<std::unique_ptr<Connection>> late;
        QElapsedTimer t;
        t.start();
        // The server may see the close a moment after the client.
        while (t.elapsed() < kDeadlineMs) {
            late.clear();
            late.push_back(std::make_unique<Connection>());
            late.back()->open(server.port());
            late.back()->get();
            QVERIFY(waitFor(late, [&] { return !late.back()->statuses.isEmpty(); }));
            if (late.back()->statuses.first() == 200)
                break;
            QTest::qWait(200);
        }
        QCOMPARE(late.back()->statuses, QList<int>{200});
    }

    // A keep-alive connection is closed once it has been idle for the idle time, not while it asks.
    void idleConnectionIsClosed()
    {
        ShareServerProcess server;
        QVERIFY(server.start({QStringLiteral("--idle-timeout"), QStringLiteral("1.5")}));
        std::vector<std::unique_ptr<Connection>> c;
        c.push_back(std::make_unique<Connection>());
        Connection& busy = *c.back();
        busy.open(server.port());
        // A request every half second, for longer than the idle time: kept.
        for (int i = 1; i <= 6; ++i) {
            busy.get();
            QVERIFY(waitFor(c, [&] { return busy.statuses.size() == i; }));
            QTest::qWait(500);
        }
        QVERIFY(!busy.closed());
        // Then nothing: closed, not at once.
        QElapsedTimer idle;
        idle.start();
        QVERIFY(waitFor(c, [&] { return busy.closed(); }));
        QVERIFY(idle.elapsed() >= 500);
        QCOMPARE(busy.statuses, QList<int>(6, 200));
    }

    // A body that trickles is cut off once the grace time is over; one that keeps the rate is taken.
    void slowBodyIsCutOff()
    {
        ShareServerProcess server;
        QVERIFY(server.start({QStringLiteral("--body-grace"), QStringLiteral("1"), QStringLiteral("--min-body-rate"),
                              QStringLiteral("20000")}));
        std::vector<std::unique_ptr<Connection>> c;
        c.push_back(std::make_unique<Connection>());
        Connection& slow = *c.back();
        slow.open(server.port());
        slow.socket.write("POST /ws/version.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n\r\nname=");
        int sent = 0;
        QTimer trickle;
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            if (!slow.closed() && sent < 100)
                slow.socket.write(QByteArray(100, 'a')), ++sent;
        });
        trickle.start(200);
        QVERIFY(waitFor(c, [&] { return slow.closed(); }));
        QVERIFY(sent < 100);
        QVERIFY(slow.statuses.isEmpty());

        // The same request at once is answered.
        c.push_back(std::make_unique<Connection>());
        Connection& quick = *c.back();
        quick.open(server.port());
        quick.socket.write("POST /ws/version.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n\r\nname=" +
                           QByteArray(100000 - 5, 'a'));
        QVERIFY(waitFor(c, [&] { return !quick.statuses.isEmpty(); }));
        QCOMPARE(quick.statuses, QList<int>{200});
    }
};

QTEST_GUILESS_MAIN(TestShareConnections)
#include "tst_share_server_connections.moc"
