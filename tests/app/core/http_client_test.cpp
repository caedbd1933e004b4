#include "core/errors.h"
#include "core/http_client.h"
#include "http_test_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QElapsedTimer>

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
