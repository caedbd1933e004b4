// The touch favourites page against a loopback provider that counts what it
// is asked.
#include "screens/favorites/favorites_screen.h"

#include "core/preferences.h"
#include "closable.h"
#include "fake_provider.h"
#include "frame/navigator.h"
#include "fresh_services.h"
#include "http_test_server.h"
#include "l10n/app_localizations.h"
#include "player_capture.h"
#include "test_support.h"
#include "wait_until.h"
#include "model_column.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Each test has an account of its own: the disk cache outlives a test.
qint64 nextFavoritesAccount()
{
    static qint64 account = 1900;
    return ++account;
}

class FavoritesScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        // No cloud identity: the synchronisation does nothing.
        qputenv("ZUVEX_SERVICE_URL", m_service.baseUrl().toUtf8());
        // Channels, films and series 111 to 116, named after "Alpha".
        m_provider.addPlaylist(QStringLiteral("alpha"), {QStringLiteral("pw"), 100, QStringLiteral("Alpha")});
        ContentProvider::instance()->setCredentials(
            {QStringLiteral("Liste"), QStringLiteral("alpha"), m_provider.baseUrl(), QStringLiteral("pw")});
        ContentProvider::instance()->setActiveAccount(m_account);
    }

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

    // The list actions the provider was asked for, in order.
    QStringList listActions() const
    {
        QStringList out;
        for (const auto &request : m_provider.requests())
            if (!request.first.isEmpty())
                out << request.first;
        return out;
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_service;
    test::FakeProvider m_provider;
    const qint64 m_account = nextFavoritesAccount();
};

} // namespace

TEST_F(FavoritesScreenTest, WithoutFavouritesNothingIsAskedAndThePageIsEmpty)
{
    FavoritesScreenState state;
    EXPECT_TRUE(state.loading());
    test::await(state._loadAll());
    EXPECT_FALSE(state.loading());
    EXPECT_TRUE(state.isEmpty());
    EXPECT_TRUE(m_provider.requests().isEmpty());
    // The empty page has no pull-to-refresh.
    EXPECT_FALSE(state.pullToRefresh());
    EXPECT_FALSE(state.loading());
}

