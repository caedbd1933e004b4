#include "services/subscription_service.h"

#include "core/preferences.h"
#include "models/json_document.h"
#include "services/accounts_service.h"

#include "http_test_server.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <simdjson.h>

namespace {

constexpr qint64 kHour = 3'600'000;
constexpr qint64 kDay = 24 * kHour;
const QDateTime kSubscriptionNow = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);

std::optional<SubscriptionInfo> lire(const QByteArray &json)
{
    return SubscriptionInfo::fromJson(JsonDocument::parse(json).root());
}

SubscriptionInfo expiringIn(qint64 ms)
{
    return SubscriptionInfo(QStringLiteral("Active"), kSubscriptionNow.addMSecs(ms), 1, 0, false, kSubscriptionNow);
}

class SubscriptionServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::reloadForTests(m_dir.filePath("preferences.json"));
        AccountsService::resetForTests();
        SubscriptionService::resetForTests();
        SubscriptionService::setClockForTests([this] { return m_now; });
    }
    void TearDown() override { SubscriptionService::resetForTests(); }

    // The provider answers the account request with `body` (or `response`).
    void answer(const test::HttpResponse &response) { m_server.route("/player_api.php", response); }
    void answer(const QByteArray &body) { answer(test::HttpResponse::json(body)); }
    XtreamApi client() const { return XtreamApi({"Salon", "u", m_server.baseUrl(), "p"}); }

    std::optional<QString> stored() const
    {
        return Preferences::instance().getString(AccountsService::cle("abonnement_v1"));
    }
    std::optional<qint64> reminder() const
    {
        return Preferences::instance().getInt(AccountsService::cle("abonnement_rappel"));
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_server;
    QDateTime m_now = kSubscriptionNow;
};

} // namespace

// Every value of user_info is read through its text form.
TEST_F(SubscriptionServiceTest, RefreshReadsUserInfoKeepsItAndStoresItPerAccount)
{
    const qint64 exp = 1'900'000'000; // seconds
    const struct
    {
        const char *userInfo;
        std::optional<qint64> expSeconds;
        qint64 max, actives;
        bool trial;
    } cases[] = {
        {R"({"status":"Active","exp_date":"1900000000","max_connections":"2","active_cons":"1","is_trial":"1"})",
         exp, 2, 1, true},
        {R"({"status":"Active","exp_date":1900000000,"max_connections":3,"active_cons":0,"is_trial":1})", exp, 3, 0,
         true},
        {R"({"exp_date":"0","max_connections":"x","is_trial":true})", std::nullopt, 0, 0, false},
        {R"({"exp_date":"","max_connections":2.5,"is_trial":"0"})", std::nullopt, 0, 0, false},
        {R"({"exp_date":"soon","active_cons":null})", std::nullopt, 0, 0, false},
        {R"({"exp_date":"631152000"})", std::nullopt, 0, 0, false}, // 1990
        {R"({"exp_date":null})", std::nullopt, 0, 0, false},
    };
    AccountsService::setActiveAccountIdForTests(12);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.userInfo);
        answer(QByteArray(R"({"user_info":)") + c.userInfo + "}");
        const std::optional<SubscriptionInfo> info = test::await(SubscriptionService::rafraichir(client()));
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->exp(), c.expSeconds ? std::optional(QDateTime::fromSecsSinceEpoch(*c.expSeconds))
                                            : std::optional<QDateTime>());
        EXPECT_EQ(info->max(), c.max);
        EXPECT_EQ(info->actives(), c.actives);
        EXPECT_EQ(info->trial(), c.trial);
        EXPECT_EQ(info->lu(), kSubscriptionNow);
        EXPECT_EQ(SubscriptionService::enCache(), info);
        EXPECT_EQ(stored(), QString::fromUtf8(info->toJson()));
    }
    EXPECT_TRUE(Preferences::instance().containsKey("abonnement_v1_a12"));
    EXPECT_FALSE(Preferences::instance().containsKey("abonnement_v1"));

    const SubscriptionInfo first(QStringLiteral("Active"), QDateTime::fromSecsSinceEpoch(exp), 2, 1, true, kSubscriptionNow);
    EXPECT_EQ(first.toJson(), QByteArray(R"({"status":"Active","exp":1900000000000,"max":2,"actives":1,"trial":true,)"
                                         R"("lu":1700000000000})"));
    EXPECT_TRUE(first.actif());
    EXPECT_FALSE(SubscriptionInfo("Expired", std::nullopt, 0, 0, false, kSubscriptionNow).actif());
}

