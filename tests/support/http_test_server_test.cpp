#include "http_test_server.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

namespace {

struct Fetched
{
    QNetworkReply::NetworkError error;
    int status;
    QByteArray body;
};

Fetched fetch(QNetworkAccessManager &nam, const QUrl &url, const QByteArray &postBody = {})
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = postBody.isNull() ? nam.get(request) : nam.post(request, postBody);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    EXPECT_TRUE(finished.wait(5000));
    Fetched f{reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    return f;
}

} // namespace

TEST(HttpTestServer, AnswersRoutesAndLogsRequests)
{
    test::HttpTestServer server;
    ASSERT_NE(server.port(), 0);
    server.route("/player_api.php", [](const test::HttpRequest &r) {
        return test::HttpResponse::json("{\"action\":\"" + r.query.queryItemValue("action").toUtf8() + "\"}");
    });
    QNetworkAccessManager nam;

    const Fetched ok = fetch(nam, server.url("/player_api.php?username=a%26b&action=get_live_streams"));
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "{\"action\":\"get_live_streams\"}");

    const Fetched missing = fetch(nam, server.url("/nowhere"));
    EXPECT_EQ(missing.status, 404);

    const Fetched posted = fetch(nam, server.url("/api/tv-sync.php"), "{\"device_id\":\"x\"}");
    EXPECT_EQ(posted.status, 404);

    ASSERT_EQ(server.requests().size(), 3);
    const test::HttpRequest first = server.requestsTo("/player_api.php").value(0);
    EXPECT_EQ(first.method, "GET");
    EXPECT_EQ(first.query.queryItemValue("username", QUrl::FullyDecoded), "a&b");
    const test::HttpRequest post = server.requestsTo("/api/tv-sync.php").value(0);
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.body, "{\"device_id\":\"x\"}");
    EXPECT_EQ(post.headers.value("content-type"), "application/json");
}

TEST(HttpTestServer, DelaysAndDropsConnections)
{
    test::HttpTestServer server;
    test::HttpResponse slow = test::HttpResponse::json("{}");
    slow.delayMs = 150;
    server.route("/slow", slow);
    test::HttpResponse dropped;
    dropped.closeAbruptly = true;
    server.route("/drop", dropped);
    QNetworkAccessManager nam;

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(fetch(nam, server.url("/slow")).status, 200);
    EXPECT_GE(clock.elapsed(), 140);

    const Fetched drop = fetch(nam, server.url("/drop"));
    EXPECT_NE(drop.error, QNetworkReply::NoError);
    EXPECT_EQ(drop.status, 0);
}

TEST(HttpTestServer, TricklesAndCutsAnswers)
{
    test::HttpTestServer server;
    test::HttpResponse trickle = test::HttpResponse::text("abcdef");
    trickle.trickleMs = 40;
    server.route("/trickle", trickle);
    test::HttpResponse cut = test::HttpResponse::text("0123456789");
    cut.cutAfter = 4;
    server.route("/cut", cut);
    QNetworkAccessManager nam;

    // The headers at once, then one byte at a time.
    QNetworkReply *reply = nam.get(QNetworkRequest(server.url("/trickle")));
    QSignalSpy arrivals(reply, &QNetworkReply::readyRead);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->readAll(), "abcdef");
    EXPECT_GE(arrivals.count(), 3);
    reply->deleteLater();

    // The status and part of the body, then the connection is gone. Qt reports
    // the close as RemoteHostClosedError, or, when the close lands with the last
    // bytes, as a finished reply short of its announced length; the client must
    // take both as a cut answer (its own tests hold it to that), so here only
    // what the server sent is checked.
    QNetworkReply *cutReply = nam.get(QNetworkRequest(server.url("/cut")));
    QSignalSpy cutFinished(cutReply, &QNetworkReply::finished);
    ASSERT_TRUE(cutFinished.wait(5000));
    EXPECT_EQ(cutReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_EQ(cutReply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), 10);
    EXPECT_EQ(cutReply->readAll(), "0123");
    EXPECT_TRUE(cutReply->error() == QNetworkReply::RemoteHostClosedError
                || cutReply->error() == QNetworkReply::NoError)
        << cutReply->error();
    cutReply->deleteLater();
}
