// The favourites of the TV home: the welcome section's rows (the user's
// order) and the favourites tab (the catalogue's order).
#include "screens/tv/tv_favorites_screen.h"
#include "screens/tv/tv_welcome_content.h"

#include "closable.h"
#include "fresh_services.h"
#include "http_test_server.h"
#include "l10n/app_localizations.h"
#include "log_capture.h"
#include "player_capture.h"
#include "records.h"
#include "test_support.h"
#include "model_column.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Each test has an account of its own: the disk cache outlives a test.
qint64 nextTvFavoritesAccount()
{
    // The counter is shared by the whole test program and is raised before use, so the first
    // account is 901.
    static qint64 account = 900;
    return ++account;
}

QStringList names(const QAbstractItemModel *model)
{
    return test::column(*model, LiveChannelsModel::NameRole);
}

QStringList titles(const PosterListModel *model)
{
    return test::column(*model, PosterListModel::TitleRole);
}

// Gives each test reset services, a provider that cannot be reached and an account of its own.
// What a test wants in the catalogue it writes with seed(), and what it wants starred with star(),
// before it loads a state.
class FavoritesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        qputenv("ZUVEX_SERVICE_URL", m_service.baseUrl().toUtf8());
        // An unreachable provider: only the disk cache answers.
        ContentProvider::instance()->setCredentials({QStringLiteral("Liste"), QStringLiteral("u"),
                                                     QStringLiteral("http://127.0.0.1:9"), QStringLiteral("p")});
        ContentProvider::instance()->setActiveAccount(m_account);
    }

    // The complete lists in the account's disk cache; a kind left out fails
    // to load.
    void seed(bool withFilms = true)
    {
        // Written under the id that stands for the complete list, in the order 10, 20, 30, 40.
        // Tests that expect the catalogue's order rely on it.
        test::await(CatalogCache::ecrire(m_account, CatalogKind::liveChannels,
                                         QList<LiveChannel>{test::channel(10, "|FR| Dix", "1"),
                                                            test::channel(20, "Vingt", "1", "http://x/20.png"),
                                                            test::channel(30, "Trente", "1"),
                                                            test::channel(40, "Quarante", "1")},
                                         ContentProvider::kAllId));
        // Leaving the films out makes their load fail, because the provider cannot step in for the
        // cache.
        if (withFilms)
            test::await(CatalogCache::ecrire(m_account, CatalogKind::movies,
                                             QList<Movie>{test::film(1, "Alpha", "10"), test::film(2, "Beta", "10"),
                                                          test::film(3, "Gamma", "10")},
                                             ContentProvider::kAllId));
        test::await(CatalogCache::ecrire(m_account, CatalogKind::series,
                                         QList<Series>{test::series(5, "Docs", "20"), test::series(6, "Drame", "20")},
                                         ContentProvider::kAllId));
    }

    // Each toggle is awaited before the next, so the stored order is the order of the arguments.
    // These are toggles, so an id should be passed once per test.
    static void star(std::initializer_list<qint64> live, std::initializer_list<qint64> films = {},
                     std::initializer_list<qint64> series = {})
    {
        for (qint64 id : live)
            test::await(FavoritesService::toggleLive(id));
        for (qint64 id : films)
            test::await(FavoritesService::toggleMovie(id));
        for (qint64 id : series)
            test::await(FavoritesService::toggleSeries(id));
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_service;
    // GoogleTest builds a new fixture object for every test, so this initialiser runs again and
    // yields a fresh account.
    const qint64 m_account = nextTvFavoritesAccount();
};

} // namespace