// A failed read keeps what is known: memory first, else the stored status.
TEST_F(SubscriptionServiceTest, FailedRefreshGivesTheLastKnownStatus)
{
    const SubscriptionInfo known(QStringLiteral("Active"), std::nullopt, 1, 0, false, kSubscriptionNow.addDays(-2));
    Preferences::instance().setString("abonnement_v1", QString::fromUtf8(known.toJson()));

    test::HttpResponse drop;
    drop.closeAbruptly = true;
    const struct
    {
        const char *name;
        test::HttpResponse response;
        QString log;
    } cases[] = {
        {"status 500", test::HttpResponse::json("{}", 500), "Abonnement: lecture impossible (XtreamException)"},
        {"html", test::HttpResponse::text("<html>down</html>"), "Abonnement: lecture impossible (XtreamException)"},
        {"dropped", drop, "Abonnement: lecture impossible (NetworkException)"},
        {"no user_info", test::HttpResponse::json(R"({"server_info":{}})"),
         "Abonnement: lecture impossible (TypeException)"},
        {"user_info not an object", test::HttpResponse::json(R"({"user_info":[1]})"),
         "Abonnement: lecture impossible (TypeException)"},
        {"array", test::HttpResponse::json("[]"), "Abonnement: lecture impossible (TypeException)"},
        {"date out of range", test::HttpResponse::json(R"({"user_info":{"exp_date":"99999999999999999"}})"),
         "Abonnement: lecture impossible (FormatException)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SubscriptionService::resetForTests();
        SubscriptionService::setClockForTests([this] { return m_now; });
        answer(c.response);
        test::LogCapture log;
        // Nothing in memory: the stored status, which becomes the one in memory.
        EXPECT_EQ(test::await(SubscriptionService::rafraichir(client())), known);
        EXPECT_EQ(log.lines(), QStringList{c.log});
        EXPECT_EQ(SubscriptionService::enCache(), known);
    }

    // With a status in memory, that one wins over the stored one.
    answer(R"({"user_info":{"status":"Banned"}})");
    const std::optional<SubscriptionInfo> fresh = test::await(SubscriptionService::rafraichir(client()));
    answer(test::HttpResponse::json("{}", 503));
    Preferences::instance().setString("abonnement_v1", QString::fromUtf8(known.toJson()));
    EXPECT_EQ(test::await(SubscriptionService::rafraichir(client())), fresh);

    // Nothing known at all: none.
    SubscriptionService::resetForTests();
    Preferences::instance().remove("abonnement_v1");
    EXPECT_EQ(test::await(SubscriptionService::rafraichir(client())), std::nullopt);
}

TEST_F(SubscriptionServiceTest, StoredFormReadsBackAndWrongTypesGiveNone)
{
    const SubscriptionInfo info(QStringLiteral("Active"), kSubscriptionNow.addDays(3), 4, 2, true, kSubscriptionNow.addSecs(-60));
    EXPECT_EQ(lire(info.toJson()), info);
    EXPECT_EQ(lire(R"({})"), SubscriptionInfo(QString(), std::nullopt, 0, 0, false, kSubscriptionNow));
    EXPECT_EQ(lire(R"({"trial":1,"exp":null,"status":null})"),
              SubscriptionInfo(QString(), std::nullopt, 0, 0, false, kSubscriptionNow));
    for (const char *bad : {R"({"exp":"1"})", R"({"exp":1.5})", R"({"status":3})", R"({"max":"2"})",
                            R"({"actives":true})", R"({"lu":"now"})", R"({"lu":18446744073709551615})",
                            R"({"exp":9223372036854775807})", "[1]"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(lire(bad), std::nullopt);
    }
}

TEST_F(SubscriptionServiceTest, LoadingTheStoredStatus)
{
    test::LogCapture log;
    // Nothing stored: none, nothing logged.
    EXPECT_EQ(test::await(SubscriptionService::chargerCache()), std::nullopt);
    EXPECT_TRUE(log.lines().isEmpty());

    const SubscriptionInfo info(QStringLiteral("Active"), kSubscriptionNow.addDays(3), 1, 0, false, kSubscriptionNow);
    Preferences::instance().setString("abonnement_v1", QString::fromUtf8(info.toJson()));
    EXPECT_EQ(test::await(SubscriptionService::chargerCache()), info);
    EXPECT_EQ(SubscriptionService::enCache(), info);

    // Unreadable text or not an object: none, the status in memory stays.
    for (const char *bad : {"not json", "[1,2]", "\"text\""}) {
        SCOPED_TRACE(bad);
        log.clear();
        Preferences::instance().setString("abonnement_v1", QString::fromUtf8(bad));
        EXPECT_EQ(test::await(SubscriptionService::chargerCache()), std::nullopt);
        EXPECT_EQ(SubscriptionService::enCache(), info);
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().first().startsWith("Abonnement: cache illisible (")) << log.lines().first().toStdString();
    }
    log.clear();
    Preferences::instance().setInt("abonnement_v1", 5);
    EXPECT_EQ(test::await(SubscriptionService::chargerCache()), std::nullopt);
    EXPECT_EQ(SubscriptionService::enCache(), info);
    EXPECT_EQ(log.lines().size(), 1);

    // A member of the wrong type: none, and memory forgets the old status.
    Preferences::instance().setString("abonnement_v1", R"({"max":"2"})");
    EXPECT_EQ(test::await(SubscriptionService::chargerCache()), std::nullopt);
    EXPECT_EQ(SubscriptionService::enCache(), std::nullopt);
}

TEST_F(SubscriptionServiceTest, StaleAfterMoreThanTwelveHours)
{
    const SubscriptionInfo info(QStringLiteral("Active"), std::nullopt, 1, 0, false, kSubscriptionNow);
    const struct
    {
        qint64 elapsedMs;
        bool stale;
    } cases[] = {{0, false}, {12 * kHour, false}, {12 * kHour + 1000, true}, {12 * kHour + 1, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.elapsedMs);
        m_now = kSubscriptionNow.addMSecs(c.elapsedMs);
        EXPECT_EQ(SubscriptionService::datee(info), c.stale);
    }
}

TEST_F(SubscriptionServiceTest, DaysLeftAreTruncatedTowardZero)
{
    const struct
    {
        qint64 untilExpiryMs;
        qint64 days;
    } cases[] = {
        {23 * kHour, 0},  {-23 * kHour, 0},     {-25 * kHour, -1}, {kDay, 1},
        {7 * kDay + kHour, 7}, {-kDay, -1}, {30 * kDay, 30},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.untilExpiryMs);
        const SubscriptionInfo info = expiringIn(c.untilExpiryMs);
        EXPECT_EQ(info.joursRestants(), c.days);
        EXPECT_EQ(info.expire(), c.days < 0);
    }
    const SubscriptionInfo undated(QStringLiteral("Active"), std::nullopt, 1, 0, false, kSubscriptionNow);
    EXPECT_EQ(undated.joursRestants(), std::nullopt);
    EXPECT_FALSE(undated.expire());
}

