// The share server under a class: pages a second and the 95th-percentile latency of a scene's page
// with 30 clients of 2 keep-alive connections each; upload throughput for one 45 MB scene and for 8 at
// once (full speed over loopback); the server's peak memory over its idle size for one upload. Medians
// of several runs; a fresh server for each memory run.
//   build/bench/share/bench_share_server [runs]
#include "ArchiveBytes.h"
#include "ShareServerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Thirty clients times two connections gives 60 sockets per page run.
constexpr int kClients = 30;
constexpr int kConnectionsPerClient = 2;
// Length of each page run; pages per second divides the answers counted by the time actually
// waited.
constexpr int kPagesMs = 5000;
// Decimal bytes (45,000,000), so the MB/s figures divide by 1e6, not by 2^20.
constexpr int kUploadBytes = 45 * 1000 * 1000;
constexpr int kParallelUploads = 8;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The index is p times the size, truncated and capped at the last element. For example, 200
// latencies at p 0.95 give index 190. An empty vector gives 0.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// A field of /proc/PID/status ("VmHWM:", "VmRSS:"), MiB.
double procStatusMiB(qint64 pid, const char* field)
{
    // Reads the kB number after the colon on the first line starting with field: "VmHWM:   20480
    // kB" gives 20.0. It returns 0 when the file cannot be opened or the field is absent.
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return double(line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLongLong()) / 1024.0;
    return 0;
}

// Takes one whole answer off the front of `got`; its status, or 0 while it is not whole.
int takeAnswer(QByteArray* got)
{
    // An answer is whole once the blank line after its headers has come, followed by the body
    // length from Content-Length. Without that header the body counts as empty. For headers ending
    // at offset 100 with Content-Length 50, total is 154.
    const qsizetype end = got->indexOf("\r\n\r\n");
    if (end < 0)
        return 0;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(?i)\r\ncontent-length: *(\\d+)"))
                                          .match(QString::fromLatin1(got->left(end)));
    const qsizetype total = end + 4 + (m.hasMatch() ? m.captured(1).toLongLong() : 0);
    if (got->size() < total)
        return 0;
    // The status is bytes 9 to 11, the three digits after "HTTP/1.1 ".
    const int status = got->mid(9, 3).toInt();
    // Only this answer is removed, so bytes already received of a following answer stay in got.
    got->remove(0, total);
    return status;
}

// One keep-alive connection asking for a page again as soon as the last one is whole.
struct PageConnection
{
    QTcpSocket socket;
    QByteArray request;
    QByteArray got;
    // Restarted at each ask, so a latency runs from writing the request to having its whole
    // answer.
    QElapsedTimer since;
    int failures = 0;

    void ask()
    {
        since.start();
        socket.write(request);
    }
};

// Result of one page run: the rate over the whole wait, median and 95th-percentile latency in
// milliseconds, and the count of answers whose status was not 200.
struct PageRun
{
    double pagesPerSecond = 0;
    double p50Ms = 0;
    double p95Ms = 0;
    int failures = 0;
};

// Opens all connections, waiting up to 5 s for each. Every connection then writes its request and,
// on each whole answer, records the latency and writes again, keeping exactly one request in
// flight per socket. QTest::qWait runs the event loop for kPagesMs. The lambdas capture latencies
// and run by reference, so they are disconnected before this returns.
PageRun pages(quint16 port, const QByteArray& path)
{
    std::vector<std::unique_ptr<PageConnection>> connections;
    for (int i = 0; i < kClients * kConnectionsPerClient; ++i) {
        auto c = std::make_unique<PageConnection>();
        c->request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Language: es\r\n\r\n";
        c->socket.connectToHost(QHostAddress::LocalHost, port);
        c->socket.waitForConnected(5000);
        connections.push_back(std::move(c));
    }
    std::vector<double> latencies;
    PageRun run;
    for (auto& c : connections) {
        PageConnection* p = c.get();
        QObject::connect(&p->socket, &QTcpSocket::readyRead, [p, &latencies, &run] {
            p->got += p->socket.readAll();
            // One read may hold several whole answers or only part of one. The loop takes each
            // whole answer in turn, and a status of 0 ends it to wait for more bytes.
            while (const int status = takeAnswer(&p->got)) {
                latencies.push_back(double(p->since.nsecsElapsed()) / 1e6);
                if (status != 200)
                    ++run.failures;
                p->ask();
            }
        });
        p->ask();
    }
    QElapsedTimer t;
    t.start();
    QTest::qWait(kPagesMs);
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    // disconnect() with no arguments drops every connection from the socket, including the lambda
    // that refers to this function's locals.
    for (auto& c : connections)
        c->socket.disconnect();
    run.pagesPerSecond = double(latencies.size()) / seconds;
    run.p50Ms = percentile(latencies, 0.5);
    run.p95Ms = percentile(latencies, 0.95);
    return run;
}

