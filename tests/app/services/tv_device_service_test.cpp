#include "services/tv_device_service.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "platform/version_info.h"
#include "services/sync_identity.h"

#include "http_test_server.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

class TvDeviceServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::reloadForTests(dir.filePath("preferences.json"));
        TvDeviceService::resetForTests();
        qputenv("ZUVEX_SERVICE_URL", server.baseUrl().toUtf8());
    }
    // A new run of the program on the same installation.
    void restart()
    {
        test::await(Preferences::instance().flush());
        Preferences::reloadForTests(dir.filePath("preferences.json"));
        TvDeviceService::resetForTests();
    }

    QTemporaryDir dir;
    test::HttpTestServer server;
};

TEST_F(TvDeviceServiceTest, DeviceIdIsMadeOnceAndKeptForTheInstallation)
{
    test::LogCapture log;

    // Two first callers overlapping on a fresh installation get one id.
    auto first = TvDeviceService::deviceId();
    auto second = TvDeviceService::deviceId();
    const QString id = test::await(std::move(first));
    EXPECT_EQ(test::await(std::move(second)), id);

    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(Preferences::instance().getString("tv_device_id"), id);
    EXPECT_EQ(log.lines(), QStringList{QString::fromUtf8("TvDeviceService: identifiant TV créé")});

    // Later runs and the disconnect keep it.
    test::await(TvDeviceService::memoriserCompte(12, SyncIdentity::signOutEpoch()));
    test::await(TvDeviceService::oublierCompte());
    restart();
    EXPECT_EQ(test::await(TvDeviceService::deviceId()), id);
    EXPECT_EQ(log.lines().size(), 1);
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(id));

    EXPECT_NE(TvDeviceService::_genererId(), TvDeviceService::_genererId());
}

TEST_F(TvDeviceServiceTest, DeviceIdThatDoesNotReachTheDiskIsNotKept)
{
    const QString path = test::unwritablePath(QStringLiteral("preferences.json"));
    Preferences::reloadForTests(path);

    EXPECT_THROW(test::await(TvDeviceService::deviceId()), StorageException);
    EXPECT_FALSE(Preferences::instance().containsKey("tv_device_id"));
    // Nothing goes out with an id that the next run would not have.
    EXPECT_EQ(test::await(TvDeviceService::synchroniser()), std::nullopt);
    EXPECT_EQ(server.requestCount("/api/tv-sync.php"), 0);

    // Once the disk takes it, the id is made, stored and kept.
    ASSERT_TRUE(QFile::remove(QFileInfo(path).path()));
    const QString id = test::await(TvDeviceService::deviceId());
    Preferences::reloadForTests(path);
    EXPECT_EQ(Preferences::instance().getString("tv_device_id"), id);
}

TEST_F(TvDeviceServiceTest, PairedAccountIsRememberedUntilForgotten)
{
    EXPECT_EQ(test::await(TvDeviceService::compteLocal()), std::nullopt);
    test::await(TvDeviceService::memoriserCompte(42, SyncIdentity::signOutEpoch()));
    restart();
    EXPECT_EQ(test::await(TvDeviceService::compteLocal()), 42);
    test::await(TvDeviceService::oublierCompte());
    EXPECT_EQ(test::await(TvDeviceService::compteLocal()), std::nullopt);

    // Store errors reach the caller.
    Preferences::instance().setString("tv_account_id", "42");
    EXPECT_THROW(test::await(TvDeviceService::compteLocal()), TypeException);
    Preferences::instance().setInt("tv_device_id", 5);
    EXPECT_THROW(test::await(TvDeviceService::deviceId()), TypeException);
}

TEST_F(TvDeviceServiceTest, SynchroniserSendsTheDeviceAndReadsTheAccount)
{
    server.route("/api/tv-sync.php", test::HttpResponse::json(R"({"success":true,"account_id":"12",
        "firebase_uid":"uid-1","credentials":{"playlistName":"Salon","username":"u","serverUrl":"http://h:8080/",
        "password":"p","extra":1}})"));
    const QString id = test::await(TvDeviceService::deviceId());

    const auto result = test::await(TvDeviceService::synchroniser());

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (TvSyncResult{12, "uid-1", XtreamCredentials{"Salon", "u", "http://h:8080/", "p"}, false}));
    const auto requests = server.requestsTo("/api/tv-sync.php");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.value("content-type"), "application/json");
    const QString version = platform::productVersion().section('+', 0, 0);
    EXPECT_EQ(QString::fromUtf8(requests[0].body),
              "{\"device_id\":\"" + id + "\",\"model\":\"\",\"app_version\":\"" + version + "\"}");
}

