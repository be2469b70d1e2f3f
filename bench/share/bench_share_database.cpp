// The share server's database under load: logins one after another (each a 600,000-round hash, the
// database's part a few queries) and "/" listing 10,000 scenes (--public-list), on the default SQLite
// file and on a private PostgreSQL cluster; medians of the runs.
//   build/bench/share/bench_share_database [runs]
#include "PostgresCluster.h"
#include "ShareServerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Rows seeded into each database's scenes table; the header printed by main quotes this count for
// the timed GET of "/".
constexpr int kScenes = 10000;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The index is p times the size, truncated and capped at the last element. For example, 28 samples
// at p 0.9 give 25.2, truncated to 25, so the 26th smallest. An empty vector gives 0.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Seconds for one request, or -1 when it fails.
double timed(QNetworkAccessManager& nam, const QUrl& url, const QByteArray& body, bool post, QByteArray* reply)
{
    // Each call builds its own request and spins a local event loop until the reply finishes, so
    // requests run strictly one after another. The content type is set on GETs too.
    QNetworkRequest rq(url);
    rq.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QElapsedTimer clock;
    clock.start();
    QNetworkReply* r = post ? nam.post(rq, body) : nam.get(rq);
    QEventLoop loop;
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // The time is taken once the finished signal arrives, before the body is read out of the
    // reply.
    const double s = clock.nsecsElapsed() / 1e9;
    *reply = r->readAll();
    const bool ok = r->error() == QNetworkReply::NoError;
    // The local loop has returned, so the reply can be deleted right away instead of with
    // deleteLater.
    delete r;
    return ok ? s : -1;
}

// Inserts kScenes rows in one transaction, so there is a single commit. It returns false after
// printing the driver's error when open or transaction fails. It returns false without committing
// at the first insert that fails.
bool seed(QSqlDatabase db)
{
    if (!db.open() || !db.transaction()) {
        std::fprintf(stderr, "seeding: %s\n", db.lastError().text().toUtf8().constData());
        return false;
    }
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("INSERT INTO scenes (id, name, size, uploaded, kind, user_name) VALUES (?, ?, ?, ?, ?, ?)"));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < kScenes; ++i) {
        // Ids are the row number in hexadecimal, zero-padded to 32 characters: row 255 gives
        // thirty zeros followed by "ff".
        q.addBindValue(QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("escena %1.qvx2").arg(i));
        q.addBindValue(qint64(100000 + i));
        // Upload times step back one minute per row from now, so row 0 is the newest and row 9999
        // is about a week older.
        q.addBindValue(now - qint64(i) * 60000);
        q.addBindValue(QStringLiteral("viewer"));
        // Rows are spread over 40 owner names, bench0 to bench39, with 250 rows each.
        q.addBindValue(QStringLiteral("bench%1").arg(i % 40));
        if (!q.exec())
            return false;
    }
    return db.commit();
}

// Starts the server with the extra arguments plus --public-list. It times runs logins, then four
// times as many GETs of "/", prints one table row and stops the server. A login counts only when
// the request succeeds and the body holds status="OK".
void measure(const char* label, ShareServerProcess& server, const QStringList& extra, int runs)
{
    if (!server.start(extra + QStringList{QStringLiteral("--public-list")})) {
        std::fprintf(stderr, "%s: the server did not start\n", label);
        return;
    }
    QNetworkAccessManager nam;
    QByteArray reply;
    std::vector<double> logins;
    for (int i = 0; i < runs; ++i) {
        const double s =
            timed(nam, server.url(QStringLiteral("/ws/login.php")), "name=bench&pass=bench-clave", true, &reply);
        if (s > 0 && reply.contains("status=\"OK\""))
            logins.push_back(s);
    }
    std::vector<double> lists;
    qsizetype pageBytes = 0;
    for (int i = 0; i < runs * 4; ++i) {
        const double s = timed(nam, server.url(QStringLiteral("/")), {}, false, &reply);
        if (s > 0)
            lists.push_back(s);
        // Set from every reply, failed or not, so the figure is the last reply's size.
        pageBytes = reply.size();
    }
    // Logins per second is the inverse of the median login: a 0.25 s median prints 4.00. List
    // times are printed in milliseconds.
    std::printf("| %s | %.3f | %.2f | %.1f | %.1f | %.0f |\n", label, median(logins), 1.0 / median(logins),
                median(lists) * 1000, percentile(lists, 0.9) * 1000, pageBytes / 1024.0);
    server.stop();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::printf("| database | login median s | logins/s (one at a time) | GET / with %d scenes median ms | p90 ms | "
                "page KiB |\n",
                kScenes);
    std::printf("|---|---|---|---|---|---|\n");

    {
        // The server and its database handle live in this block, so they are gone before
        // removeDatabase releases the named connection.
        ShareServerProcess server;
        if (!server.addUser(QStringLiteral("bench"), "bench-clave"))
            return 1;
        // A named connection, so it can be removed once the block ends. The rows go straight into
        // the SQLite file in the server's data directory before measure starts the server.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sqlite"));
        db.setDatabaseName(server.dataDir() + QStringLiteral("/share.sqlite"));
        const bool seeded = seed(db);
        db.close();
        if (seeded)
            measure("SQLite (default)", server, {}, runs);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sqlite"));

    PostgresCluster cluster;
    // When the cluster does not start, only the SQLite row is printed and the program still exits
    // with 0.
    if (!cluster.start()) {
        std::fprintf(stderr, "PostgreSQL left out: %s\n", cluster.problem().toUtf8().constData());
        return 0;
    }
    {
        ShareServerProcess server;
        const QStringList db{QStringLiteral("--database"), cluster.socketUrl()};
        // The user is added through the server's add-user command against the cluster, with the
        // password fed on standard input.
        if (server.command(QStringList{QStringLiteral("add-user")} + db + QStringList{QStringLiteral("bench")},
                           "bench-clave\n") != 0)
            return 1;
        QSqlDatabase pg = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pg"));
        // The socket directory is given as the host name, so the driver connects over the
        // cluster's local socket.
        pg.setHostName(cluster.socketDir());
        pg.setPort(cluster.port());
        pg.setUserName(PostgresCluster::user());
        pg.setDatabaseName(PostgresCluster::databaseName());
        const bool seeded = seed(pg);
        pg.close();
        if (seeded)
            measure("PostgreSQL 15 (socket)", server, db, runs);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pg"));
    return 0;
}
