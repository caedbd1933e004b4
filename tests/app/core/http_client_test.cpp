#include "core/errors.h"
#include "core/http_client.h"
#include "models/json_document.h"
#include "http_test_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

TEST(HttpClient, ReturnsEveryStatusWithBodyAndHeaders)
{
    test::HttpTestServer server;
    server.route("/ok", test::HttpResponse::json("{\"a\":1}"));
    server.route("/missing", test::HttpResponse::text("gone", 404));
    server.route("/api/echo", [](const test::HttpRequest &r) { return test::HttpResponse::json(r.body); });

    const HttpResponse ok = test::await(HttpClient::get(server.url("/ok"), 5s));
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "{\"a\":1}");
    EXPECT_EQ(ok.header("content-type"), "application/json");

    const HttpResponse missing = test::await(HttpClient::get(server.url("/missing"), 5s));
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "gone");

    const HttpResponse echoed = test::await(HttpClient::postJson(server.url("/api/echo"), "{\"x\":true}", 5s));
    EXPECT_EQ(echoed.body, "{\"x\":true}");
    EXPECT_EQ(server.requestsTo("/api/echo").value(0).headers.value("content-type"), "application/json");
}

TEST(HttpClient, TimeOutBoundsTheWholeExchange)
{
    test::HttpTestServer server;
    test::HttpResponse hang;
    hang.hang = true;
    server.route("/hang", hang);

    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(test::await(HttpClient::get(server.url("/hang"), 200ms)), TimeoutException);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(HttpClient, FailuresNeverQuoteTheAddress)
{
    test::HttpTestServer server;
    test::HttpResponse drop;
    drop.closeAbruptly = true;
    server.route("/drop", drop);

    const struct
    {
        QUrl url;
        QString expectedType;
    } cases[] = {
        {server.url("/drop?username=u&password=secret"), "NetworkException"},
        {QUrl("http://127.0.0.1:1/player_api.php?password=secret"), "NetworkException"},
        {QUrl("ftp://host/file?password=secret"), "FormatException"},
        {QUrl("not a url"), "FormatException"},
    };
    for (const auto &c : cases) {
        try {
            test::await(HttpClient::get(c.url, 5s));
            ADD_FAILURE() << "no error for " << c.url.host().toStdString();
        } catch (const AppException &e) {
            EXPECT_EQ(e.typeName(), c.expectedType);
            EXPECT_FALSE(e.message().contains("secret"));
            EXPECT_FALSE(e.message().contains("password"));
        }
    }
}

// A connection lost after the status line is a network failure, not an
// answer: the half-received body is never handed on.
TEST(HttpClient, AnswerCutOffAfterItsStatusIsANetworkError)
{
    test::HttpTestServer server;
    for (const int status : {200, 404, 500}) {
        test::HttpResponse cut = test::HttpResponse::json(R"({"user_info":{"auth":1},"server_info":{}})", status);
        cut.cutAfter = 12;
        server.route("/cut", cut);
        EXPECT_THROW(test::await(HttpClient::get(server.url("/cut"), 5s)), NetworkException) << status;
        EXPECT_THROW(test::await(HttpClient::postJson(server.url("/cut"), "{}", 5s)), NetworkException) << status;
    }
}

// The time-out bounds the whole exchange, not the silences within it: an
// answer that keeps arriving a byte at a time is still cut off, while one
// that ends in time is read whole.
TEST(HttpClient, TimeOutBoundsTheExchangeNotItsSilences)
{
    test::HttpTestServer server;
    test::HttpResponse endless = test::HttpResponse::json(QByteArray(200, 'x'));
    endless.trickleMs = 20; // 4 s in all, never silent for long
    server.route("/endless", endless);
    test::HttpResponse slow = test::HttpResponse::json("[1,2,3]");
    slow.trickleMs = 40;
    server.route("/slow", slow);

    EXPECT_THROW(test::await(HttpClient::get(server.url("/endless"), 500ms)), TimeoutException);
    EXPECT_EQ(test::await(HttpClient::get(server.url("/slow"), 5s)).body, "[1,2,3]");
}

namespace {

// Waits for a request that never gets an answer and records how long it
// took to give up.
QCoro::Task<> timeOut(QUrl url, std::chrono::milliseconds limit, std::shared_ptr<QList<qint64>> waitedNs)
{
    QElapsedTimer clock;
    clock.start();
    try {
        QCoro::Task<HttpResponse> request = HttpClient::get(url, limit);
        co_await std::move(request);
    } catch (const TimeoutException &) {
    }
    waitedNs->append(clock.nsecsElapsed());
}

} // namespace

// A time-out is a minimum: it never ends the wait before its time, whenever
// within the second the request starts (a coarse timer would, by up to 5 %).
TEST(HttpClient, TimeOutNeverEndsEarly)
{
    test::HttpTestServer server;
    test::HttpResponse hang;
    hang.hang = true;
    server.route("/hang", hang);

    constexpr int kRequests = 12;
    constexpr auto kLimit = 400ms;
    auto waitedNs = std::make_shared<QList<qint64>>();
    std::vector<QCoro::Task<>> requests;
    for (int i = 0; i < kRequests; ++i) {
        requests.push_back(timeOut(server.url("/hang"), kLimit, waitedNs));
        QTest::qWait(33); // start each at another point of the second
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return waitedNs->size() == kRequests; }, 10000));
    for (const qint64 ns : std::as_const(*waitedNs))
        EXPECT_GE(ns, std::chrono::nanoseconds(kLimit).count());
}

