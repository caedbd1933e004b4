/*
 * Runs ContentProvider against a local HTTP server, with a real cache database in a temporary
 * directory. A load looks in memory, then in the active account's disk cache, then asks the
 * provider, whose answer is kept in both places. The tests count requests and `changed` signals to
 * tell which source answered. Cache age comes from a clock held by the fixture, so hours pass by
 * adding to a number. Credentials must be set before a load that needs the provider, and an
 * account before one that uses the disk.
 */
#include "providers/content_provider.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "core/sql_statement.h"
#include "services/accounts_service.h"
#include "services/app_database.h"
#include "services/catalog_cache.h"
#include "services/favorites_service.h"
#include "services/hidden_categories_service.h"
#include "services/playback_progress_service.h"
#include "services/playlist_identity.h"
#include "services/sync_identity.h"

#include "http_test_server.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <sqlite3.h>

using namespace std::chrono_literals;

namespace {

constexpr qint64 kHourMs = 3'600'000;
constexpr qint64 kAccount = 7;
// Distinctive enough to search for in the log lines of the failed refresh test.
const QString kPassword = QStringLiteral("s3cret");

// The seed shifts ids and names so that lists from different sources cannot be confused: films(4,
// 10) has ids 110 to 113. Categories alternate between "1" and "2", so films(6) has three films in
// each.
QList<Movie> films(int count, int seed = 0)
{
    QList<Movie> out;
    for (int i = 0; i < count; ++i) {
        Movie m;
        m.streamId = 100 + i + seed;
        m.name = QStringLiteral("Film %1").arg(i + seed);
        m.containerExtension = QStringLiteral("mkv");
        m.categoryId = QString::number(1 + i % 2);
        out.append(m);
    }
    return out;
}

// The suffix tells the origin of a list: "ancien" for what was cached, "neuf" for what the
// provider sends.
QList<XtCategory> categories(const QString &suffix)
{
    return {{QStringLiteral("1"), QStringLiteral("Action ") + suffix, 0},
            {QStringLiteral("2"), QStringLiteral("Drame ") + suffix, 0}};
}

// Runs the event loop until `condition` holds or five seconds have passed.
bool waitUntil(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // Asks once more, so a condition met just as the deadline expires still counts as success.
    return condition();
}

// A provider whose answers are chosen per action.
class FakeProvider
{
public:
    FakeProvider()
    {
        // The handler captures `this`, so the object must stay where it was built. Answers are
        // looked up per request under "action/category": a complete list is "get_vod_streams/",
        // category 1 is "get_vod_streams/1". A pair with no answer gets a 404, so an unexpected
        // request shows up as a failed load.
        server.route(QStringLiteral("/player_api.php"), [this](const test::HttpRequest &request) {
            const QString action = request.query.queryItemValue(QStringLiteral("action"));
            const QString category = request.query.queryItemValue(QStringLiteral("category_id"));
            return answers.value(action + u'/' + category, test::HttpResponse::text("no such action", 404));
        });
    }

    void answer(const QString &action, const QByteArray &body, const QString &category = {})
    {
        // Replaces an earlier answer for the same pair, which lets a test change the provider's
        // mind between two loads.
        answers.insert(action + u'/' + category, test::HttpResponse::json(body));
    }
    void answer(const QString &action, const test::HttpResponse &response, const QString &category = {})
    {
        answers.insert(action + u'/' + category, response);
    }
    int count(const QString &action) const
    {
        int n = 0;
        // Compares the action alone, so complete and per-category requests are counted together.
        for (const test::HttpRequest &r : server.requests())
            n += r.query.queryItemValue(QStringLiteral("action")) == action ? 1 : 0;
        return n;
    }

    XtreamCredentials credentials() const
    {
        return {QStringLiteral("Salon"), QStringLiteral("u"), server.baseUrl(), kPassword};
    }

