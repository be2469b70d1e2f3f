// The share server over HTTPS with a certificate made for the test: a client that trusts it logs in,
// shares a scene, gets an https link and opens the page and the file; uploads are refused before their
// body as over HTTP; plain HTTP or silence on the port ends that connection and nothing else; the
// options refuse to start with one line for a missing or wrong file.
#include "ArchiveBytes.h"
#include "ShareServerProcess.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Reply
{
    int status = 0;
    QByteArray body;
    QString error;
};

QString captured(const QByteArray& text, const char* pattern)
{
    return QRegularExpression(QLatin1String(pattern)).match(QString::fromUtf8(text)).captured(1);
}

} // namespace

class TestShareHttps : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSslCertificate m_certificate;
    ShareServerProcess m_server;

    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    Reply request(const QByteArray& method, const QUrl& url, const QByteArray& body = QByteArray(),
                  const QByteArray& contentType = "application/x-www-form-urlencoded")
    {
        QNetworkAccessManager nam;
        QNetworkRequest rq(url);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates({m_certificate});
        rq.setSslConfiguration(tls);
        rq.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        QNetworkReply* r = nam.sendCustomRequest(rq, method, body);
        QSignalSpy done(r, &QNetworkReply::finished);
        done.wait(60000);
        Reply out{r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), r->readAll(),
                  r->error() == QNetworkReply::NoError ? QString() : r->errorString()};
        delete r;
        return out;
    }

    // An encrypted connection to the server that trusts the test's certificate only.
    bool connectTls(QSslSocket* socket)
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates({m_certificate});
        socket->setSslConfiguration(tls);
        socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_server.port());
        return socket->waitForEncrypted(20000);
    }

private slots:
    void initTestCase()
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), path("key.pem"), QStringLiteral("-out"),
                       path("cert.pem"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        QVERIFY(openssl.waitForFinished(60000));
        QCOMPARE(openssl.exitCode(), 0);
        const QList<QSslCertificate> certs = QSslCertificate::fromPath(path("cert.pem"));
        QCOMPARE(certs.size(), 1);
        m_certificate = certs.first();

        QVERIFY(m_server.addUser(QStringLiteral("profe"), "clave segura"));
        QVERIFY(m_server.start({QStringLiteral("--tls-cert"), path("cert.pem"), QStringLiteral("--tls-key"),
                                path("key.pem"), QStringLiteral("--max-upload"), QStringLiteral("1000000"),
                                QStringLiteral("--header-timeout"), QStringLiteral("2")}));
        QCOMPARE(m_server.url().scheme(), QStringLiteral("https"));
    }

    // What the programs and a phone do, encrypted end to end, with links that stay on HTTPS.
    void loginShareAndOpen()
    {
        const Reply login =
            request("POST", m_server.url(QStringLiteral("/ws/login.php")), "name=profe&pass=clave segura");
        QVERIFY2(login.error.isEmpty(), qPrintable(login.error));
        const QByteArray token = captured(login.body, "<id>([0-9a-f]+)</id>").toLatin1();
        QCOMPARE(token.size(), 64);

        const QByteArray scene = testutil::viewerArchiveOfSize(400 * 1000);
        const QByteArray body =
            "--B0undary\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n" + token +
            "\r\n--B0undary\r\nContent-Disposition: form-data; name=\"qqfile\"; filename=\"clase.qvx2\"\r\n\r\n" +
            scene + "\r\n--B0undary--\r\n";
        const Reply shared = request("POST", m_server.url(QStringLiteral("/ws/form.php")), body,
                                     "multipart/form-data; boundary=B0undary");
        QCOMPARE(shared.status, 200);
        const QString link = captured(shared.body, "<message>([^<]*)</message>");
        QVERIFY2(link.startsWith(m_server.url().toString() + QStringLiteral("/s/")), qPrintable(link));

        const Reply page = request("GET", QUrl(link));
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("clase.qvx2"));
        QVERIFY(page.body.contains((link + QStringLiteral("/download")).toUtf8()));
        const Reply file = request("GET", QUrl(link + QStringLiteral("/download")));
        QCOMPARE(file.status, 200);
        QVERIFY(file.body == scene);
    }

    // An upload too large for the server is answered as soon as its header is in, over TLS too.
    void tooLargeAnsweredBeforeTheBody()
    {
        QSslSocket s;
        QVERIFY(connectTls(&s));
        s.write("POST /ws/form.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; "
                "boundary=B0undary\r\nContent-Length: 40000000\r\n\r\n");
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (!got.contains("</response>") && t.elapsed() < 20000 && s.state() == QAbstractSocket::ConnectedState) {
            s.waitForReadyRead(100);
            got += s.readAll();
        }
        QVERIFY2(got.startsWith("HTTP/1.1 413 "), got.constData());
        QVERIFY(got.contains("La escena ocupa"));
    }

    // Plain HTTP on the HTTPS port, or a client that never starts its handshake, only loses its own
    // connection: it is closed, and the server keeps answering.
    void notTlsDoesNotHangTheServer()
    {
        QTcpSocket plain;
        plain.connectToHost(QHostAddress::LocalHost, m_server.port());
        QVERIFY(plain.waitForConnected(5000));
        plain.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QTcpSocket silent;
        silent.connectToHost(QHostAddress::LocalHost, m_server.port());
        QVERIFY(silent.waitForConnected(5000));

        QTRY_VERIFY_WITH_TIMEOUT(plain.state() == QAbstractSocket::UnconnectedState, 20000);
        QVERIFY(!plain.readAll().contains("200 OK"));
        QTRY_VERIFY_WITH_TIMEOUT(silent.state() == QAbstractSocket::UnconnectedState, 20000);
        QCOMPARE(request("GET", m_server.url(QStringLiteral("/ws/version.php"))).status, 200);
        QVERIFY(m_server.isRunning());
    }

    // The server does not start on half an HTTPS setup or on files that are not what they should be,
    // and says why in one line.
    void badOptions_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("says");
        const QString cert = path("cert.pem");
        const QString key = path("key.pem");
        QTest::newRow("certificate only") << QStringList{QStringLiteral("--tls-cert"), cert} << "--tls-key";
        QTest::newRow("key only") << QStringList{QStringLiteral("--tls-key"), key} << "--tls-cert";
        QTest::newRow("no such certificate")
            << QStringList{QStringLiteral("--tls-cert"), path("nothing.pem"), QStringLiteral("--tls-key"), key}
            << "nothing.pem";
        QTest::newRow("key as certificate")
            << QStringList{QStringLiteral("--tls-cert"), key, QStringLiteral("--tls-key"), key} << "certificate";
        QTest::newRow("certificate as key")
            << QStringList{QStringLiteral("--tls-cert"), cert, QStringLiteral("--tls-key"), cert} << "private key";
    }
    void badOptions()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, says);
        ShareServerProcess server;
        QProcess p;
        p.start(ShareServerProcess::executable(),
                QStringList{QStringLiteral("serve"), QStringLiteral("--data"), server.dataDir(),
                            QStringLiteral("--port"), QStringLiteral("0")} +
                    options);
        QVERIFY(p.waitForFinished(30000));
        QVERIFY(p.exitCode() != 0);
        const QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
        QVERIFY2(!err.contains(QLatin1Char('\n')) && err.contains(says), qPrintable(err));
        QVERIFY(p.readAllStandardOutput().isEmpty());
    }
};

QTEST_MAIN(TestShareHttps)
#include "tst_share_server_https.moc"
