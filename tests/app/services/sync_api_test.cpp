#include "services/sync_api.h"

#include "http_test_server.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

TEST(SyncApiPoster, SendsTheBodyAsJsonAndGivesTheSuccessfulAnswer)
{
    test::HttpTestServer server;
    server.route("/api/favorites-get.php", test::HttpResponse::json(R"({"success":true,"live":["1","2"]})"));
    qputenv("ZUVEX_SERVICE_URL", server.baseUrl().toUtf8());
    test::LogCapture log;

    const auto answer = test::await(SyncApi::poster(
        "favorites-get.php", JsonObjectWriter().add(u"firebase_uid", QStringLiteral("u1")).add(u"account_id", 7)));

    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->value("live").toArray().size(), 2);
    const auto requests = server.requestsTo("/api/favorites-get.php");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.value("content-type"), "application/json");
    EXPECT_FALSE(requests[0].headers.contains("authorization"));
    // Members in the order written.
    EXPECT_EQ(requests[0].body, R"({"firebase_uid":"u1","account_id":7})");
    EXPECT_TRUE(log.lines().isEmpty());
}

// Only HTTP 200 with the JSON boolean true is a success; everything else is
// nothing, logged only for a status or an error.
TEST(SyncApiPoster, EveryFailureGivesNothing)
{
    test::HttpTestServer server;
    qputenv("ZUVEX_SERVICE_URL", server.baseUrl().toUtf8());
    test::HttpResponse drop;
    drop.closeAbruptly = true;
    test::HttpResponse badUtf8 = test::HttpResponse::json("{\"success\":true,\"x\":\"\xff\"}");

    const struct
    {
        const char *name;
        test::HttpResponse response;
        QString expectedLog; // empty: no line
    } cases[] = {
        {"success as 1", test::HttpResponse::json(R"({"success":1})"), {}},
        {"success as text", test::HttpResponse::json(R"({"success":"true"})"), {}},
        {"success false", test::HttpResponse::json(R"({"success":false})"), {}},
        {"array", test::HttpResponse::json(R"([{"success":true}])"), {}},
        {"status 500", test::HttpResponse::json(R"({"success":true})", 500), "sync t.php: HTTP 500"},
        {"not json", test::HttpResponse::text("<html>oops</html>"), "sync t.php: échec (FormatException)"},
        {"invalid utf-8", badUtf8, "sync t.php: échec (FormatException)"},
        {"connection dropped", drop, "sync t.php: échec (NetworkException)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/api/t.php", c.response);
        test::LogCapture log;
        EXPECT_FALSE(test::await(SyncApi::poster("t.php", {})).has_value());
        if (c.expectedLog.isEmpty())
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
        else
            EXPECT_EQ(log.lines(), QStringList{c.expectedLog});
    }
}

TEST(SyncApiPoster, LatinOneAnswerIsDecodedByItsCharset)
{
    test::HttpTestServer server;
    qputenv("ZUVEX_SERVICE_URL", server.baseUrl().toUtf8());
    test::HttpResponse latin = test::HttpResponse::json("{\"success\":true,\"name\":\"caf\xe9\"}");
    latin.contentType = "application/json; charset=ISO-8859-1";
    server.route("/api/t.php", latin);

    const auto answer = test::await(SyncApi::poster("t.php", {}));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->value("name").toString(), QString::fromUtf8("café"));
}
