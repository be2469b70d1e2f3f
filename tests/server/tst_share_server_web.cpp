// The share server's pages as a class and its teacher meet them: scenes open from their links only,
// each user sees and deletes only their own scenes (on the web and from the programs), quotas, the
// pages in the browser's language, and links and QR codes built from the configured address, never
// from what a request claims.
#include "ArchiveBytes.h"
#include "ServerRequests.h"
#include "ShareServerProcess.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

using namespace servertest;

namespace {

// The two passwords are registered in initTestCase and reused by both login paths, the program
// endpoint and the web form, so either kind of session can be opened for the same user.
const QByteArray kAnaPassword = "manzana verde";
const QByteArray kLuisPassword = "pera madura";
// Written without a trailing slash, while initTestCase passes it to the server with one;
// linksFromConfiguration expects kPublicUrl + "/s/", so a link must not come back with a doubled
// slash.
const QString kPublicUrl = QStringLiteral("http://aula.example:8080");

// Joins fields as name=value with '&' between them. Values are percent-encoded, names are not,
// e.g. {{"name","ana"},{"pass","a b"}} gives "name=ana&pass=a%20b".
QByteArray formEncoded(const QList<std::pair<QByteArray, QString>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields)
        body += (body.isEmpty() ? "" : "&") + name + '=' + value.toUtf8().toPercentEncoding();
    return body;
}

QString formTokenIn(const QByteArray& html)
{
    // Takes the hex value of the page's hidden field named "form", which the delete and logout
    // forms must send back. Returns an empty string when the page has no such field.
    return QRegularExpression(QStringLiteral("name=\"form\" value=\"([0-9a-f]+)\""))
        .match(QString::fromUtf8(html))
        .captured(1);
}

