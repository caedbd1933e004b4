/*
 * Checks how a subscription becomes the lines of the card, and how the card loads it. lines() is
 * tested directly on made-up data, while the loading tests go through SubscriptionService, which
 * takes its data from a local HTTP server when a playlist is set and from the stored preferences
 * otherwise. That service outlives single cards and tests, so the fixture resets it and fixes its
 * clock each time. Loads are asynchronous, hence the waits on await() or on loading().
 */
#include "widgets/tv/subscription_card_state.h"

#include "core/preferences.h"
#include "frame/app_theme.h"
#include "providers/content_provider.h"
#include "services/accounts_service.h"

#include "fresh_services.h"
#include "http_test_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

namespace {

constexpr qint64 kHourMs = 3'600'000;
constexpr qint64 kDayMs = 24 * kHourMs;
// The one "now" of these tests: expiries, reading times and the service's clock all derive from
// it, so day counts never depend on when the tests run.
const QDateTime kNow = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);

// Times are given relative to kNow: expiresInMs is negative for a subscription that has ended and
// nullopt for one without an end, and readAgoMs is how long ago the data was read.
SubscriptionInfo info(const QString &status, std::optional<qint64> expiresInMs, qint64 max = 0, qint64 actives = 0,
                      bool trial = false, qint64 readAgoMs = 0)
{
    std::optional<QDateTime> exp;
    if (expiresInMs)
        exp = kNow.addMSecs(*expiresInMs);
    return SubscriptionInfo(status, exp, max, actives, trial, kNow.addMSecs(-readAgoMs));
}

class SubscriptionCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        SubscriptionService::resetForTests();
        // Comes after the reset and has to be repeated after any later one, as the stale test
        // does.
        SubscriptionService::setClockForTests([] { return kNow; });
    }
    void TearDown() override { SubscriptionService::resetForTests(); }

    // Answers the player API with this body and sets a playlist that points to the local server.
    // Setting the credentials is what makes a card load at all; delayMs holds the answer back so
    // that the loading state can be observed.
    void useProvider(const QByteArray &body, int delayMs = 0)
    {
        test::HttpResponse response = test::HttpResponse::json(body);
        response.delayMs = delayMs;
        m_server.route(QStringLiteral("/player_api.php"), response);
        ContentProvider::instance()->setCredentials({"Salon", "u", m_server.baseUrl(), "p"});
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_server;
};

} // namespace

// The status, days-left and trial colours, the lines shown and their order.
TEST_F(SubscriptionCardTest, LinesFollowTheStatusExpiryAndCounts)
{
    const QColor white = AppTheme::bodyText(), green = AppTheme::statusGood(), amber = AppTheme::warning(),
                 red = AppTheme::errorColor();
    // The extra hour keeps the value off the day boundary: 73 hours are 3 whole days, with the
    // rest dropped.
    const QDateTime in3 = kNow.addMSecs(3 * kDayMs + kHourMs);
    const QDateTime in30 = kNow.addMSecs(30 * kDayMs + kHourMs);
    const QDateTime ago2 = kNow.addMSecs(-2 * kDayMs - kHourMs);
    // Three hours past the end still counts as 0 days, so the line stays. At 49 hours past, as in
    // ago2, the count is below zero and the line disappears.
    const QDateTime ago3h = kNow.addMSecs(-3 * kHourMs);
    const struct
    {
        const char *name;
        SubscriptionInfo info;
        QList<SubscriptionLine> lines;
    } cases[] = {
        {"active in any case, 3 days: green, amber",
         info("aCTive", 3 * kDayMs + kHourMs),
         {{"Statut", "Actif", green},
          {"Expire le", SubscriptionCardState::_date(in3), white},
          {"", "3 jours restants", amber}}},
        {"30 days: white",
         info("Active", 30 * kDayMs + kHourMs),
         {{"Statut", "Actif", green},
          {"Expire le", SubscriptionCardState::_date(in30), white},
          {"", "30 jours restants", white}}},
        {"7 days: still amber", info("Active", 7 * kDayMs + kHourMs), {}},
        {"expired two days ago: red whatever the text, no days left",
         info("Active", -2 * kDayMs - kHourMs),
         {{"Statut", "Expiré", red}, {"Expire le", SubscriptionCardState::_date(ago2), white}}},
        {"ended a few hours ago: 0 days left in amber, status as received",
         info("Disabled", -3 * kHourMs),
         {{"Statut", "Disabled", white},
          {"Expire le", SubscriptionCardState::_date(ago3h), white},
          {"", "0 jours restants", amber}}},
        {"no expiry, connections, trial",
         info("Active", std::nullopt, 2, 1, true),
         {{"Statut", "Actif", green},
          {"Expire le", "Sans échéance", white},
          {"Connexions", "1 / 2", white},
          {"", "Essai", amber}}},
    };
    for (const auto &c : cases) {
        const QList<SubscriptionLine> lines = SubscriptionCardState::lines(c.info);
        // An empty list marks the 7 day case, where only the number of lines and the colour of the
        // third are checked: 7 days is still amber, 30 is white.
        if (c.lines.isEmpty()) {
            ASSERT_EQ(lines.size(), 3) << c.name;
            EXPECT_EQ(lines[2].colour, amber) << c.name;
            continue;
        }
        ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].label, c.lines[i].label) << c.name << " line " << i;
            EXPECT_EQ(lines[i].value, c.lines[i].value) << c.name << " line " << i;
            EXPECT_EQ(lines[i].colour, c.lines[i].colour) << c.name << " line " << i;
        }
    }
}

