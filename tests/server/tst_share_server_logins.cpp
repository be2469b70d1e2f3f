// Logins as an attacker meets them: guesses are limited per name and per address and logged, an
// unknown name takes as long as a known one, hashing leaves the server free for other requests, old
// hashes still log in and are made stronger, and add-user wants a password of some length.
#include "ArchiveBytes.h"
#include "ShareDatabaseFile.h"
#include "ShareServerProcess.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPasswordDigestor>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Status 0 is what toInt gives when the reply carries no HTTP status, such as a refused
// connection, so callers comparing with 200 also catch a failure to connect.
struct Reply
{
    int status = 0;
    QByteArray body;
};

// Sends each request on its own connection, a few at once (the server limits the connections of one
// address), and waits for every answer.
QList<Reply> requests(const QByteArray& method, const QUrl& url, const QByteArrayList& bodies,
                      const QByteArray& contentType = "application/x-www-form-urlencoded")
{
    constexpr int kAtOnce = 4;
    // Bodies above four are split into groups of four and sent one group after another, so twenty
    // bodies make five rounds; answers are appended in order, so out[i] always answers bodies[i].
    if (bodies.size() > kAtOnce) {
        QList<Reply> out;
        for (qsizetype i = 0; i < bodies.size(); i += kAtOnce)
            out += requests(method, url, bodies.mid(i, kAtOnce), contentType);
        return out;
    }
    // Each body gets its own manager, so no two requests share a pooled connection; the managers
    // outlive every reply, which is deleted before the vector goes out of scope.
    std::vector<std::unique_ptr<QNetworkAccessManager>> nams;
    QList<QNetworkReply*> replies;
    for (const QByteArray& body : bodies) {
        nams.push_back(std::make_unique<QNetworkAccessManager>());
        QNetworkRequest rq(url);
        rq.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        // Two minutes, like the wait below, so an answer delayed by password hashing is not cut
        // off by a transfer timeout.
        rq.setTransferTimeout(120000);
        replies.append(nams.back()->sendCustomRequest(rq, method, body));
    }
    QList<Reply> out;
    // Replies are read in sending order; one that has already finished is read at once, because a
    // spy made after the finished signal would wait for nothing.
    for (QNetworkReply* r : replies) {
        if (!r->isFinished())
            QSignalSpy(r, &QNetworkReply::finished).wait(120000);
        out.append({r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), r->readAll()});
        delete r;
    }
    return out;
}

Reply request(const QByteArray& method, const QUrl& url, const QByteArray& body = QByteArray(),
              const QByteArray& contentType = "application/x-www-form-urlencoded")
{
    // A one-element list, so first() always has an element.
    return requests(method, url, {body}, contentType).first();
}

QString status(const QByteArray& xml)
{
    // Takes the first status attribute of upper-case letters, or an empty string when there is
    // none.
    return QRegularExpression(QStringLiteral("status=\"([A-Z]+)\"")).match(QString::fromUtf8(xml)).captured(1);
}

QByteArray token(const QByteArray& xml)
{
    // An empty result means no session was issued; the tests treat 64 characters as a valid token.
    return QRegularExpression(QStringLiteral("<id>([^<]*)</id>")).match(QString::fromUtf8(xml)).captured(1).toLatin1();
}

// The list is taken by value, so sorting leaves the caller's list alone; with three timings {300,
// 120, 200} it sorts to 120, 200, 300 and returns index 1, 200.
double median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return double(v.at(v.size() / 2));
}

QByteArrayList usersLine(const QString& dataDir, const QByteArray& name)
{
    // Reads the stored row for the name straight from the data folder; the tests read field 1 as
    // the hex salt, field 2 as the iteration count and field 3 as the hex hash.
    return ShareDatabaseFile(dataDir).user(QString::fromUtf8(name));
}

} // namespace

// Each slot builds its own server object and adds its accounts before starting it.
class TestShareLogins : public QObject
{
    Q_OBJECT

private slots:
    void limits_data()
    {
        QTest::addColumn<QByteArrayList>("failures");
        QTest::addColumn<QByteArray>("refused"); // the right password, refused after the failures
        QTest::addColumn<QByteArray>("stillOpen");
        // The expected log text stops before the closing parenthesis, so contains() matches
        // whatever follows it.
        QTest::addColumn<QString>("logged");

        QByteArrayList perName;
        // Five wrong passwords for one name: the address has only five failures, far below twenty,
        // so luis must still log in afterwards.
        for (int i = 0; i < 5; ++i)
            perName.append("name=ana&pass=wrong guess " + QByteArray::number(i));
        QTest::newRow("5 failures for a name")
            << perName << QByteArray("name=ana&pass=clave de ana") << QByteArray("name=luis&pass=clave de luis")
            << QStringLiteral("login refused: name \"ana\" from 127.0.0.1 (too "
                              "many failed logins for this name");
        QByteArrayList perAddress;
        for (int i = 0; i < 20; ++i)
            perAddress.append("name=nobody" + QByteArray::number(i) + "&pass=wrong guess " + QByteArray::number(i));
        QTest::newRow("20 failures from an address")
            << perAddress << QByteArray("name=luis&pass=clave de luis") << QByteArray()
            << QStringLiteral("login refused: name \"luis\" from 127.0.0.1 (too many failed logins from this address");
    }