TEST_F(TvDeviceServiceTest, EverySynchronisationOfTheProcessSendsTheDeviceAndTheVersion)
{
    server.route("/api/tv-sync.php", test::HttpResponse::json(R"({"success":true,"account_id":3,
        "credentials":{"playlistName":"P","username":"u","serverUrl":"srv","password":"pw"}})"));
    const QString version = platform::productVersion().section('+', 0, 0);
    ASSERT_FALSE(version.isEmpty());

    // The kept copies are handed out again and again, never given away.
    for (int run = 0; run < 3; ++run)
        ASSERT_TRUE(test::await(TvDeviceService::synchroniser()).has_value()) << run;
    const QString id = test::await(TvDeviceService::deviceId());
    ASSERT_EQ(id.size(), 32);
    EXPECT_EQ(test::await(TvDeviceService::_versionApp()), version);
    const QString expected = "{\"device_id\":\"" + id + "\",\"model\":\"\",\"app_version\":\"" + version + "\"}";
    const auto requests = server.requestsTo("/api/tv-sync.php");
    ASSERT_EQ(requests.size(), 3);
    for (const test::HttpRequest &request : requests)
        EXPECT_EQ(QString::fromUtf8(request.body), expected);
}

TEST_F(TvDeviceServiceTest, SynchroniserAnswersTable)
{
    const XtreamCredentials creds{"P", "u", "srv", "pw"};
    const QByteArray credsJson = R"("credentials":{"playlistName":"P","username":"u","serverUrl":"srv","password":"pw"})";
    const struct
    {
        const char *name;
        test::HttpResponse answer;
        std::optional<TvSyncResult> expected;
        QString expectedLog; // empty: no line
    } cases[] = {
        {"numeric id, no uid", test::HttpResponse::json(R"({"success":true,"account_id":5,)" + credsJson + "}"),
         TvSyncResult{5, "", creds, false}, {}},
        {"m3u with credentials",
         test::HttpResponse::json(R"({"success":true,"account_id":"3","firebase_uid":"f","status":"m3u_unsupported",)"
                                  + credsJson + "}"),
         TvSyncResult{3, "f", std::nullopt, true}, {}},
        {"null credential members",
         test::HttpResponse::json(R"({"success":true,"account_id":7,"firebase_uid":null,"credentials":{"username":null}})"),
         TvSyncResult{7, "", XtreamCredentials{"", "", "", ""}, false}, {}},
        {"account 0", test::HttpResponse::json(R"({"success":true,"account_id":0,)" + credsJson + "}"), {}, {}},
        {"account missing", test::HttpResponse::json(R"({"success":true,)" + credsJson + "}"), {}, {}},
        {"account not a number", test::HttpResponse::json(R"({"success":true,"account_id":"x",)" + credsJson + "}"),
         {}, {}},
        {"no credentials", test::HttpResponse::json(R"({"success":true,"account_id":4})"), {}, {}},
        {"credentials not an object",
         test::HttpResponse::json(R"({"success":true,"account_id":4,"credentials":"x"})"), {}, {}},
        {"success as 1", test::HttpResponse::json(R"({"success":1,"account_id":4,)" + credsJson + "}"), {}, {}},
        {"status 503", test::HttpResponse::json("{}", 503), {}, "tv-sync: HTTP 503"},
        {"not json", test::HttpResponse::text("<html>"), {}, QString::fromUtf8("tv-sync: échec (FormatException)")},
        {"array", test::HttpResponse::json("[1]"), {}, QString::fromUtf8("tv-sync: échec (TypeException)")},
    };
    test::await(TvDeviceService::deviceId());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/api/tv-sync.php", c.answer);
        test::LogCapture log;
        EXPECT_EQ(test::await(TvDeviceService::synchroniser()), c.expected);
        if (c.expectedLog.isEmpty())
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
        else
            EXPECT_EQ(log.lines(), QStringList{c.expectedLog});
    }
}

TEST_F(TvDeviceServiceTest, SynchroniserTurnsStoreAndNetworkErrorsIntoNothing)
{
    test::HttpResponse drop;
    drop.closeAbruptly = true;
    server.route("/api/tv-sync.php", drop);
    test::LogCapture log;
    EXPECT_EQ(test::await(TvDeviceService::synchroniser()), std::nullopt);

    Preferences::instance().setInt("tv_device_id", 1);
    TvDeviceService::resetForTests();
    EXPECT_EQ(test::await(TvDeviceService::synchroniser()), std::nullopt);
    EXPECT_EQ(log.lines(), QStringList({QString::fromUtf8("TvDeviceService: identifiant TV créé"),
                                        QString::fromUtf8("tv-sync: échec (NetworkException)"),
                                        QString::fromUtf8("tv-sync: échec (TypeException)")}));
}