TEST_F(FavoritesTest, WelcomeRowsFollowTheStoredOrderAndSkipMissingItems)
{
    seed();
    // 99 and 77 are no longer in the catalogue.
    star({30, 99, 10, 20}, {3, 1}, {77});
    TvWelcomeContentState state;
    QAbstractItemModelTester tester(state.channels(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(state.loading());

    // Of the stored 30, 99, 10, 20 the load drops 99 and keeps the rest in place, which differs
    // from the catalogue's 10, 20, 30.
    test::await(state._loadRecent());
    EXPECT_FALSE(state.loading());
    // The country tag leaves the name.
    EXPECT_EQ(names(state.channels()), (QStringList{"Trente", "Dix", "Vingt"}));
    EXPECT_EQ(titles(state.films()), (QStringList{"Gamma", "Alpha"}));
    // The one starred series, 77, has no entry in the catalogue, so the row is empty and not
    // padded with a blank item.
    EXPECT_EQ(state.seriesCount(), 0);
    EXPECT_TRUE(state.films()->listTitle().isEmpty());
}

TEST_F(FavoritesTest, WelcomeAsksOnlyForTheKindsThatHaveFavourites)
{
    seed();
    TvWelcomeContentState none;
    test::await(none._loadRecent());
    EXPECT_FALSE(none.loading());
    EXPECT_EQ(none.channelCount() + none.filmCount() + none.seriesCount(), 0);
    // A null list means that the kind was not loaded at all, which an empty list would not show.
    // The cache does hold all three kinds here, so a needless load would have succeeded and been
    // seen.
    EXPECT_EQ(ContentProvider::instance()->allLive(), nullptr);
    EXPECT_EQ(ContentProvider::instance()->allMovies(), nullptr);
    EXPECT_EQ(ContentProvider::instance()->allSeries(), nullptr);

    star({}, {2});
    TvWelcomeContentState filmsOnly;
    test::await(filmsOnly._loadRecent());
    EXPECT_EQ(titles(filmsOnly.films()), QStringList{"Beta"});
    EXPECT_EQ(ContentProvider::instance()->allLive(), nullptr);
    // One starred film is enough to load the whole film list, while the other two kinds stay
    // untouched.
    EXPECT_NE(ContentProvider::instance()->allMovies(), nullptr);
    EXPECT_EQ(ContentProvider::instance()->allSeries(), nullptr);
}

TEST_F(FavoritesTest, WelcomeReloadsSilentlyAndKeepsItsRowsWhenALoadFails)
{
    // Channels can load and films cannot, so the first load succeeds as long as no film is
    // starred.
    seed(false);
    star({20, 10});
    TvWelcomeContentState state;
    // Unlike a single _loadRecent(), start() also makes the state follow later changes of the
    // favourites, which the star() calls below depend on.
    state.start();
    ASSERT_TRUE(test::waitUntil([&] { return !state.loading(); }, 5000));
    EXPECT_EQ(names(state.channels()), (QStringList{"Vingt", "Dix"}));

    // Starring a film whose catalogue cannot load: the rows stay, no
    // loading state comes back.
    QSignalSpy loading(&state, &TvWelcomeContentState::loadingChanged);
    // The capture has to be in place before the first change, since the two failed reloads are
    // counted by their log lines.
    test::LogCapture log;
    star({}, {1});
    star({30});
    // Both changes' reloads end, and fail, before the films come back: a
    // reload still waiting on the failing catalogue load would fail again.
    ASSERT_TRUE(test::waitUntil(
        [&] { return log.linesStartingWith(QStringLiteral("Accueil TV: favoris indisponibles")).size() == 2; }, 5000));
    // A reload is applied as a whole or not at all: channel 30 is starred and could load, but it
    // stays out because the films failed in the same reload.
    EXPECT_EQ(names(state.channels()), (QStringList{"Vingt", "Dix"}));
    EXPECT_EQ(loading.size(), 0);
    EXPECT_FALSE(state.loading());

    // The films come back: the next change shows every row.
    seed(true);
    // Starring film 2 serves as the trigger. The reload then picks up film 1 and channel 30 too,
    // which the failed reloads had left out.
    star({}, {2});
    ASSERT_TRUE(test::waitUntil([&] { return state.filmCount() == 2; }, 5000));
    EXPECT_EQ(names(state.channels()), (QStringList{"Vingt", "Dix", "Trente"}));
    EXPECT_EQ(loading.size(), 0);
}

TEST_F(FavoritesTest, FirstLoadFailureEndsLoadingWithEmptyRows)
{
    // Nothing is seeded, so the starred film asks for a catalogue that can come from neither the
    // cache nor the provider.
    star({}, {1});
    TvWelcomeContentState welcome;
    test::await(welcome._loadRecent());
    EXPECT_FALSE(welcome.loading());
    EXPECT_EQ(welcome.filmCount(), 0);

    TvFavoritesScreenState tab;
    test::await(tab._loadAll());
    EXPECT_FALSE(tab.loading());
    // After a failed first load the tab counts as empty, even though a favourite is stored.
    EXPECT_TRUE(tab.allEmpty());
}

TEST_F(FavoritesTest, OkOnAFavouriteChannelPlaysEveryFavouriteChannel)
{
    seed();
    star({30, 10, 20});
    test::PlayerCapture played;

    TvWelcomeContentState welcome;
    test::await(welcome._loadRecent());
    // The argument is a row of the welcome order 30, 10, 20, so row 2 is channel 20. The other
    // favourites are queued around it.
    welcome.openLive(2);
    ASSERT_EQ(played.queue.size(), 3);
    EXPECT_EQ(played.queue.at(0).favoriteId(), 30);
    EXPECT_EQ(played.start, 2);
    EXPECT_EQ(played.title, AppLocalizations::of(nullptr)->favoritesFolder());

    // The tab lists them in the catalogue's order.
    TvFavoritesScreenState tab;
    test::await(tab._loadAll());
    // Here the order is 10, 20, 30, so the same channel 20 sits at row 1.
    tab.openLive(1);
    ASSERT_EQ(played.queue.size(), 3);
    EXPECT_EQ(played.queue.at(0).favoriteId(), 10);
    EXPECT_EQ(played.start, 1);

    // Cleared first, so that a playback started by mistake would show. Row 3 is one past the last
    // of three channels, and -1 is before the first.
    played.queue.clear();
    tab.openLive(3);
    welcome.openLive(-1);
    EXPECT_TRUE(played.queue.isEmpty());
}

TEST_F(FavoritesTest, TabListsInCatalogueOrderWithCounts)
{
    seed();
    star({40, 99, 20}, {3, 1});
    TvFavoritesScreenState state;
    QAbstractItemModelTester tester(state.channels(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(state.loading());
    test::await(state._loadAll());
    EXPECT_FALSE(state.loading());
    EXPECT_FALSE(state.allEmpty());
    // The missing channel 99 is neither listed nor counted.
    EXPECT_EQ(state.counts(), (QVariantList{2, 2, 0}));
    // Starred as 40 then 20, but listed as 20 then 40, because the tab ignores the order in which
    // the stars were given.
    EXPECT_EQ(names(state.channels()), (QStringList{"Vingt", "Quarante"}));
    EXPECT_EQ(titles(state.films()), (QStringList{"Alpha", "Gamma"}));

    struct Case
    {
        int section;
        bool empty;
    };
    // Only the series section has no favourites. Index 7 matches no section and must not be
    // reported as an empty one.
    for (const Case &c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{7, false}}) {
        state.setSection(c.section);
        EXPECT_EQ(state.sectionEmpty(), c.empty) << c.section;
    }
}

TEST_F(FavoritesTest, TabStarRemovesTheChannelAndReloadsThroughLoading)
{
    seed();
    star({20});
    TvFavoritesScreenState state;
    state.start();
    ASSERT_TRUE(test::waitUntil([&] { return !state.loading(); }, 5000));
    // Moved away from the first section, so that a reload resetting it would be noticed at the
    // end.
    state.setSection(1);
    ASSERT_EQ(state.counts(), (QVariantList{1, 0, 0}));

    // Attached after the first load, so the signals counted belong to the reload.
    QSignalSpy loading(&state, &TvFavoritesScreenState::loadingChanged);
    // Row 0 refers to the channels, whichever section is on show.
    state.toggleLive(0);
    // Both conditions are needed: an empty tab that is still loading has not finished its reload.
    ASSERT_TRUE(test::waitUntil([&] { return state.allEmpty() && !state.loading(); }, 5000));
    EXPECT_GE(loading.size(), 2); // on, then off
    EXPECT_TRUE(test::await(FavoritesService::getLiveIds()).isEmpty());
    // The section survives the reload.
    EXPECT_EQ(state.section(), 1);
}

TEST_F(FavoritesTest, OnlyFilmsOpensOnTheEmptyLiveSection)
{
    seed();
    star({}, {2});
    TvFavoritesScreenState state;
    test::await(state._loadAll());
    EXPECT_EQ(state.counts(), (QVariantList{0, 1, 0}));
    // The tab does not move on to the films by itself, so the shown section can be empty while the
    // tab as a whole is not.
    EXPECT_EQ(state.section(), 0);
    EXPECT_TRUE(state.sectionEmpty());
    EXPECT_FALSE(state.allEmpty());
}

// A load that ends after the view holding its rows went writes nothing.
TEST_F(FavoritesTest, AResultArrivingAfterTheViewWentChangesNothing)
{
    seed();
    star({10});
    // The rows outlive the owner on purpose: a late write would land in them and be visible,
    // instead of touching freed memory.
    FavoriteRows rows;
    auto owner = std::make_unique<QObject>();
    QCoro::Task<FavoriteRows::Outcome> orphan =
        FavoriteRows::reload(owner.get(), &rows, FavoriteOrder::Catalogue, QStringLiteral("test"));
    // Destroyed while the reload is under way. The owner's lifetime, not that of the rows, decides
    // whether the result may still be applied.
    owner.reset();
    EXPECT_EQ(test::await(std::move(orphan)), FavoriteRows::Outcome::Stale);
    EXPECT_EQ(rows.channels.rowCount(), 0);
}

// The favourites tab and the welcome rails, gone mid-load: their loads end
// without a write into the closed views.
TEST_F(FavoritesTest, ViewsGoneMidLoadAreNotTouched)
{
    seed();
    star({10});
    test::Closable<TvFavoritesScreenState> gone;
    test::Closable<TvWelcomeContentState> welcome;
    // A QCoro task starts running when it is called and returns at its first suspension, so both
    // loads are under way from here on.
    QCoro::Task<> load = gone->_loadAll();
    QCoro::Task<> recent = welcome->_loadRecent();
    // If a load had finished at once, closing the views would come too late and the test would
    // prove nothing.
    ASSERT_FALSE(load.isReady());
    ASSERT_FALSE(recent.isReady());
    gone.close();
    welcome.close();
    // The loads are awaited to their end after the closing, since that is when a stray write would
    // happen. Tasks can only be moved, hence std::move.
    test::await(std::move(load));
    test::await(std::move(recent));
    EXPECT_TRUE(gone.untouched());
    EXPECT_TRUE(welcome.untouched());
}