    test::HttpTestServer server;
    QHash<QString, test::HttpResponse> answers;
};

class ContentProviderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Preferences move to the temporary directory before the services are reset, so that
        // nothing they read afterwards comes from an earlier test's file.
        Preferences::reloadForTests(m_dir.filePath(QStringLiteral("preferences.json")));
        AccountsService::resetForTests();
        SyncIdentity::resetForTests();
        FavoritesService::resetForTests();
        HiddenCategoriesService::resetForTests();
        AppDatabase::resetForTests();
        CatalogCache::resetForTests();
        PlaybackProgressService::resetForTests();
        // The clock reads m_now at each call, so a test ages a cached list by increasing the
        // member.
        CatalogCache::setClockForTests([this] { return m_now; });
        AppDatabase::ensureInitialized();
        // Nothing here may reach the maker's service.
        qputenv("ZUVEX_SERVICE_URL", m_service.baseUrl().toUtf8());
        // The pointer is fetched after the reset, since one taken earlier would belong to the
        // previous instance.
        ContentProvider::resetForTests();
        m_provider = ContentProvider::instance();
    }
    void TearDown() override
    {
        ContentProvider::resetForTests();
        // The installed clock refers to this fixture, so it has to go before the fixture is
        // destroyed.
        CatalogCache::setClockForTests({});
    }

    // Writes bytes straight into the cache table, because CatalogCache::ecrire() takes typed lists
    // and could not store a broken payload. The row is stamped with the current test time, so its
    // age is zero and only its content can make it unusable. A failed ASSERT leaves this helper,
    // not the calling test.
    void storeRaw(qint64 account, CatalogKind kind, const QString &category, const QByteArray &payload)
    {
        const DatabaseHandle db = test::await(CatalogCache::_ouvrir());
        ASSERT_TRUE(db.isValid());
        const QString kindName = catalogKindName(kind);
        // The lambda holds its own copies of the payload and the time, so it depends on neither
        // the fixture nor the caller's arguments while the database runs it.
        test::await(AppDatabase::run(db, [=, now = m_now](sqlite3 *c) {
            SqlStatement insert(c, "INSERT OR REPLACE INTO catalogue VALUES (?, ?, ?, ?, ?)");
            insert.bindAll(account, kindName, category);
            // The view carries the length, so the payload needs no terminating zero. It points
            // into the lambda's copy, which outlives run().
            insert.bind(4, std::string_view(payload.constData(), size_t(payload.size())), true);
            insert.bind(5, now);
            insert.run();
        }));
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_service;
    FakeProvider m_fake;
    ContentProvider *m_provider = nullptr;
    qint64 m_now = 1'700'000'000'000;
};

} // namespace