    void limits()
    {
        QFETCH(QByteArrayList, failures);
        QFETCH(QByteArray, refused);
        QFETCH(QByteArray, stillOpen);
        QFETCH(QString, logged);
        ShareServerProcess server;
        QVERIFY(server.addUser(QStringLiteral("ana"), "clave de ana"));
        QVERIFY(server.addUser(QStringLiteral("luis"), "clave de luis"));
        QVERIFY(server.start());
        const QUrl url = server.url(QStringLiteral("/ws/login.php"));

        // Every failure must be an ordinary FAIL, not an error status, even once the limit is
        // reached.
        for (const Reply& r : requests("POST", url, failures)) {
            QCOMPARE(r.status, 200);
            QCOMPARE(status(r.body), QStringLiteral("FAIL"));
        }
        // Locked: the right password gets the usual answer to a wrong one.
        const Reply locked = request("POST", url, refused);
        QCOMPARE(locked.status, 200);
        QCOMPARE(status(locked.body), QStringLiteral("FAIL"));
        QVERIFY(token(locked.body).isEmpty());
        // A different account logging in shows that the lock hit one name and not the whole
        // server.
        if (!stillOpen.isEmpty())
            QCOMPARE(token(request("POST", url, stillOpen).body).size(), 64);

        // One line per failure and per refusal, with the time; never a password.
        const QString log = QString::fromUtf8(server.errorOutput());
        // Counts only lines of this exact form, with a UTC timestamp, so the refused right
        // password must not be logged as a failure; the count must be exactly 5 or 20.
        QCOMPARE(log.count(QRegularExpression(QStringLiteral("(?m)^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ login "
                                                             "failed: name \"[a-z0-9]+\" from 127\\.0\\.0\\.1$"))),
                 failures.size());
        QVERIFY2(log.contains(logged), qPrintable(log));
        // These words appear only in the passwords sent, so finding either means a password
        // reached the log.
        QVERIFY(!log.contains(QStringLiteral("guess")) && !log.contains(QStringLiteral("clave")));
    }

    // Medians of a few tries each, interleaved so that both meet the same load and the same delays.
    void unknownNamesTakeAsLong()
    {
        ShareServerProcess server;
        QVERIFY(server.addUser(QStringLiteral("ana"), "clave de ana"));
        QVERIFY(server.start());
        const QUrl url = server.url(QStringLiteral("/ws/login.php"));
        QList<qint64> known, unknown;
        // Three rounds of one known and one unknown name make three failures for ana and six from
        // the address, under both limits, so no lockout changes the timings.
        for (int i = 0; i < 3; ++i) {
            for (const QByteArray& body : {QByteArray("name=ana&pass=not this one"), QByteArray("name=nadie&pass=x")}) {
                QElapsedTimer t;
                t.start();
                const Reply r = request("POST", url, body);
                (body.contains("ana") ? known : unknown).append(t.elapsed());
                QCOMPARE(status(r.body), QStringLiteral("FAIL"));
            }
        }
        const double k = median(known);
        const double u = median(unknown);
        // Each median must be within a factor of two of the other: known 300 ms and unknown 160 ms
        // pass (320 > 300, 600 > 160); unknown 140 ms fails (280 < 300).
        QVERIFY2(u * 2 > k && k * 2 > u, qPrintable(QStringLiteral("known %1 ms, unknown %2 ms").arg(k).arg(u)));
    }

