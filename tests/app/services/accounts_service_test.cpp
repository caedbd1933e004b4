#include "services/accounts_service.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "services/accounts_api.h"
#include "services/auth_service.h"

#include "http_test_server.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const char *const kTwoAccounts = R"([
  {"account_id":4,"playlist_name":"Salon","mode":"xtream","host":"http://h","username":"u","password":"secret",
   "m3u_url":"","is_active":false},
  {"account_id":9,"playlist_name":"Chambre","mode":"m3u","host":"","username":"","password":"",
   "m3u_url":"http://m/list.m3u","is_active":true}])";

QJsonArray storedAccounts()
{
    return QJsonDocument::fromJson(Preferences::instance().getString("accounts_v1").value_or("").toUtf8()).array();
}

} // namespace

class AccountsServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::reloadForTests(dir.filePath("preferences.json"));
        AccountsService::resetForTests();
        AuthService::resetForTests();
        qputenv("ZUVEX_SERVICE_URL", server.baseUrl().toUtf8());
    }
    Preferences &prefs() { return Preferences::instance(); }

    QTemporaryDir dir;
    test::HttpTestServer server;
};

TEST_F(AccountsServiceTest, KeysGetTheActiveAccountSuffix)
{
    EXPECT_EQ(AccountsService::cle("hidden_live_cats"), "hidden_live_cats");
    AccountsService::setActiveAccountIdForTests(7);
    EXPECT_EQ(AccountsService::cle("hidden_live_cats"), "hidden_live_cats_a7");
    AccountsService::setActiveAccountIdForTests(12);
    EXPECT_EQ(AccountsService::cle("fav_live"), "fav_live_a12");
}

TEST_F(AccountsServiceTest, CachedListIsRewrittenWithoutPasswords)
{
    prefs().setString("accounts_v1", kTwoAccounts);

    test::await(AccountsService::chargerCache());

    // The second account is the first one marked active.
    EXPECT_EQ(AccountsService::activeAccountId(), 9);
    ASSERT_EQ(AccountsService::comptes().size(), 2);
    const QJsonArray stored = storedAccounts();
    ASSERT_EQ(stored.size(), 2);
    for (const QJsonValue &a : stored)
        EXPECT_EQ(a.toObject().value("password"), QJsonValue(""));
    QJsonArray expected = QJsonDocument::fromJson(kTwoAccounts).array();
    QJsonObject first = expected[0].toObject();
    first["password"] = "";
    expected[0] = first;
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(prefs().getInt("active_account_id"), 9);
}

TEST_F(AccountsServiceTest, ActiveAccountFromTheCacheIsNotWrittenBackWithoutCause)
{
    QJsonArray accounts = QJsonDocument::fromJson(kTwoAccounts).array();
    QJsonObject first = accounts[0].toObject();
    first["password"] = "";
    accounts[0] = first;
    prefs().setString("accounts_v1", QString::fromUtf8(QJsonDocument(accounts).toJson()));

    test::await(AccountsService::chargerCache());
    EXPECT_EQ(AccountsService::activeAccountId(), 9);
    EXPECT_FALSE(prefs().containsKey("active_account_id"));

    // A stored active id wins over the flags.
    AccountsService::resetForTests();
    prefs().setInt("active_account_id", 4);
    test::await(AccountsService::chargerCache());
    EXPECT_EQ(AccountsService::activeAccountId(), 4);
}

TEST_F(AccountsServiceTest, CacheThatCannotBeWrittenIsLoggedAndKeptInMemory)
{
    Preferences::reloadForTests(test::unwritablePath(QStringLiteral("preferences.json")));
    prefs().setString("accounts_v1", kTwoAccounts);
    test::LogCapture log;

    test::await(AccountsService::chargerCache());

    const QStringList lines = log.linesStartingWith("AccountsService:");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("AccountsService: écriture du cache impossible (")))
        << lines[0].toStdString();
    EXPECT_EQ(AccountsService::activeAccountId(), 9);
    EXPECT_EQ(AccountsService::comptes().size(), 2);
}

TEST_F(AccountsServiceTest, UnreadableCacheIsLoggedAndKeepsWhatWasRead)
{
    const char *const bad[] = {"not json", R"({"account_id":1})", R"([1,2])"};
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        AccountsService::resetForTests();
        prefs().setInt("active_account_id", 3);
        prefs().setString("accounts_v1", text);
        test::LogCapture log;
        test::await(AccountsService::chargerCache());
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines()[0].startsWith("AccountsService: cache illisible (")) << log.lines()[0].toStdString();
        EXPECT_EQ(AccountsService::activeAccountId(), 3);
        EXPECT_TRUE(AccountsService::comptes().isEmpty());
    }
}