TEST_F(ContentProviderTest, ConcurrentCompleteLoadsShareOneRequestAndTheResultIsCached)
{
    m_fake.answer(QStringLiteral("get_vod_streams"), Movie::listToJson(films(5)));
    m_provider->setCredentials(m_fake.credentials());
    m_provider->setActiveAccount(kAccount);

    QSignalSpy changed(m_provider, &ContentProvider::changed);
    // QCoro tasks start when called, so all three loads are under way before the first await.
    // Awaiting each one in turn instead would test the memory hit, not the sharing.
    QCoro::Task<SharedList<Movie>> a = m_provider->loadAllMovies();
    QCoro::Task<SharedList<Movie>> b = m_provider->loadAllMovies();
    QCoro::Task<SharedList<Movie>> c = m_provider->loadAllMovies();
    const SharedList<Movie> first = test::await(std::move(a));
    // Compares the shared pointers, not the contents: all callers receive the very same list
    // object.
    EXPECT_EQ(test::await(std::move(b)), first);
    EXPECT_EQ(test::await(std::move(c)), first);
    EXPECT_EQ(*first, films(5));
    EXPECT_EQ(m_fake.count(QStringLiteral("get_vod_streams")), 1);
    EXPECT_EQ(m_provider->allMovies(), first);
    // At least one, since the number of notifications during a load is not fixed.
    EXPECT_GE(changed.count(), 1);

    // On disk for the account, complete when the load completed.
    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(kAccount, CatalogKind::movies, ContentProvider::kAllId)),
              films(5));

    // Later calls share the finished load; a memory hit notifies nobody.
    changed.clear();
    EXPECT_EQ(test::await(m_provider->loadAllMovies()), first);
    EXPECT_EQ(m_fake.count(QStringLiteral("get_vod_streams")), 1);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ContentProviderTest, FailedCompleteLoadReachesEveryCallerAndTheNextCallAsksAgain)
{
    m_fake.answer(QStringLiteral("get_series"), test::HttpResponse::text("boom", 500));
    m_provider->setCredentials(m_fake.credentials());

    // Both calls join one request, so a single HTTP 500 has to raise the exception in both awaits.
    QCoro::Task<SharedList<Series>> a = m_provider->loadAllSeries();
    QCoro::Task<SharedList<Series>> b = m_provider->loadAllSeries();
    EXPECT_THROW(test::await(std::move(a)), XtreamException);
    EXPECT_THROW(test::await(std::move(b)), XtreamException);
    EXPECT_EQ(m_fake.count(QStringLiteral("get_series")), 1);
    // The failure leaves nothing behind: no empty list that could pass for a loaded one, and no
    // stored error, so the next call sends a second request.
    EXPECT_EQ(m_provider->allSeries(), nullptr);

    m_fake.answer(QStringLiteral("get_series"), QByteArray(R"([{"series_id":4,"name":"S","category_id":"1"}])"));
    const SharedList<Series> series = test::await(m_provider->loadAllSeries());
    ASSERT_EQ(series->size(), 1);
    EXPECT_EQ(series->first().seriesId, 4);
    EXPECT_EQ(m_fake.count(QStringLiteral("get_series")), 2);

    // Without a client, a load that needs the provider fails and sends nothing.
    m_provider->clear();
    // The type is the general AppException, as no exchange with the provider took place. The count
    // below confirms that nothing was sent.
    EXPECT_THROW(test::await(m_provider->loadLiveCategories()), AppException);
    EXPECT_EQ(m_fake.count(QStringLiteral("get_live_categories")), 0);
}