// The reminder threshold goes 0 → 7 → 1 and is removed once more than 7
// days remain; each reminder's text is built once.
TEST_F(SubscriptionServiceTest, ExpiryReminderBookkeeping)
{
    AccountsService::setActiveAccountIdForTests(3);
    QList<qint64> built;
    const auto reminderText = [&built](qint64 days) {
        built.append(days);
        return QStringLiteral("%1 jours").arg(days);
    };
    const struct
    {
        qint64 days;
        std::optional<qint64> stored;
        QList<qint64> built;
    } steps[] = {
        {-1, std::nullopt, {}}, {9, std::nullopt, {}}, {5, 7, {5}}, {5, 7, {5}}, {3, 7, {5}},
        {1, 1, {5, 1}},         {0, 1, {5, 1}},        {30, std::nullopt, {5, 1}}, {6, 7, {5, 1, 6}},
        {-2, 7, {5, 1, 6}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.days);
        // An hour further from the expiry than the whole days, on either side.
        const qint64 ms = s.days * kDay + (s.days < 0 ? -kHour : kHour);
        test::await(SubscriptionService::verifierEcheance(expiringIn(ms), reminderText));
        EXPECT_EQ(reminder(), s.stored);
        EXPECT_EQ(built, s.built);
    }
    EXPECT_TRUE(Preferences::instance().containsKey("abonnement_rappel_a3"));

    // No expiry date: nothing.
    test::await(SubscriptionService::verifierEcheance(
        SubscriptionInfo(QStringLiteral("Active"), std::nullopt, 1, 0, false, kSubscriptionNow), reminderText));
    EXPECT_EQ(built.size(), 3);

    // A stored value of another type is logged, never thrown.
    Preferences::instance().setString("abonnement_rappel_a3", "7");
    test::LogCapture log;
    test::await(SubscriptionService::verifierEcheance(expiringIn(2 * kDay), reminderText));
    EXPECT_EQ(log.lines(), QStringList{"Abonnement: rappel impossible (TypeException)"});
}