// What zbarimg reads in the QR code of a scene page.
QString qrText(const QByteArray& html)
{
    // Greedy and dot-matches-all, so it spans from the first "<svg" to the last "</svg>", even
    // across line breaks.
    const QRegularExpressionMatch svg =
        QRegularExpression(QStringLiteral("(<svg.*</svg>)"), QRegularExpression::DotMatchesEverythingOption)
            .match(QString::fromUtf8(html));
    // A marker string rather than an empty one, so a failed QCOMPARE shows why.
    if (!svg.hasMatch())
        return QStringLiteral("(no svg)");
    QSvgRenderer renderer(svg.captured(1).toUtf8());
    // Draws the code at 400×400 inside a 480×480 white image, leaving a 40-pixel white border
    // around it before the file is handed to zbarimg.
    QImage image(480, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(40, 40, 400, 400));
    painter.end();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qr.png"));
    image.save(file);
    QProcess zbar;
    // --raw prints only the decoded text and --quiet drops zbarimg's summary line, so the trimmed
    // output can be compared directly with a link.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), file});
    // Waits at most one minute; whatever has been read by then is returned.
    zbar.waitForFinished(60000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

} // namespace

class TestShareServerWeb : public QObject
{
    Q_OBJECT

    ShareServerProcess m_server;
    // Program session ids for ana and luis, obtained once in initTestCase and shared by every test
    // slot.
    QByteArray m_ana;
    QByteArray m_luis;

    QByteArray programLogin(const QString& name, const QByteArray& password)
    {
        const Reply r = request("POST", m_server.url(QStringLiteral("/ws/login.php")),
                                "name=" + name.toUtf8() + "&pass=" + password);
        // The session id is the "id" element of the login reply.
        return element(r.body, QStringLiteral("id")).toLatin1();
    }

    // The session cookie a browser gets from the login form ("qv_session=..."); empty when refused.
    QByteArray webLogin(const QString& name, const QByteArray& password)
    {
        const Reply r = request("POST", m_server.url(QStringLiteral("/login")),
                                formEncoded({{"name", name}, {"pass", QString::fromUtf8(password)}}));
        // Only the 303 redirect counts as a successful login; the 401 answer to a wrong password
        // yields an empty cookie.
        if (r.status != 303)
            return {};
        const QByteArray cookie = r.header("Set-Cookie");
        // Instead of an empty value it returns a tagged one, so a cookie missing these flags fails
        // the caller's startsWith("qv_session=") check.
        if (!cookie.contains("HttpOnly") || !cookie.contains("SameSite=Strict"))
            return "(unsafe cookie) " + cookie;
        // Keeps only name=value, dropping the attributes, which is the form a browser sends back
        // in its Cookie header.
        return cookie.left(cookie.indexOf(';'));
    }

    Reply get(const QString& path, const QByteArray& cookie = {}, const QByteArray& language = {})
    {
        Headers headers;
        // Without a cookie or a language the header is left out entirely, so the request behaves
        // like an anonymous browser, or one with no language preference.
        if (!cookie.isEmpty())
            headers.append({"Cookie", cookie});
        if (!language.isEmpty())
            headers.append({"Accept-Language", language});
        return request("GET", m_server.url(path), {}, "application/x-www-form-urlencoded", headers);
    }

    Reply postForm(const QString& path, const QByteArray& cookie, const QByteArray& body)
    {
        // The Cookie header is always sent, even when the cookie is empty.
        return request("POST", m_server.url(path), body, "application/x-www-form-urlencoded", {{"Cookie", cookie}});
    }

    // Uploads a generated viewer archive of the given size, 3000 bytes by default; the quotas test
    // varies the size, and the extra headers let a test forge Host.
    Reply share(const QByteArray& token, const QByteArray& name, int size = 3000, const Headers& headers = {})
    {
        return request("POST", m_server.url(QStringLiteral("/ws/form.php")),
                       formBody(token, name, testutil::viewerArchiveOfSize(size)),
                       "multipart/form-data; boundary=B0undary", headers);
    }

    // The id of a scene shared now.
    QString shareId(const QByteArray& token, const QByteArray& name)
    {
        // The "message" element of a successful share is the scene's link.
        const QString link = element(share(token, name).body, QStringLiteral("message"));
        // The link must end in "/s/" followed by 32 lowercase hex digits; any other reply yields
        // an empty id, which callers check.
        return QRegularExpression(QStringLiteral("/s/([0-9a-f]{32})$")).match(link).captured(1);
    }

    Reply deleteFromProgram(const QByteArray& token, const QString& scene)
    {
        // The "scene" field may be a bare id or a whole link; ownScenesOnly uses both.
        return request("POST", m_server.url(QStringLiteral("/ws/delete.php")),
                       formEncoded({{"id", QString::fromLatin1(token)}, {"scene", scene}}));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.addUser(QStringLiteral("ana"), kAnaPassword));
        QVERIFY(m_server.addUser(QStringLiteral("luis"), kLuisPassword));
        // The limits are 3 scenes and 60,000 bytes per user. Slots run in declaration order and
        // share this one server, so scenes left by one slot count against the quotas in the next.
        QVERIFY(m_server.start({QStringLiteral("--public-url"), kPublicUrl + QLatin1Char('/'),
                                QStringLiteral("--max-scenes-per-user"), QStringLiteral("3"),
                                QStringLiteral("--max-bytes-per-user"), QStringLiteral("60000")}));
        m_ana = programLogin(QStringLiteral("ana"), kAnaPassword);
        m_luis = programLogin(QStringLiteral("luis"), kLuisPassword);
        QVERIFY(!m_ana.isEmpty() && !m_luis.isEmpty());
    }

    // Ends with ana having deleted both of her scenes and luis having none, which is the state
    // quotas and languages start from.
    void ownScenesOnly()
    {
        const QString id = shareId(m_ana, "Sistema solar.qvx2");
        QVERIFY(!id.isEmpty());
        const QString scenePath = QStringLiteral("/s/") + id;

        // Nobody logged in: the front page is the login form, the link opens the scene.
        const Reply front = get(QStringLiteral("/"));
        QCOMPARE(front.status, 200);
        QVERIFY(front.body.contains("name=\"pass\""));
        // Neither the id nor the scene name may leak onto the anonymous front page, yet the bare
        // link still opens the scene.
        QVERIFY(!front.body.contains(id.toLatin1()) && !front.body.contains("Sistema solar"));
        QCOMPARE(get(scenePath).status, 200);

        const QByteArray luis = webLogin(QStringLiteral("luis"), kLuisPassword);
        QVERIFY(luis.startsWith("qv_session="));
        const Reply luisList = get(QStringLiteral("/"), luis);
        QVERIFY(luisList.body.contains("Mis escenas"));
        QVERIFY(!luisList.body.contains(id.toLatin1()));
        // Someone else's scene cannot be deleted, on the web or from a program.
        QCOMPARE(get(scenePath + QStringLiteral("/delete"), luis).status, 404);
        // This is luis's own valid form token, so the refusal below can only come from ownership,
        // not from a token check.
        const QString luisForm = formTokenIn(get(QStringLiteral("/"), luis).body);
        QVERIFY(!luisForm.isEmpty());
        QCOMPARE(postForm(scenePath + QStringLiteral("/delete"), luis, "form=" + luisForm.toLatin1()).status, 404);
        const Reply refused = deleteFromProgram(m_luis, id);
        QCOMPARE(refused.status, 403);
        QCOMPARE(status(refused.body), QStringLiteral("FAIL"));
        // After the web attempts and the program attempt, the scene is still served.
        QCOMPARE(get(scenePath).status, 200);

        const QByteArray ana = webLogin(QStringLiteral("ana"), kAnaPassword);
        const Reply anaList = get(QStringLiteral("/"), ana);
        QVERIFY(anaList.body.contains(id.toLatin1()));
        QVERIFY(anaList.body.contains("Sistema solar.qvx2"));
        // A form posted without the page's token (from another site) deletes nothing.
        QCOMPARE(postForm(scenePath + QStringLiteral("/delete"), ana, "form=0000").status, 403);
        QCOMPARE(get(scenePath).status, 200);
        // The GET on /delete is the confirmation page; the token it carries is the one the
        // deleting POST must send.
        const Reply question = get(scenePath + QStringLiteral("/delete"), ana);
        QCOMPARE(question.status, 200);
        const Reply done =
            postForm(scenePath + QStringLiteral("/delete"), ana, "form=" + formTokenIn(question.body).toLatin1());
        QCOMPARE(done.status, 303);
        for (const QString& path : {scenePath, scenePath + QStringLiteral("/download")})
            QCOMPARE(get(path).status, 404);
        // The deletion also removes the scene's file: no entry in the scenes folder on disk still
        // contains the id.
        QVERIFY(!QDir(m_server.dataDir() + QStringLiteral("/scenes")).entryList().join(QLatin1Char(' ')).contains(id));

        // From a program, by link or by id; a second time there is nothing left.
        const QString other = shareId(m_ana, "Volcanes.qvx2");
        // The whole public link is accepted and reduced to its id.
        const Reply deleted = deleteFromProgram(m_ana, kPublicUrl + QStringLiteral("/s/") + other);
        QCOMPARE(deleted.status, 200);
        QCOMPARE(status(deleted.body), QStringLiteral("OK"));
        QCOMPARE(deleteFromProgram(m_ana, other).status, 404);
        // A 64-character id that was never issued is refused with 403, not 404, even though the
        // scene is gone.
        QCOMPARE(deleteFromProgram(QByteArray(64, 'a'), other).status, 403);

        // Logging out ends the session, not only the cookie.
        QCOMPARE(postForm(QStringLiteral("/logout"), ana, "form=" + formTokenIn(anaList.body).toLatin1()).status, 303);
        QVERIFY(get(QStringLiteral("/"), ana).body.contains("name=\"pass\""));
        // A wrong password on the web: the form again, with the reason.
        const Reply wrong = request("POST", m_server.url(QStringLiteral("/login")),
                                    formEncoded({{"name", QStringLiteral("ana")}, {"pass", QStringLiteral("nada")}}));
        // No Accept-Language header is sent, so this is the default-language page (see the "any"
        // row of languages_data).
        QCOMPARE(wrong.status, 401);
        QVERIFY(wrong.body.contains("incorrectos"));
    }

    // luis may keep 3 scenes and 60,000 bytes; a deleted scene gives its room back.
    void quotas()
    {
        // luis starts with no scenes, because all his attempts in ownScenesOnly were refused.
        QCOMPARE(share(m_luis, "a.qvx2").status, 200);
        QCOMPARE(share(m_luis, "b.qvx2").status, 200);
        // 3000 + 3000 + 56000 = 62000 bytes, over the 60,000-byte limit, so the reply is 507 and
        // the message speaks of the per-user limit.
        const Reply tooMuch = share(m_luis, "grande.qvx2", 56000);
        QCOMPARE(tooMuch.status, 507);
        QVERIFY2(element(tooMuch.body, QStringLiteral("message")).contains(QStringLiteral("por usuario")),
                 tooMuch.body);
        // A third small scene fits: 3 scenes and 9000 bytes are within both limits.
        const QString third = shareId(m_luis, "c.qvx2");
        QVERIFY(!third.isEmpty());
        // A fourth would make 4 scenes, over the limit of 3; the message points to "Mis escenas",
        // where scenes can be deleted.
        const Reply tooMany = share(m_luis, "d.qvx2");
        QCOMPARE(tooMany.status, 507);
        QVERIFY2(element(tooMany.body, QStringLiteral("message")).contains(QStringLiteral("Mis escenas")),
                 tooMany.body);
        // Removing the third scene brings the count back to 2, so "d" now fits.
        QCOMPARE(deleteFromProgram(m_luis, third).status, 200);
        QCOMPARE(share(m_luis, "d.qvx2").status, 200);
    }

    void languages_data()
    {
        QTest::addColumn<QByteArray>("acceptLanguage");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("loginText");
        QTest::addColumn<QString>("sceneText");
        // With no header the pages use the default, Spanish.
        QTest::newRow("any") << QByteArray() << "es"
                             << "Iniciar sesión"
                             << "Descargar escena";
        QTest::newRow("English") << QByteArray("en-GB,en;q=0.9") << "en"
                                 << "Log in"
                                 << "Download scene";
        QTest::newRow("Chinese") << QByteArray("zh-CN,zh;q=0.9,en;q=0.8") << "zh"
                                 << "登录"
                                 << "下载场景";
        // None of the offered languages is one the server has, so the default applies.
        QTest::newRow("none of them") << QByteArray("fr-FR,de;q=0.8") << "es"
                                      << "Iniciar sesión"
                                      << "Descargar escena";
        // fr has the implicit weight 1 but is not available, so the highest available weight wins:
        // en at 0.7 over es at 0.3.
        QTest::newRow("weights") << QByteArray("es;q=0.3, en;q=0.7, fr") << "en"
                                 << "Log in"
                                 << "Download scene";
        // q=0 refuses English outright, and zh-TW is served the zh pages, the same texts as zh-CN.
        QTest::newRow("refused one") << QByteArray("en;q=0, zh-TW") << "zh"
                                     << "登录"
                                     << "下载场景";
    }

    void languages()
    {
        QFETCH(QByteArray, acceptLanguage);
        QFETCH(QString, lang);
        QFETCH(QString, loginText);
        QFETCH(QString, sceneText);
        // static, so the scene is shared once for all six rows; without it every row would add a
        // scene, and ana would pass her 3-scene quota by the fourth row.
        static QString id = shareId(m_ana, "Idiomas.qvx2");
        // "/nada" is an unknown path; for it only the lang attribute and the Vary header are
        // checked, so error pages follow the language too.
        for (const QString& path : {QStringLiteral("/"), QStringLiteral("/s/") + id, QStringLiteral("/nada")}) {
            const Reply r = get(path, {}, acceptLanguage);
            const QString html = QString::fromUtf8(r.body);
            QVERIFY2(html.contains(QStringLiteral("<html lang=\"%1\">").arg(lang)), qPrintable(path));
            // Vary: Accept-Language tells caches that the same URL has a different body for each
            // language.
            QVERIFY(r.header("Vary").contains("Accept-Language"));
            if (path == QLatin1String("/"))
                QVERIFY(html.contains(loginText));
            else if (path.startsWith(QLatin1String("/s/")))
                QVERIFY(html.contains(sceneText));
        }
    }

    // Every link the server hands out starts with the configured address, whatever the request's
    // Host says, and the QR code holds it.
    void linksFromConfiguration()
    {
        // Ana has Idiomas here, her only scene left after ownScenesOnly, so this second one fits
        // her quota.
        const Reply shared = share(m_ana, "Enlaces.qvx2", 3000, {{"Host", "evil.example"}});
        const QString link = element(shared.body, QStringLiteral("message"));
        QVERIFY2(link.startsWith(kPublicUrl + QStringLiteral("/s/")), qPrintable(link));
        const QString path = QUrl(link).path();
        // The Host header is forged on the scene page as well, so neither the link in the page nor
        // the QR code may come from the request.
        const Reply page = request("GET", m_server.url(path), {}, "text/plain", {{"Host", "evil.example"}});
        QVERIFY(!page.body.contains("evil.example"));
        QVERIFY2(!page.body.contains("--listen"), "a configured address needs no advice");
        // The QR code holds the scene link with /download appended, not the page link itself.
        QCOMPARE(qrText(page.body), link + QStringLiteral("/download"));
    }

    // On loopback only, the links reach this computer only, and the page says how to open the server
    // to the class.
    void loopbackServerSaysSo()
    {
        // A second server, started without --public-url and with no quota options, so its links
        // fall back to the loopback address it listens on.
        ShareServerProcess local;
        QVERIFY(local.addUser(QStringLiteral("ana"), kAnaPassword));
        QVERIFY(local.start());
        const Reply login =
            request("POST", local.url(QStringLiteral("/ws/login.php")), "name=ana&pass=" + kAnaPassword);
        const QByteArray token = element(login.body, QStringLiteral("id")).toLatin1();
        const Reply shared = request("POST", local.url(QStringLiteral("/ws/form.php")),
                                     formBody(token, "Local.qvx2", testutil::viewerArchiveOfSize(3000)),
                                     "multipart/form-data; boundary=B0undary", {{"Host", "192.0.2.7:9999"}});
        const QString link = element(shared.body, QStringLiteral("message"));
        QVERIFY2(link.startsWith(local.url(QStringLiteral("/s/")).toString()), qPrintable(link));
        const Reply page = request("GET", QUrl(link), {}, "text/plain", {{"Accept-Language", "en"}});
        QVERIFY(page.body.contains("--listen 0.0.0.0"));
        QVERIFY(!page.body.contains("192.0.2.7"));
    }
};

QTEST_MAIN(TestShareServerWeb)
#include "tst_share_server_web.moc"