TEST_F(AccountsServiceTest, BareListsAreCopiedOnceToTheActiveAccount)
{
    prefs().setStringList("fav_live", {"1", "2", "3"});
    prefs().setStringList("hidden_live_cats", {"10"});
    prefs().setStringList("hidden_live_cats_a7", {});
    prefs().setStringList("fav_meta", {"x"});
    prefs().setInt("active_account_id", 7);
    test::LogCapture log;

    test::await(AccountsService::chargerCache());

    EXPECT_EQ(prefs().getStringList("fav_live_a7"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(prefs().getStringList("hidden_live_cats_a7"), QStringList());
    EXPECT_FALSE(prefs().containsKey("fav_meta_a7"));
    EXPECT_FALSE(prefs().containsKey("fav_movies_a7"));
    EXPECT_EQ(prefs().getStringList("fav_live"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(prefs().getBool("cles_migrees_v1"), true);
    EXPECT_EQ(log.lines(), QStringList{QString::fromUtf8("AccountsService: fav_live recopié vers fav_live_a7 (3)")});

    // Once per installation: another account later gets nothing.
    AccountsService::resetForTests();
    prefs().setInt("active_account_id", 8);
    test::await(AccountsService::chargerCache());
    EXPECT_FALSE(prefs().containsKey("fav_live_a8"));

    // Without an active account nothing happens at all.
    AccountsService::resetForTests();
    prefs().remove("cles_migrees_v1");
    prefs().remove("active_account_id");
    test::await(AccountsService::chargerCache());
    EXPECT_FALSE(prefs().containsKey("cles_migrees_v1"));
}

TEST_F(AccountsServiceTest, RefreshNeedsTheCloudSignInAndChangesNothingWithoutIt)
{
    QSignalSpy revision(AccountsService::instance(), &AccountsService::revisionChanged);
    EXPECT_THROW(test::await(AccountsService::rafraichir()), AuthException);
    EXPECT_EQ(server.requests().size(), 0);
    EXPECT_EQ(AccountsService::revision(), 0);
    EXPECT_EQ(revision.count(), 0);
    EXPECT_FALSE(prefs().containsKey("accounts_v1"));
}

TEST_F(AccountsServiceTest, RefreshStoresTheListAndPicksTheActiveAccount)
{
    AuthService::resetForTests(CloudUser{"cloud-1"});
    server.route("/api/accounts-list.php",
                 test::HttpResponse::json(QByteArray(R"({"success":true,"accounts":)") + kTwoAccounts
                                          + R"(, "ignored":1})"));
    prefs().setStringList("fav_series", {"5"});
    QSignalSpy revision(AccountsService::instance(), &AccountsService::revisionChanged);

    const QList<Account> accounts = test::await(AccountsService::rafraichir());

    ASSERT_EQ(accounts.size(), 2);
    EXPECT_EQ(accounts[0].password, "secret"); // in memory only
    EXPECT_EQ(AccountsService::activeAccountId(), 9);
    EXPECT_EQ(AccountsService::revision(), 1);
    EXPECT_EQ(revision.count(), 1);
    EXPECT_EQ(prefs().getInt("active_account_id"), 9);
    for (const QJsonValue &a : storedAccounts())
        EXPECT_EQ(a.toObject().value("password"), QJsonValue(""));
    EXPECT_EQ(prefs().getStringList("fav_series_a9"), QStringList{"5"});
    const auto requests = server.requestsTo("/api/accounts-list.php");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(requests[0].body).object(), QJsonObject({{"firebase_uid", "cloud-1"}}));
    EXPECT_EQ(requests[0].headers.value("content-type"), "application/json");

    // Accounts without a usable id are dropped; the revision grows anyway.
    server.route("/api/accounts-list.php",
                 test::HttpResponse::json(R"({"success":true,"accounts":[{"account_id":0},{"account_id":"2"}]})"));
    const QList<Account> second = test::await(AccountsService::rafraichir());
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0].accountId, 2);
    EXPECT_EQ(AccountsService::activeAccountId(), 9);
    EXPECT_EQ(AccountsService::revision(), 2);
}

TEST(AccountsApi, ServiceFailuresCarryACodeAndAText)
{
    test::HttpTestServer server;
    qputenv("ZUVEX_SERVICE_URL", server.baseUrl().toUtf8());
    const struct
    {
        const char *name;
        test::HttpResponse answer;
        QString code;
        QString text;
    } cases[] = {
        {"not json, status 500", test::HttpResponse::text("<html>", 500), "SERVER_ERROR",
         QString::fromUtf8("Réponse invalide du serveur")},
        {"not json, status 200", test::HttpResponse::text("oops"), "SERVER_ERROR",
         QString::fromUtf8("Réponse invalide du serveur")},
        {"array", test::HttpResponse::json("[]"), "SERVER_ERROR", QString::fromUtf8("Réponse invalide du serveur")},
        {"bare failure", test::HttpResponse::json(R"({"success":false})"), "SERVER_ERROR", "Erreur serveur"},
        {"coded failure", test::HttpResponse::json(R"({"success":1,"code":"NO_USER","error":"inconnu"})", 403),
         "NO_USER", "inconnu"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/api/accounts-list.php", c.answer);
        try {
            test::await(AccountsApi::_post({}));
            ADD_FAILURE() << "no error";
        } catch (const AccountsApiException &e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.message(), c.text);
            EXPECT_EQ(e.typeName(), "AccountsApiException");
        }
    }
    server.route("/api/accounts-list.php", test::HttpResponse::json(R"({"success":true,"n":1})", 500));
    EXPECT_EQ(test::await(AccountsApi::_post({})).value("n"), QJsonValue(1));
}

TEST(AuthService, DisplayNameIsTheTrimmedCachedProfileName)
{
    QTemporaryDir dir;
    Preferences::reloadForTests(dir.filePath("preferences.json"));
    AuthService::resetForTests();
    test::await(AuthService::loadProfileCache());
    EXPECT_EQ(AuthService::displayNameOf(), "");

    Preferences::instance().setString("profile_display_name", "   ");
    test::await(AuthService::loadProfileCache());
    EXPECT_EQ(AuthService::cachedDisplayName(), std::nullopt);
    EXPECT_EQ(AuthService::displayNameOf(CloudUser{"x"}), "");

    Preferences::instance().setString("profile_display_name", "  Nadia ");
    test::await(AuthService::loadProfileCache());
    EXPECT_EQ(AuthService::displayNameOf(), "Nadia");

    Preferences::instance().setInt("profile_display_name", 3);
    EXPECT_THROW(test::await(AuthService::loadProfileCache()), TypeException);
    EXPECT_THROW(AuthService::currentUser(), AuthException);
}