QByteArray uploadRequest(const QByteArray& token, const QByteArray& scene)
{
    // Multipart body with the token in field id and the scene in file field qqfile. The
    // Content-Length below is computed from it, so the whole request is one buffer.
    const QByteArray body = "--B0undary\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n" + token +
                            "\r\n--B0undary\r\nContent-Disposition: form-data; name=\"qqfile\"; "
                            "filename=\"escena.qvx2\"\r\n\r\n" +
                            scene + "\r\n--B0undary--\r\n";
    return "POST /ws/form.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=B0undary\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Sends `count` uploads at once at full speed; seconds until the last answer, or -1 when one is not OK.
double uploadAll(quint16 port, const QByteArray& request, int count, QByteArray* firstAnswer = nullptr)
{
    // Every socket is connected and written at once without waiting; the writes go out as the
    // event loop runs. The clock starts before the first connect, so connection setup is part of
    // the time.
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    std::vector<QByteArray> got(static_cast<size_t>(count));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(QHostAddress::LocalHost, port);
        sockets.back()->write(request);
    }
    int answered = 0;
    bool allOk = true;
    std::vector<bool> done(static_cast<size_t>(count), false);
    // Polls every unfinished socket after each event pass, for at most 300 s. A timeout leaves
    // answered below count, and the function returns -1.
    while (answered < count && t.elapsed() < 300000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i < count; ++i) {
            if (done[size_t(i)])
                continue;
            got[size_t(i)] += sockets[size_t(i)]->readAll();
            // takeAnswer works on a copy, so got keeps the whole answer for firstAnswer.
            QByteArray copy = got[size_t(i)];
            if (const int status = takeAnswer(&copy)) {
                done[size_t(i)] = true;
                ++answered;
                allOk = allOk && status == 200;
                if (firstAnswer && firstAnswer->isEmpty())
                    *firstAnswer = got[size_t(i)];
            }
        }
    }
    return allOk && answered == count ? double(t.nsecsElapsed()) / 1e9 : -1;
}

// Returns the hex text of the first <id> element in the login reply. It reads until </response>
// arrives or 30 s pass without data, and returns empty when there is no match.
QByteArray login(quint16 port)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    s.waitForConnected(5000);
    const QByteArray body = "name=bench&pass=bench-clave";
    s.write("POST /ws/login.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(body.size()) +
            "\r\n\r\n" + body);
    QByteArray got;
    while (!got.contains("</response>") && s.waitForReadyRead(30000))
        got += s.readAll();
    return QRegularExpression(QStringLiteral("<id>([0-9a-f]+)</id>"))
        .match(QString::fromLatin1(got))
        .captured(1)
        .toLatin1();
}

// Adds the bench user and starts with --max-per-address 0; used for the shared server and for each
// fresh one.
bool startServer(ShareServerProcess* server)
{
    return server->addUser(QStringLiteral("bench"), "bench-clave") &&
           server->start({QStringLiteral("--max-per-address"), QStringLiteral("0")});
}

} // namespace

int main(int argc, char* argv[])
{
    // The test archives draw their logo with QImage.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // Built once and reused by every timed upload.
    const QByteArray scene = testutil::viewerArchiveOfSize(kUploadBytes);

    ShareServerProcess server;
    if (!startServer(&server)) {
        std::fprintf(stderr, "the share server did not start\n");
        return 1;
    }
    const QByteArray token = login(server.port());
    QByteArray answer;
    // A 200,000-byte upload stores one scene; its answer carries the link whose page the page runs
    // request.
    if (uploadAll(server.port(), uploadRequest(token, testutil::viewerArchiveOfSize(200 * 1000)), 1, &answer) < 0) {
        std::fprintf(stderr, "the first upload failed\n");
        return 1;
    }
    const QString link = QRegularExpression(QStringLiteral("<message>[a-z]+://[^/]+(/s/[0-9a-f]+)</message>"))
                             .match(QString::fromUtf8(answer))
                             .captured(1);

    std::vector<double> rates, p50, p95;
    int failures = 0;
    for (int r = 0; r < runs; ++r) {
        const PageRun run = pages(server.port(), link.toLatin1());
        rates.push_back(run.pagesPerSecond);
        p50.push_back(run.p50Ms);
        p95.push_back(run.p95Ms);
        failures += run.failures;
    }
    std::printf("| scene page, %d clients x %d keep-alive | pages/s | p50 ms | p95 ms | not 200 | runs |\n", kClients,
                kConnectionsPerClient);
    std::printf("|---|---|---|---|---|---|\n");
    std::printf("| median | %.0f | %.1f | %.1f | %d | %d |\n\n", median(rates), median(p50), median(p95), failures,
                runs);
    std::fflush(stdout);

    std::vector<double> one, many, peak;
    for (int r = 0; r < runs; ++r) {
        // A fresh server for each: its peak memory is this upload's.
        ShareServerProcess fresh;
        if (!startServer(&fresh))
            return 1;
        const QByteArray freshToken = login(fresh.port());
        const QByteArray freshRequest = uploadRequest(freshToken, scene);
        // VmHWM is the peak so far. Reading it after start and login and again after the upload
        // isolates the growth caused by that one upload.
        const double idle = procStatusMiB(fresh.pid(), "VmHWM:");
        const double s = uploadAll(fresh.port(), freshRequest, 1);
        if (s < 0) {
            std::fprintf(stderr, "an upload failed\n");
            return 1;
        }
        // For example, one upload taking 0.5 s gives 45 / 0.5 = 90 MB/s.
        one.push_back(double(kUploadBytes) / 1e6 / s);
        peak.push_back(procStatusMiB(fresh.pid(), "VmHWM:") - idle);
        // The parallel uploads run on the same server only after its peak has been read, so they
        // do not enter the peak figure.
        const double s8 = uploadAll(fresh.port(), freshRequest, kParallelUploads);
        if (s8 < 0) {
            std::fprintf(stderr, "a parallel upload failed\n");
            return 1;
        }
        // Total rate: 360 MB over the time until the last of the eight answers.
        many.push_back(double(kUploadBytes) * kParallelUploads / 1e6 / s8);
    }
    std::printf("| upload of %d MB | MB/s one | MB/s %d at once (total) | server peak over idle, MiB | runs |\n",
                kUploadBytes / 1000000, kParallelUploads);
    std::printf("|---|---|---|---|---|\n");
    std::printf("| median | %.0f | %.0f | %.0f | %d |\n", median(one), median(many), median(peak), runs);
    return 0;
}