// Large answers, with and without an announced length, come back whole and
// with the JSON parser's padding free after them, so that they are parsed
// where they lie.
TEST(HttpClient, BodyComesWholeWithRoomForTheParserAfterIt)
{
    QByteArray big;
    for (int i = 0; big.size() < (6 << 20); ++i)
        big += "{\"stream_id\":" + QByteArray::number(i) + ",\"name\":\"Film " + QByteArray::number(i) + "\"},";
    test::HttpTestServer server;
    server.route("/length", test::HttpResponse::json(big));
    test::HttpResponse unannounced = test::HttpResponse::json({});
    unannounced.stream = test::HttpStream{big, 0, 0, false};
    server.route("/stream", unannounced);
    server.route("/small", test::HttpResponse::json("[]"));

    for (const char *path : {"/length", "/stream", "/small"}) {
        HttpResponse response = test::await(HttpClient::get(server.url(path), 20s));
        EXPECT_EQ(response.body, QLatin1String(path) == QLatin1String("/small") ? QByteArray("[]") : big) << path;
        EXPECT_GE(response.body.data_ptr().freeSpaceAtEnd(), JsonDocument::readablePadding()) << path;
    }
}

namespace {

// Serves one answer from a thread of its own, so that the whole answer
// reaches the client's network thread even while the interface thread is
// held up.
class ThreadedServer
{
public:
    explicit ThreadedServer(QByteArray answer)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_listener, 1) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, answer = std::move(answer)] {
            pollfd readable{m_listener, POLLIN, 0};
            if (::poll(&readable, 1, 20000) != 1)
                return;
            const int client = ::accept(m_listener, nullptr, nullptr);
            QByteArray request;
            char chunk[4096];
            while (!request.contains("\r\n\r\n")) {
                const ssize_t got = ::read(client, chunk, sizeof chunk);
                if (got <= 0)
                    break;
                request.append(chunk, got);
            }
            for (qsizetype sent = 0; sent < answer.size();) {
                const ssize_t written = ::write(client, answer.constData() + sent, size_t(answer.size() - sent));
                if (written <= 0)
                    break;
                sent += written;
            }
            ::close(client);
        });
    }
    ~ThreadedServer()
    {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/films").arg(m_port)); }

private:
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

} // namespace

// An interface thread held up while a large answer arrives finds it all
// waiting at once: it is moved over several turns of the event loop, and
// still comes back whole, with and without an announced length.
TEST(HttpClient, AnAnswerThatArrivedAllAtOnceComesBackWhole)
{
    QByteArray big;
    for (int i = 0; big.size() < (12 << 20); ++i)
        big += "{\"stream_id\":" + QByteArray::number(i) + ",\"name\":\"Film " + QByteArray::number(i) + "\"},";
    for (const bool withLength : {true, false}) {
        QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
        if (withLength)
            answer += "Content-Length: " + QByteArray::number(big.size()) + "\r\n";
        answer += "\r\n" + big;
        ThreadedServer threadedServer(answer);
        QTimer::singleShot(20ms, [] { QThread::msleep(700); });
        HttpResponse response = test::await(HttpClient::get(threadedServer.url(), 20s));
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body.size(), big.size()) << withLength;
        EXPECT_TRUE(response.body == big) << withLength;
        EXPECT_GE(response.body.data_ptr().freeSpaceAtEnd(), JsonDocument::readablePadding()) << withLength;
    }
}