TEST_F(SubscriptionCardTest, DateIsDayMonthYearPadded)
{
    EXPECT_EQ(SubscriptionCardState::_date(QDateTime(QDate(2026, 3, 5), QTime(23, 59))), QStringLiteral("05/03/2026"));
    // Day and month are padded to two digits but the year is not, so 987 stays three digits long.
    EXPECT_EQ(SubscriptionCardState::_date(QDateTime(QDate(987, 12, 31), QTime(0, 0))), QStringLiteral("31/12/987"));
}

TEST_F(SubscriptionCardTest, StaleOnlyAfterMoreThanTwelveHours)
{
    // Twelve hours exactly is still fresh; one second more makes the copy stale.
    for (const auto &[readAgo, stale] : {std::pair{12 * kHourMs, false}, std::pair{12 * kHourMs + 1000, true}}) {
        // Without this reset the second round could start from the copy the first one loaded, and
        // its own reading time would not be tested.
        SubscriptionService::resetForTests();
        SubscriptionService::setClockForTests([] { return kNow; });
        // No playlist is set here, so this stored copy is the card's only source. It must be
        // written before the card loads.
        Preferences::instance().setString(AccountsService::cle(QStringLiteral("abonnement_v1")),
                                          QString::fromUtf8(info("Active", kDayMs, 0, 0, false, readAgo).toJson()));
        SubscriptionCardState card;
        test::await(SubscriptionCardState::charger(&card));
        ASSERT_TRUE(card.hasInfo());
        EXPECT_EQ(card.stale(), stale) << readAgo;
    }
}

// Without a playlist the card shows what is known and never loads.
TEST_F(SubscriptionCardTest, WithoutPlaylistShowsStoredCopyOrNothingAndNeverLoads)
{
    {
        SubscriptionCardState card;
        QSignalSpy changed(&card, &SubscriptionCardState::changed);
        test::await(SubscriptionCardState::charger(&card));
        EXPECT_FALSE(card.hasInfo());
        EXPECT_FALSE(card.loading());
        EXPECT_TRUE(card.lines().isEmpty());
        // Finding nothing changes nothing, so the card sends no signal.
        EXPECT_EQ(changed.size(), 0);
    }
    Preferences::instance().setString(AccountsService::cle(QStringLiteral("abonnement_v1")),
                                      QString::fromUtf8(info("Active", 3 * kDayMs).toJson()));
    SubscriptionCardState card;
    test::await(SubscriptionCardState::charger(&card));
    ASSERT_TRUE(card.hasInfo());
    EXPECT_EQ(card.info()->status(), QStringLiteral("Active"));
    EXPECT_FALSE(card.loading());
    // The next card of this run starts from what the last one loaded.
    SubscriptionCardState next;
    EXPECT_TRUE(next.hasInfo());
}

TEST_F(SubscriptionCardTest, WithPlaylistShowsTheSpinnerThenTheFreshStatus)
{
    // The expiry is in seconds and lies 100,000,000 s after kNow, about 1157 days, so the status
    // line reads "Actif".
    useProvider(R"({"user_info":{"status":"Active","exp_date":"1800000000","max_connections":"2","active_cons":"1"}})",
                100);
    SubscriptionCardState card;
    card._charger();
    // The 100 ms delay of the answer leaves time to see the card loading before its data arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.loading(); }));
    EXPECT_FALSE(card.hasInfo());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.loading(); }));
    ASSERT_TRUE(card.hasInfo());
    EXPECT_EQ(card.info()->max(), 2);
    const QVariantList lines = card.lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first().toMap().value("value").toString(), QStringLiteral("Actif"));
}

// A load that ends after the card is gone touches nothing.
TEST_F(SubscriptionCardTest, LoadEndingAfterTheCardIsGoneIsHarmless)
{
    useProvider(R"({"user_info":{"status":"Active"}})", 100);
    auto *card = new SubscriptionCardState;
    card->_charger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->loading(); }));
    delete card;
    // The service's cache fills only when the answer has come in, so waiting for it proves that
    // the load really ended after the delete.
    ASSERT_TRUE(QTest::qWaitFor([] { return SubscriptionService::enCache().has_value(); }));
}
