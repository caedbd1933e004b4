#include "services/windows_update_service.h"

#include "http_test_server.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

TEST(WindowsUpdateService, ComparesVersionsSegmentBySegment)
{
    const struct
    {
        const char *candidate;
        const char *installed;
        bool newer;
    } cases[] = {
        {"1.2.10", "1.2.9", true}, {"V2.0", "1.9.9", true},   {"1.2", "1.2.0", false},
        {"1.2.0+7", "1.2.0", false}, {"1.2.x", "1.2.0", false}, {"1.3", "1.2.x", true},
        {"1.2.9", "1.2.10", false},  {" v1.0.1 ", "1.0.0+1", true}, {"1.0.0", "1.0.0+1", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WindowsUpdateService::estPlusRecente(c.candidate, c.installed), c.newer)
            << c.candidate << " vs " << c.installed;
}

class WindowsUpdateCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WindowsUpdateService::resetForTests();
        qputenv("ZUVEX_SERVICE_URL", server.baseUrl().toUtf8());
    }
    std::optional<UpdateOffer> check(const test::HttpResponse &answer, QObject *nav)
    {
        server.route("/api/windows-version.php", answer);
        return test::await(WindowsUpdateService::verifier(nav));
    }

    test::HttpTestServer server;
    QObject navigator;
};

TEST_F(WindowsUpdateCheck, NewerHttpsVersionIsOfferedOncePerProcess)
{
    QSignalSpy offered(WindowsUpdateService::instance(), &WindowsUpdateService::updateOffered);
    test::LogCapture log;
    const auto answer = test::HttpResponse::json(R"({"version":" 99.0.1 ","url":"https://example.test/zuvex.exe","x":1})");

    const auto offer = check(answer, &navigator);
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(offer->version, "99.0.1");
    EXPECT_EQ(offer->link, QUrl("https://example.test/zuvex.exe"));
    ASSERT_EQ(offered.count(), 1);
    EXPECT_EQ(offered[0][0].toString(), "99.0.1");
    EXPECT_EQ(server.requestsTo("/api/windows-version.php").value(0).method, "GET");
    EXPECT_TRUE(log.lines().isEmpty());

    // The dialog was shown: later checks offer nothing and ask nothing.
    EXPECT_FALSE(check(answer, &navigator).has_value());
    EXPECT_EQ(server.requestCount("/api/windows-version.php"), 1);
    EXPECT_EQ(offered.count(), 1);
}

TEST_F(WindowsUpdateCheck, NothingIsOfferedWithoutANewerSafeLinkOrANavigator)
{
    const struct
    {
        const char *name;
        test::HttpResponse answer;
        bool withNavigator;
        QString expectedLog; // empty: no line
    } cases[] = {
        {"http link", test::HttpResponse::json(R"({"version":"99.0","url":"http://example.test/zuvex.exe"})"), true,
         QString::fromUtf8("windows-version: lien ignoré (schéma non https)")},
        {"empty version", test::HttpResponse::json(R"({"version":"  ","url":"https://example.test/a"})"), true, {}},
        {"missing url", test::HttpResponse::json(R"({"version":"99.0"})"), true, {}},
        {"not newer", test::HttpResponse::json(R"({"version":"1.0","url":"https://example.test/a"})"), true, {}},
        {"no navigator", test::HttpResponse::json(R"({"version":"99.0","url":"https://example.test/a"})"), false, {}},
        {"status 404", test::HttpResponse::json("{}", 404), true, "windows-version: HTTP 404"},
        {"not json", test::HttpResponse::text("<html/>"), true,
         QString::fromUtf8("windows-version: contrôle impossible (FormatException)")},
        {"array", test::HttpResponse::json("[]"), true,
         QString::fromUtf8("windows-version: contrôle impossible (TypeException)")},
    };
    QSignalSpy offered(WindowsUpdateService::instance(), &WindowsUpdateService::updateOffered);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        EXPECT_FALSE(check(c.answer, c.withNavigator ? &navigator : nullptr).has_value());
        if (c.expectedLog.isEmpty())
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
        else
            EXPECT_EQ(log.lines(), QStringList{c.expectedLog});
        EXPECT_FALSE(WindowsUpdateService::dialogShown());
    }
    EXPECT_EQ(offered.count(), 0);
}

TEST_F(WindowsUpdateCheck, NavigatorGoneBeforeTheAnswerShowsNothing)
{
    auto nav = std::make_unique<QObject>();
    test::HttpResponse answer = test::HttpResponse::json(R"({"version":"99.0","url":"https://example.test/a"})");
    server.route("/api/windows-version.php", [&nav, answer](const test::HttpRequest &) {
        nav.reset();
        return answer;
    });
    EXPECT_FALSE(test::await(WindowsUpdateService::verifier(nav.get())).has_value());
    EXPECT_FALSE(WindowsUpdateService::dialogShown());
}