TEST_F(FavoritesScreenTest, OnlyFilmsAreAskedForAndShownInTheUsersOrder)
{
    // 999 is no longer in the catalogue.
    star({}, {114, 999, 112});
    FavoritesScreenState state;
    QAbstractItemModelTester tester(state.films(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    test::await(state._loadAll());
    EXPECT_EQ(listActions(), QStringList{"get_vod_streams"});
    EXPECT_EQ((QList<int>{state.liveCount(), state.filmCount(), state.seriesCount()}), (QList<int>{0, 2, 0}));
    EXPECT_EQ(test::column(*state.films(), PosterListModel::TitleRole), (QStringList{"Film Alpha 4", "Film Alpha 2"}));
    EXPECT_FALSE(state.isEmpty());
    // The names are kept for the synchronisation.
    ASSERT_TRUE(test::waitUntil([] {
        return Preferences::instance().getString(AccountsService::cle(QStringLiteral("fav_meta"))).value_or(QString())
            .contains(QStringLiteral("Film Alpha 4"));
    }));
}

TEST_F(FavoritesScreenTest, EveryKindInTheStoredOrder)
{
    star({113, 111}, {112}, {116, 115});
    FavoritesScreenState state;
    test::await(state._loadAll());
    EXPECT_EQ(test::column(*state.channels(), LiveChannelsModel::NameRole), (QStringList{"FR| Alpha 3", "FR| Alpha 1"}));
    EXPECT_EQ(test::column(*state.seriesList(), PosterListModel::TitleRole),
              (QStringList{QStringLiteral("Série Alpha 6"), QStringLiteral("Série Alpha 5")}));
    EXPECT_EQ(listActions().size(), 3);
    EXPECT_TRUE(state.films()->listTitle().isEmpty());
}

TEST_F(FavoritesScreenTest, AChangeOfTheFavouritesReloadsSilently)
{
    star({111}, {112});
    FavoritesScreenState state;
    state.start();
    ASSERT_TRUE(test::waitUntil([&] { return !state.loading(); }));
    ASSERT_EQ(state.filmCount(), 1);

    QSignalSpy loading(&state, &FavoritesScreenState::loadingChanged);
    star({}, {113});
    ASSERT_TRUE(test::waitUntil([&] { return state.filmCount() == 2; }));
    star({111});
    ASSERT_TRUE(test::waitUntil([&] { return state.liveCount() == 0; }));
    EXPECT_EQ(loading.size(), 0);
    EXPECT_FALSE(state.loading());
}

TEST_F(FavoritesScreenTest, APullAndAClosedDetailPageReloadThroughLoading)
{
    star({}, {112});
    FavoritesScreenState state;
    test::await(state._loadAll());
    QSignalSpy loading(&state, &FavoritesScreenState::loadingChanged);

    // The lists are in memory by now: the reload may end at once.
    EXPECT_TRUE(state.pullToRefresh());
    ASSERT_TRUE(test::waitUntil([&] { return loading.size() == 2; }));
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(state.filmCount(), 1);

    // The film left the favourites on its page: the return shows it gone.
    auto *closed = new RouteResult;
    state.reloadWhenClosed(closed);
    test::await(FavoritesService::toggleMovie(112));
    closed->finish({});
    ASSERT_TRUE(test::waitUntil([&] { return loading.size() == 4; }));
    EXPECT_FALSE(state.loading());
    EXPECT_TRUE(state.isEmpty());
}

TEST_F(FavoritesScreenTest, OverlappingLoadsEndWithTheNewestLists)
{
    star({111}, {112});
    FavoritesScreenState state;
    // The first load reads the channel favourite, the second does not; the
    // first waits for the channel list as well and so ends last.
    QCoro::Task<> first = state._loadAll();
    test::await(FavoritesService::toggleLive(111));
    QCoro::Task<> second = state._recharger();
    test::await(std::move(second));
    test::await(std::move(first));
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(state.liveCount(), 0);
    EXPECT_EQ(state.filmCount(), 1);
}

TEST_F(FavoritesScreenTest, AFailedLoadKeepsTheRowsAndEndsLoading)
{
    star({}, {112});
    FavoritesScreenState state;
    test::await(state._loadAll());
    ASSERT_EQ(state.filmCount(), 1);

    // A series list nobody can serve: the provider is gone.
    star({}, {}, {111});
    ContentProvider::instance()->setCredentials(
        {QStringLiteral("Liste"), QStringLiteral("alpha"), QStringLiteral("http://127.0.0.1:9"), QStringLiteral("pw")});
    test::await(state._loadAll());
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(state.filmCount(), 1);
    EXPECT_EQ(state.seriesCount(), 0);

    // At the first load, the page is empty.
    FavoritesScreenState fresh;
    test::await(fresh._loadAll());
    EXPECT_FALSE(fresh.loading());
    EXPECT_TRUE(fresh.isEmpty());
}

TEST_F(FavoritesScreenTest, AChannelPlaysInsideTheFavouriteChannels)
{
    star({113, 111, 115});
    test::PlayerCapture played;
    FavoritesScreenState state;
    test::await(state._loadAll());
    state.openLive(1);
    ASSERT_EQ(played.queue.size(), 3);
    EXPECT_EQ(played.queue.at(0).favoriteId(), 113);
    EXPECT_EQ(played.start, 1);
    EXPECT_EQ(played.title, AppLocalizations::of(nullptr)->favoritesFolder());
    EXPECT_EQ(played.title, QStringLiteral("Favoris"));

    played.queue.clear();
    state.openLive(3);
    state.openFilm(0, nullptr);
    EXPECT_TRUE(played.queue.isEmpty());
}

TEST_F(FavoritesScreenTest, AResultArrivingAfterThePageClosedChangesNothing)
{
    star({111});
    test::Closable<FavoritesScreenState> gone;
    QCoro::Task<> load = gone->_loadAll();
    ASSERT_FALSE(load.isReady());
    gone.close();
    test::await(std::move(load));
    EXPECT_TRUE(gone.untouched());
}