    void hashingLeavesTheServerFree()
    {
        ShareServerProcess server;
        QVERIFY(server.addUser(QStringLiteral("ana"), "clave de ana"));
        QVERIFY(server.start());
        std::vector<std::unique_ptr<QNetworkAccessManager>> nams;
        QList<QNetworkReply*> logins;
        // Eight right-password logins at once, each on its own manager, so none counts as a
        // failure and none waits behind another on one connection.
        for (int i = 0; i < 8; ++i) {
            nams.push_back(std::make_unique<QNetworkAccessManager>());
            QNetworkRequest rq(server.url(QStringLiteral("/ws/login.php")));
            rq.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            logins.append(nams.back()->post(rq, QByteArray("name=ana&pass=clave de ana")));
        }
        QTest::qWait(200); // the logins arrive and start hashing
        // Counts the logins whose replies have not yet finished.
        const auto running = [&] {
            return std::count_if(logins.cbegin(), logins.cend(), [](QNetworkReply* r) { return !r->isFinished(); });
        };
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            const Reply page = request("GET", server.url(QStringLiteral("/")));
            const qint64 ms = t.elapsed();
            QCOMPARE(page.status, 200);
            QVERIFY2(ms < 1000, qPrintable(QStringLiteral("GET / took %1 ms").arg(ms)));
            // Checked only on the first page: a fast page proves nothing if every login had
            // already finished, and later pages may come after them.
            if (i == 0)
                QVERIFY2(running() > 0, "the logins were done before the page was asked for");
        }
        for (QNetworkReply* r : logins) {
            if (!r->isFinished())
                QSignalSpy(r, &QNetworkReply::finished).wait(120000);
            // All eight logins must still succeed once the pages have been served.
            QCOMPARE(token(r->readAll()).size(), 64);
            delete r;
        }
    }

    // A hash of the former strength logs in, is hashed again with the current one (same salt, so
    // its sessions stay), and logs in again; new accounts get the current strength.
    void oldHashesAreUpgraded()
    {
        ShareServerProcess server;
        QVERIFY(server.addUser(QStringLiteral("ana"), "clave de ana"));
        // An account made by add-user is stored with 600000 iterations.
        QCOMPARE(usersLine(server.dataDir(), "ana").value(2), QByteArray("600000"));
        const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        // A 32-byte PBKDF2-SHA256 key at 50000 iterations, written into the users table before the
        // server starts, as an account of the former strength.
        const QByteArray old =
            QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "vieja clave", salt, 50000, 32);
        QVERIFY(ShareDatabaseFile(server.dataDir())
                    .execute(QStringLiteral("INSERT INTO users (name, salt, iterations, hash) VALUES (?, ?, 50000, ?)"),
                             {QStringLiteral("veterano"), QString::fromLatin1(salt.toHex()),
                              QString::fromLatin1(old.toHex())}));
        QVERIFY(server.start());
        const QUrl url = server.url(QStringLiteral("/ws/login.php"));
        // A wrong password, differing only in case, must fail and leave the row at 50000: the
        // rehash comes only after a right password.
        QCOMPARE(status(request("POST", url, "name=veterano&pass=vieja clavE").body), QStringLiteral("FAIL"));
        QCOMPARE(usersLine(server.dataDir(), "veterano").value(2), QByteArray("50000"));

        const QByteArray first = token(request("POST", url, "name=veterano&pass=vieja clave").body);
        QCOMPARE(first.size(), 64);
        const QByteArrayList line = usersLine(server.dataDir(), "veterano");
        QCOMPARE(line.value(1), salt.toHex());
        QCOMPARE(line.value(2), QByteArray("600000"));
        // The stored hash must equal one computed here from the same password and salt at 600000
        // iterations.
        QCOMPARE(QByteArray::fromHex(line.value(3)),
                 QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "vieja clave", salt, 600000, 32));
        QCOMPARE(token(request("POST", url, "name=veterano&pass=vieja clave").body).size(), 64);

        // The token from the login that rehashed the account must still authorize an upload: an id
        // field, then a qqfile part holding a 2100-byte archive, with the boundary B.
        const QByteArray form = "--B\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n" + first +
                                "\r\n--B\r\nContent-Disposition: form-data; name=\"qqfile\"; filename=\"a.qvx2\"\r\n"
                                "Content-Type: application/octet-stream\r\n\r\n" +
                                testutil::viewerArchiveOfSize(2100) + "\r\n--B--\r\n";
        QCOMPARE(
            status(request("POST", server.url(QStringLiteral("/ws/form.php")), form, "multipart/form-data; boundary=B")
                       .body),
            QStringLiteral("OK"));
    }

    void addUserWantsALongerPassword_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("taken");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("7 characters") << QByteArray("abcdefg") << false;
        // Seven characters in nine UTF-8 bytes, since ñ and ú take two each: the length is counted
        // in characters, so this is refused.
        QTest::newRow("7 characters, 9 bytes") << QByteArray("ñandúes") << false;
        QTest::newRow("8 characters") << QByteArray("abcdefgh") << true;
    }

    void addUserWantsALongerPassword()
    {
        QFETCH(QByteArray, password);
        QFETCH(bool, taken);
        ShareServerProcess server;
        QByteArray out;
        // The password comes on standard input, ended by a newline; the command's output goes into
        // out.
        const int code = server.command({QStringLiteral("add-user"), QStringLiteral("ana")}, password + '\n', &out);
        QByteArray listed;
        // Listing users must succeed either way; it shows whether add-user stored anything.
        QCOMPARE(server.command({QStringLiteral("users")}, {}, &listed), 0);
        if (taken) {
            QCOMPARE(code, 0);
            QCOMPARE(listed, QByteArray("ana\n"));
            return;
        }
        QVERIFY(code != 0);
        // A refusal gives a non-zero code and this exact line, and leaves no user behind.
        QCOMPARE(out, QByteArray("quorvane-share-server: a password has at least 8 characters\n"));
        QCOMPARE(listed, QByteArray());
    }
};

QTEST_MAIN(TestShareLogins)
#include "tst_share_server_logins.moc"