TEST_F(ContentProviderTest, ResultArrivingAfterAResetIsNeitherKeptNorCached)
{
    // Each reset that can happen while a load runs.
    using Reset = std::function<QCoro::Task<>(ContentProvider *, XtreamCredentials)>;
    // The entries receive the credentials of another provider. The first three act on the
    // ContentProvider itself; the last two purge the account's cache through PlaylistIdentity and
    // ignore the provider pointer, so the running load must notice the purge by other means. The
    // coroutine lambdas capture nothing, so their frames do not depend on a closure object.
    const QList<std::pair<const char *, Reset>> resets{
        {"setCredentials",
         [](ContentProvider *p, XtreamCredentials c) -> QCoro::Task<> {
             p->setCredentials(c);
             co_return;
         }},
        {"clear",
         [](ContentProvider *p, XtreamCredentials) -> QCoro::Task<> {
             p->clear();
             co_return;
         }},
        {"viderCacheDisque", [](ContentProvider *p, XtreamCredentials) { return p->viderCacheDisque(); }},
        // The account's cache purged by a playlist change or a sign-out,
        // before the state holder itself is reset.
        {"playlist change",
         [](ContentProvider *, XtreamCredentials c) -> QCoro::Task<> { co_await PlaylistIdentity::reconcilier(c); }},
        {"sign-out", [](ContentProvider *, XtreamCredentials) { return PlaylistIdentity::oublier(); }},
    };
    // The purges end before the provider answers.
    auto slow = [](const QByteArray &body) {
        test::HttpResponse response = test::HttpResponse::json(body);
        // 300 ms leaves time for a reset to finish while both requests are still open.
        response.delayMs = 300;
        return response;
    };
    // The playlist change and the sign-out are given no account number, so the active account has
    // to be known globally.
    AccountsService::setActiveAccountIdForTests(kAccount);
    // A second server has its own base address, so its credentials describe a different playlist.
    FakeProvider other;
    other.answer(QStringLiteral("get_vod_streams"), Movie::listToJson(films(2, 50)));
    for (const auto &[name, reset] : resets) {
        SCOPED_TRACE(name);
        // The complete list and category 1 get different films, so a result delivered to the wrong
        // caller would show.
        m_fake.answer(QStringLiteral("get_vod_streams"), slow(Movie::listToJson(films(3))));
        m_fake.answer(QStringLiteral("get_vod_streams"), slow(Movie::listToJson(films(4, 10))), QStringLiteral("1"));
        m_provider->setCredentials(m_fake.credentials());
        m_provider->setActiveAccount(kAccount);
        // Records the current playlist's fingerprint, so that reconciling with the other
        // credentials finds a difference and purges the cache.
        Preferences::instance().setString(QStringLiteral("playlist_signature"),
                                          PlaylistIdentity::empreinte(m_fake.credentials()));
        // Starts with an empty disk cache; otherwise a list found there could be served without a
        // request, and no load would be running during the reset.
        test::await(CatalogCache::viderCompte(kAccount));

        // Both loads start before the reset does, and nothing is awaited in between. This order is
        // what puts the reset in the middle of the loads.
        QCoro::Task<SharedList<Movie>> complete = m_provider->loadAllMovies();
        QCoro::Task<SharedList<Movie>> category = m_provider->loadMovies(QStringLiteral("1"));
        QCoro::Task<> resetting = reset(m_provider, other.credentials());
        // The callers still get what they asked for...
        EXPECT_EQ(*test::await(std::move(complete)), films(3));
        EXPECT_EQ(*test::await(std::move(category)), films(4, 10));
        test::await(std::move(resetting));
        // ...but it is not kept and not written to the account's cache.
        EXPECT_EQ(m_provider->allMovies(), nullptr);
        EXPECT_EQ(test::await(CatalogCache::lire<Movie>(kAccount, CatalogKind::movies, ContentProvider::kAllId)),
                  std::nullopt);
        EXPECT_EQ(test::await(CatalogCache::lire<Movie>(kAccount, CatalogKind::movies, QStringLiteral("1"))),
                  std::nullopt);
        // Empties the request log, so the zero expected after the loop concerns the final load
        // alone.
        m_fake.server.clearRequests();
    }
    // A load after the reset asks the new provider.
    m_provider->setCredentials(other.credentials());
    EXPECT_EQ(*test::await(m_provider->loadAllMovies()), films(2, 50));
    EXPECT_EQ(m_fake.count(QStringLiteral("get_vod_streams")), 0);
}

TEST_F(ContentProviderTest, CachedListIsServedFreshForTwelveHoursThenRefreshedInTheBackground)
{
    struct Case
    {
        qint64 ageMs;
        bool refresh;
    };
    // The limit is inclusive: exactly 12 hours is still fresh, and one minute more triggers the
    // refresh.
    const QList<Case> cases{{11 * kHourMs, false}, {12 * kHourMs, false}, {12 * kHourMs + 60'000, true},
                            {13 * kHourMs, true}};
    m_fake.answer(QStringLiteral("get_live_categories"), XtCategory::listToJson(categories("neuf")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ageMs);
        // The entry is stamped with the current m_now, and the next line moves the clock on, which
        // gives it the wanted age. Writing it again in each round also replaces the "neuf" list
        // left by an earlier refresh.
        test::await(CatalogCache::ecrire(kAccount, CatalogKind::liveCategories, categories("ancien"), QString()));
        m_now += c.ageMs;
        // Setting credentials again empties memory, so the load has to read the disk.
        m_provider->setCredentials(m_fake.credentials());
        m_provider->setActiveAccount(kAccount);
        m_fake.server.clearRequests();
        // The log capture and the spy start after the setup, so that setting the account is not
        // counted as a notification of the load.
        test::LogCapture log;
        QSignalSpy changed(m_provider, &ContentProvider::changed);

        EXPECT_EQ(*test::await(m_provider->loadLiveCategories()), categories("ancien"));
        if (!c.refresh) {
            // The age is logged in whole minutes: 11 hours reads 660 and 12 hours reads 720.
            EXPECT_EQ(log.linesStartingWith("Catalogue liveCategories servi du cache ("),
                      QStringList{QStringLiteral("Catalogue liveCategories servi du cache (%1 min, rafraîchissement "
                                                 "inutile)")
                                      .arg(c.ageMs / 60'000)});
            EXPECT_EQ(m_fake.count(QStringLiteral("get_live_categories")), 0);
            continue;
        }
        // Served at once (one notification); the refresh replaces memory and
        // disk, then notifies again.
        EXPECT_EQ(changed.count(), 1);
        // The count is tested before waiting because the refresh may already have notified. If no
        // signal arrives within the spy's timeout, the assertion ends the test instead of looping
        // on.
        while (changed.count() < 2)
            ASSERT_TRUE(changed.wait());
        EXPECT_EQ(m_fake.count(QStringLiteral("get_live_categories")), 1);
        EXPECT_EQ(*test::await(m_provider->loadLiveCategories()), categories("neuf"));
        EXPECT_EQ(test::await(CatalogCache::lire<XtCategory>(kAccount, CatalogKind::liveCategories, QString())),
                  categories("neuf"));
        // The message belongs to lists that need no refresh, so it must be absent here, both for
        // the stale answer and for the later memory hit.
        EXPECT_TRUE(log.linesStartingWith("Catalogue liveCategories servi du cache").isEmpty());
    }
}

TEST_F(ContentProviderTest, FailedBackgroundRefreshKeepsTheOldListAndLogsNoSecret)
{
    // A connection dropped mid-request: its error text may name the request
    // address, password included.
    test::HttpResponse dropped;
    dropped.closeAbruptly = true;
    m_fake.answer(QStringLiteral("get_vod_streams"), dropped);
    test::await(CatalogCache::ecrire(kAccount, CatalogKind::movies, films(3), ContentProvider::kAllId));
    // Past the 12-hour limit, so the load serves the old list and starts a refresh that is bound
    // to fail.
    m_now += 13 * kHourMs;
    m_provider->setCredentials(m_fake.credentials());
    m_provider->setActiveAccount(kAccount);
    test::LogCapture log;

    EXPECT_EQ(*test::await(m_provider->loadAllMovies()), films(3));
    // The caller already has its list and sees no error, so the log line is the sign that the
    // refresh has ended.
    ASSERT_TRUE(waitUntil([&] { return !log.linesStartingWith("Rafraîchissement de fond ignoré").isEmpty(); }));
    const QStringList lines = log.linesStartingWith("Rafraîchissement de fond ignoré");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith("Rafraîchissement de fond ignoré (movies) : ")) << lines.first().toStdString();
    // The line names the catalogue and ends with the type of the error, not with its message,
    // which could contain the address.
    EXPECT_TRUE(lines.first().endsWith("Exception")) << lines.first().toStdString();
    // Looks through all captured lines, not just the one about the refresh.
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();
    // The failed refresh must leave both copies alone, the one in memory and the one on disk.
    EXPECT_EQ(*m_provider->allMovies(), films(3));
    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(kAccount, CatalogKind::movies, ContentProvider::kAllId)), films(3));
}

TEST_F(ContentProviderTest, UnusableCachedListIsAMissAndTheProviderIsAsked)
{
    // An empty list, a wrong element, a good film followed by a wrong element, text that is not
    // JSON, and an object in place of a list. The third shows that one bad element rejects the
    // whole list rather than shortening it, and the first that an empty cached list is not taken
    // as an answer.
    const QList<QByteArray> payloads{"[]", "[5]", R"([{"stream_id":1,"name":"A"},"x"])", "not json", "{}"};
    m_fake.answer(QStringLiteral("get_vod_streams"), Movie::listToJson(films(2)), QStringLiteral("9"));
    m_provider->setCredentials(m_fake.credentials());
    m_provider->setActiveAccount(kAccount);
    for (const QByteArray &payload : payloads) {
        SCOPED_TRACE(payload.toStdString());
        storeRaw(kAccount, CatalogKind::movies, QStringLiteral("9"), payload);
        // Empties memory, where the previous round left a good list that would hide the broken one
        // on disk. The active account is kept.
        m_provider->setCredentials(m_fake.credentials());
        m_fake.server.clearRequests();
        EXPECT_EQ(*test::await(m_provider->loadMovies(QStringLiteral("9"))), films(2));
        EXPECT_EQ(m_fake.count(QStringLiteral("get_vod_streams")), 1);
        // The provider's list replaced the unusable one on disk.
        EXPECT_EQ(test::await(CatalogCache::lire<Movie>(kAccount, CatalogKind::movies, QStringLiteral("9"))), films(2));
    }
}

TEST_F(ContentProviderTest, ForcedCategoryLoadAsksTheProviderAndWritesToDisk)
{
    m_fake.answer(QStringLiteral("get_series_categories"), XtCategory::listToJson(categories("neuf")));
    test::await(CatalogCache::ecrire(kAccount, CatalogKind::seriesCategories, categories("ancien"), QString()));
    m_provider->setCredentials(m_fake.credentials());
    m_provider->setActiveAccount(kAccount);
    // The entry has just been written, so it is fresh and starts no background refresh. The single
    // request counted below therefore comes from the forced load.
    EXPECT_EQ(*test::await(m_provider->loadSeriesCategories()), categories("ancien"));
    // `true` passes over the copies in memory and on disk, although both are still fresh.
    EXPECT_EQ(*test::await(m_provider->loadSeriesCategories(true)), categories("neuf"));
    EXPECT_EQ(m_fake.count(QStringLiteral("get_series_categories")), 1);
    EXPECT_EQ(test::await(CatalogCache::lire<XtCategory>(kAccount, CatalogKind::seriesCategories, QString())),
              categories("neuf"));
}

TEST_F(ContentProviderTest, AccountKeptAcrossClearAndDiskCacheServesWithoutCredentials)
{
    QSignalSpy changed(m_provider, &ContentProvider::changed);
    m_provider->setActiveAccount(kAccount);
    // Setting the same account again changes nothing and must not notify, hence a count of one.
    m_provider->setActiveAccount(kAccount);
    EXPECT_EQ(changed.count(), 1);
    // Read by name through Qt's property system, so renaming the property breaks this check even
    // if the C++ getter still works.
    EXPECT_EQ(m_provider->property("compteActif"), QVariant(kAccount));

    LiveChannel oneChannel;
    oneChannel.streamId = 1;
    oneChannel.name = QStringLiteral("Un");
    test::await(CatalogCache::ecrire(kAccount, CatalogKind::liveChannels, QList<LiveChannel>{oneChannel}, ContentProvider::kAllId));
    // Drops the credentials and the lists in memory but keeps the account, which is the key to the
    // disk cache. The load below can therefore succeed without a client.
    m_provider->clear();
    EXPECT_EQ(m_provider->compteActif(), kAccount);
    EXPECT_FALSE(m_provider->hasCredentials());
    EXPECT_EQ(test::await(m_provider->loadAllLive())->size(), 1);

    // Emptying the disk cache empties memory too and notifies.
    changed.clear();
    test::await(m_provider->viderCacheDisque());
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(m_provider->allLive(), nullptr);
    EXPECT_EQ(test::await(CatalogCache::lire<LiveChannel>(kAccount, CatalogKind::liveChannels, ContentProvider::kAllId)),
              std::nullopt);
}

TEST_F(ContentProviderTest, FavouritesPseudoCategoryFollowsTheUserOrderAndSkipsMissingIds)
{
    m_fake.answer(QStringLiteral("get_vod_streams"), Movie::listToJson(films(5)));
    m_provider->setCredentials(m_fake.credentials());
    // With no favourites the result is an empty list, not a null pointer or an error.
    EXPECT_TRUE(test::await(m_provider->loadMovies(XtCategory::favoritesId))->isEmpty());

    // Added in the order 103, 999, 101. The provider sends ids 100 to 104 in ascending order, so
    // 103 before 101 can only come from the user's order, and 999 has no film to show.
    test::await(FavoritesService::toggleMovie(103, QStringLiteral("Film 3")));
    test::await(FavoritesService::toggleMovie(999, QStringLiteral("Parti")));
    test::await(FavoritesService::toggleMovie(101, QStringLiteral("Film 1")));
    const SharedList<Movie> favourites = test::await(m_provider->loadMovies(XtCategory::favoritesId));
    ASSERT_EQ(favourites->size(), 2);
    EXPECT_EQ(favourites->at(0).streamId, 103);
    EXPECT_EQ(favourites->at(1).streamId, 101);
    // The favourites are picked out of the complete list, so one request serves both loads. The
    // pseudo-category's id means nothing to the provider and must not be sent, as the next line
    // checks.
    EXPECT_EQ(m_fake.count(QStringLiteral("get_vod_streams")), 1);
    EXPECT_TRUE(m_fake.server.requestsTo("/player_api.php").last().query.queryItemValue("category_id").isEmpty());

    EXPECT_TRUE(isFavoritesCategory(favoritesCategory(QStringLiteral("Favoris"))));
    EXPECT_FALSE(isFavoritesCategory(std::nullopt));
    EXPECT_EQ(favoritesCategory(QStringLiteral("Favoris")).categoryName, QStringLiteral("Favoris"));
}

TEST_F(ContentProviderTest, SearchListLeavesHiddenCategoriesOutAndIsMemoisedPerListObject)
{
    // Before any load the search list is empty but not null, so it can be read straight away.
    EXPECT_TRUE(m_provider->moviesRecherche()->isEmpty());
    m_fake.answer(QStringLiteral("get_vod_streams"), Movie::listToJson(films(6)));
    m_provider->setCredentials(m_fake.credentials());
    const SharedList<Movie> all = test::await(m_provider->loadAllMovies());
    // Nothing hidden: the complete list itself, no copy.
    EXPECT_EQ(m_provider->moviesRecherche(), all);

    QSignalSpy changed(m_provider, &ContentProvider::changed);
    test::await(HiddenCategoriesService::toggleMovies(QStringLiteral("2")));
    // The notification may arrive during the await above or after it. The count is looked at
    // first, because wait() reacts to new signals and would miss one already received.
    ASSERT_TRUE(changed.count() > 0 || changed.wait());
    const SharedList<Movie> visible = m_provider->moviesRecherche();
    EXPECT_NE(visible, all);
    // Of the six films, those at even positions are in category "1", so three remain.
    ASSERT_EQ(visible->size(), 3);
    for (const Movie &m : *visible)
        EXPECT_EQ(m.categoryId, QStringLiteral("1"));
    // The same object comes back while neither the list nor the hidden set changes, so repeated
    // searches do not filter again.
    EXPECT_EQ(m_provider->moviesRecherche(), visible);
    // Hiding affects the search list; the complete list keeps all six films.
    EXPECT_EQ(*m_provider->allMovies(), films(6));
}

TEST(OrdreFavoris, ItemsInIdOrderMissingIdsSkippedLaterDuplicateWins)
{
    struct Item
    {
        qint64 id;
        QString tag;
        bool operator==(const Item &) const = default;
    };
    // Id 2 occurs twice, as "b" and later "b2".
    const QList<Item> items{{1, "a"}, {2, "b"}, {3, "c"}, {2, "b2"}};
    const auto idOf = [](const Item &i) { return i.id; };
    EXPECT_TRUE(ordreFavoris(items, {}, idOf).isEmpty());
    // The result follows the wanted ids 3, 9, 2, 1: "c" comes first, 9 matches nothing and leaves
    // no gap, 2 gives "b2" once, and "a" ends the list.
    EXPECT_EQ(ordreFavoris(items, {3, 9, 2, 1}, idOf), (QList<Item>{{3, "c"}, {2, "b2"}, {1, "a"}}));
}
