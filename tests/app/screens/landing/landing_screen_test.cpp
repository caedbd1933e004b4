// The touch home page: its rails and where its cards and tiles lead.
#include "screens/landing/landing_screen.h"

#include "fresh_services.h"
#include "http_test_server.h"
#include "l10n/app_localizations.h"
#include "memory_secure_store.h"
#include "player_capture.h"
#include "records.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives each fixture an account of its own, starting at 1901, because films written to one
// account's disk cache would otherwise turn up in another test.
qint64 nextLandingAccount()
{
    static qint64 account = 1900;
    return ++account;
}

// Builds a film's resume position. Each one has stream id 1, so it serves to check titles and
// progress, not which film a tile opens.
PlaybackProgress position(const QString &title, const QString &icon, qint64 at, qint64 duration)
{
    return PlaybackProgress(QStringLiteral("movie"), 1, 0, at, duration, title, icon, QDateTime::currentDateTime());
}

const XtreamCredentials kLandingLogin{QStringLiteral("Salon"), QStringLiteral("jean"), QStringLiteral("http://a.example"),
                               QStringLiteral("pw")};

// Fixture for the landing page's state. Unlike the home shell's fixture it chooses no kind of
// device, so a test whose result depends on touch or TV calls device() itself.
class LandingTest : public ::testing::Test
{
protected:
    // Also called by hand for each case of the section card test, so it must be repeatable and
    // pick up the current m_store.
    void SetUp() override
    {
        test::resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        qputenv("ZUVEX_SERVICE_URL", m_service.baseUrl().toUtf8());
        CredentialsStore::setStorage(m_store);
    }
    void TearDown() override
    {
        CredentialsStore::resetForTests();
    }

    void device(bool tv)
    {
        DeviceType::resetForTests([tv]() -> QCoro::Task<bool> { co_return tv; });
        test::await(DeviceType::ensureInitialized());
    }
    // An unreachable provider: only the account's disk cache answers.
    void cachedCatalogue()
    {
        // The client exists, which is what the rails need before they load, but its host does not
        // answer. What the tests find can only come from the cache written below.
        ContentProvider::instance()->setCredentials(
            {QStringLiteral("Liste"), QStringLiteral("u"), QStringLiteral("http://127.0.0.1:9"), QStringLiteral("p")});
        ContentProvider::instance()->setActiveAccount(m_account);
        // Stored under the id that stands for the whole catalogue, so a film can be looked up
        // without knowing its category.
        test::await(CatalogCache::ecrire(m_account, CatalogKind::movies,
                                         QList<Movie>{test::film(1, "Alpha", "10", "http://img.example/1.jpg"),
                                                      test::film(2, "Beta", "10", "http://img.example/2.jpg")},
                                         ContentProvider::kAllId));
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_service;
    std::shared_ptr<test::MemorySecureStore> m_store = std::make_shared<test::MemorySecureStore>();
    const qint64 m_account = nextLandingAccount();
};

} // namespace

TEST_F(LandingTest, RailsShowOnlyWhenThereIsDataAndEmptyOnesTakeNoRoom)
{
    LandingScreenState state;
    QAbstractItemModelTester tester(state.reprises(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(state.rails().isEmpty());

    HomeRailsData films;
    films.films = {test::film(1, "Alpha", "10", "http://img.example/1.jpg")};
    state.setRailsData(films);
    const QVariantList rails = state.rails();
    // One filled rail is enough for all four to be described, in a fixed order. The empty ones are
    // told apart by the count of their model, checked below.
    ASSERT_EQ(rails.size(), 4);
    const QStringList keys{"continueWatching", "favoriteChannels", "favoriteMovies", "favoriteSeries"};
    // Only the channel rail is not portrait.
    const QList<bool> portrait{true, false, true, true};
    for (int rail = 0; rail < 4; ++rail) {
        EXPECT_EQ(rails[rail].toMap().value("titleKey").toString(), keys[rail]);
        EXPECT_EQ(rails[rail].toMap().value("portrait").toBool(), portrait[rail]);
    }
    EXPECT_EQ(state.films()->count(), 1);
    EXPECT_EQ(state.reprises()->count() + state.chaines()->count() + state.series()->count(), 0);
    EXPECT_EQ(state.films()->index(0).data(PosterListModel::ImageUrlRole).toString(),
              QStringLiteral("http://img.example/1.jpg"));

    // Default data has four empty rails, which brings the list back to no rails at all rather than
    // four empty ones.
    state.setRailsData({});
    EXPECT_TRUE(state.rails().isEmpty());
}

TEST_F(LandingTest, ResumeTilesNameTheUntitledAndShowTheWatchedFraction)
{
    LandingScreenState state;
    HomeRailsData data;
    // The first entry has no title and is 60 seconds into 6000, which gives 60 / 6000 = 0.01. The
    // second has a duration of 0, which must give 0.0 and not a division by zero.
    data.reprises = {position(QString(), QString(), 60, 6000), position(QStringLiteral("Heat"), QString(), 0, 0)};
    state.setRailsData(data);
    const RailListModel *model = state.reprises();
    ASSERT_EQ(model->count(), 2);
    EXPECT_EQ(model->index(0).data(RailListModel::TitleRole).toString(), QStringLiteral("—"));
    EXPECT_TRUE(model->index(0).data(RailListModel::ImageUrlRole).toString().isEmpty());
    EXPECT_DOUBLE_EQ(model->index(0).data(RailListModel::ProgressRole).toDouble(), 0.01);
    EXPECT_EQ(model->index(1).data(RailListModel::TitleRole).toString(), QStringLiteral("Heat"));
    // Without a duration nothing counts as watched: no bar.
    EXPECT_DOUBLE_EQ(model->index(1).data(RailListModel::ProgressRole).toDouble(), 0.0);
}

TEST_F(LandingTest, RailsLoadOnlyWithAProviderClientAndFollowTheFavourites)
{
    device(false);
    LandingScreenState state;
    QSignalSpy rebuilt(&state, &LandingScreenState::railsChanged);
    // A favourite exists, but there is no client to look it up with, so the load must end without
    // announcing any change.
    test::await(FavoritesService::toggleMovie(2));
    test::await(state._chargerRangees());
    EXPECT_EQ(rebuilt.count(), 0);

    // Credentials alone reload nothing; the next favourites change does.
    cachedCatalogue();
    state.start();
    // Film 2 was starred before the client existed and is found in the cache, which makes one.
    // Starring film 1 then makes two, without another call on the state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.films()->count() == 1; }, 5000));
    test::await(FavoritesService::toggleMovie(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.films()->count() == 2; }, 5000));
}

// After a restart the catalogue holder has no client until something hands
// it the stored login: the landing page does, so its rails come back.
TEST_F(LandingTest, AfterARestartTheStoredLoginBringsTheRailsBack)
{
    device(false);
    cachedCatalogue();
    test::await(FavoritesService::toggleMovie(2));
    // Read before clear(), which drops the client and its credentials with it.
    const XtreamCredentials stored = ContentProvider::instance()->api()->credentials();
    ASSERT_TRUE(test::await(CredentialsStore::ecrireXtream(stored)));
    Preferences::instance().setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
    // From here the login is only in the credentials store, so a client can come back only if
    // start() fetches it from there.
    ContentProvider::instance()->clear(); // the restart: no client yet

    LandingScreenState state;
    state.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.films()->count() == 1; }, 5000));
    // Comparing the whole login shows that the new client was built from the stored one, not
    // merely that some client exists.
    EXPECT_EQ(ContentProvider::instance()->api()->credentials(), stored);
}

// The complete channel list held back until the rails' load gives up: the
// rail of favourite channels is missing. Once the list is in (another page
// loaded it), the rail is built again without waiting for a change of the
// favourites. A favourite the provider no longer lists does not rebuild the
// rails at every later list.
TEST_F(LandingTest, AChannelRailBuiltWithoutTheCompleteListComesBackWhenTheListIsIn)
{
    device(false);
    test::HttpTestServer provider;
    // Captured by reference in the route below, so setting it to false later changes the server's
    // answers without a new route.
    bool holdBack = true;
    provider.route(QStringLiteral("/player_api.php"), [&](const test::HttpRequest &request) {
        // The categories are answered even while the channels are held back, so only the complete
        // channel list is missing.
        if (request.query.queryItemValue(QStringLiteral("action")) == QLatin1String("get_live_categories"))
            return test::HttpResponse::json(R"([{"category_id":"1","category_name":"Infos"}])");
        if (holdBack) {
            test::HttpResponse late = test::HttpResponse::json("[]", 503);
            late.delayMs = 300;
            return late;
        }
        return test::HttpResponse::json(LiveChannel::listToJson(
            {test::channel(1, QStringLiteral("Un"), "1"), test::channel(2, QStringLiteral("Deux"), "1"),
             test::channel(3, QStringLiteral("Trois"), "1")}));
    });
    // The provider lists channels 1, 2 and 3 only. The 99 is never found, so the rails stay
    // incomplete even with the whole list in.
    Preferences::instance().setStringList(QStringLiteral("fav_live"), {"3", "1", "99", "2"});
    ContentProvider::instance()->setCredentials(
        {QStringLiteral("Liste"), QStringLiteral("u"), provider.baseUrl(), QStringLiteral("p")});

    LandingScreenState state;
    state.start();
    // An incomplete result means that the load has ended without all the favourites, so the empty
    // channel rail checked next is an outcome and not a load still running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.railsData().complete; }, 5000));
    EXPECT_EQ(state.chaines()->count(), 0);

    holdBack = false;
    // Loaded through the provider, as another page would do it. Nothing is called on the state,
    // which has to notice the new list by itself.
    const SharedList<LiveChannel> all = test::await(ContentProvider::instance()->loadAllLive());
    ASSERT_EQ(all->size(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.chaines()->count() == 3; }, 5000));
    // The rail keeps the order of the favourites (3, 1, 2), not that of the provider, so channel 3
    // comes first.
    EXPECT_EQ(state.chaines()->index(0).data(RailListModel::TitleRole).toString(), QStringLiteral("Trois"));
    EXPECT_FALSE(state.railsData().complete);

    // Long enough for the reload that the new list starts to end: a change
    // of the favourites, whose reload of the same rails always shows, is
    // timed against it below.
    constexpr qint64 kQuietMs = 1000;
    // Attached after the rail came back, so that rebuild is not counted.
    QSignalSpy rebuilt(&state, &LandingScreenState::railsChanged);
    // Brings in another list while 99 is still missing. If an incomplete result alone were a
    // reason to reload, the rails would be rebuilt here and at each later list.
    ASSERT_EQ(test::await(ContentProvider::instance()->loadLiveCategories())->size(), 1);
    QTest::qWait(int(kQuietMs));
    EXPECT_EQ(rebuilt.count(), 0);
    EXPECT_EQ(state.chaines()->count(), 3);

    QElapsedTimer clock;
    clock.start();
    // Channel 4 is not listed by the provider either, so the rail keeps its three channels and
    // only the signal tells that it was reloaded.
    test::await(FavoritesService::toggleLive(4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rebuilt.count() == 1; }, 5000));
    // A reload known to happen took no longer than the quiet wait, so one started by the category
    // list would have shown up within it.
    EXPECT_LE(clock.elapsed(), kQuietMs) << "the quiet wait was too short to tell";
}

// A channel unstarred while the previous load still waits for the channel
// list: the later load (no channel at all) is what the rails keep, not the
// earlier one that ends after it.
TEST_F(LandingTest, TheNewestLoadWinsOverAnOlderOneThatEndsLater)
{
    device(false);
    test::HttpTestServer provider;
    test::HttpResponse late =
        test::HttpResponse::json(LiveChannel::listToJson({test::channel(1, QStringLiteral("Un"), "1")}));
    // Long enough for the favourite's change to start the newer load first,
    // even on a loaded machine.
    late.delayMs = 1500;
    // One answer for every request on this path, so whichever list the first load asks for, it
    // waits 1.5 seconds.
    provider.route(QStringLiteral("/player_api.php"), late);
    Preferences::instance().setStringList(QStringLiteral("fav_live"), {"1"});
    ContentProvider::instance()->setCredentials(
        {QStringLiteral("Liste"), QStringLiteral("u"), provider.baseUrl(), QStringLiteral("p")});

    LandingScreenState state;
    state.start();
    // The request has arrived but its answer is still held back: the older load is now in flight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.requests().size() == 1; }, 5000));
    // Removes the only favourite, so the newer load has no channel to look up and can end before
    // the older one.
    test::await(FavoritesService::toggleLive(1));
    // This wait is expected to time out. Its 3.5 seconds reach past the 1.5 second delay, so the
    // older load has had time to end and, if it were not ignored, to put channel 1 back.
    EXPECT_FALSE(QTest::qWaitFor([&] { return state.chaines()->count() > 0; }, 3500));
    EXPECT_TRUE(state.rails().isEmpty());
}

TEST_F(LandingTest, TilesOpenThePlayerOrTheDetailSheet)
{
    test::PlayerCapture played;
    ContentProvider::instance()->setCredentials(kLandingLogin);
    LandingScreenState state;
    HomeRailsData data;
    data.chaines = {test::channel(1, "Un", "1"), test::channel(2, "Deux", "1"), test::channel(3, "Trois", "1")};
    data.films = {test::film(7, "Alpha", "10", "http://img.example/7.jpg")};
    data.series = {test::series(8, "Docs", "20")};
    state.setRailsData(data);
    QSignalSpy pushed(&state, &LandingScreenState::pageRequested);

    // Opens the third channel. The whole rail becomes the queue and the index its starting point,
    // so the viewer can move on to the other favourites.
    state.ouvrir(LandingScreenState::FavoriteChannels, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return played.count > 0; }, 5000));
    EXPECT_EQ(played.queue.size(), 3);
    EXPECT_EQ(played.start, 2);
    EXPECT_EQ(played.title, AppLocalizations::of(nullptr)->favoritesFolder());

    // Films and series open a page instead of the player. The last call asks for index 5 in a rail
    // of one and must open nothing, hence two pages for three calls.
    state.ouvrir(LandingScreenState::FavoriteMovies, 0);
    state.ouvrir(LandingScreenState::FavoriteSeries, 0);
    state.ouvrir(LandingScreenState::FavoriteSeries, 5);
    ASSERT_EQ(pushed.count(), 2);
    EXPECT_EQ(pushed[0][0].toUrl().fileName(), QStringLiteral("MovieDetailScreen.qml"));
    const QVariantMap filmProps = pushed[0][1].toMap();
    EXPECT_EQ(filmProps.value("movie").value<Movie>().streamId, 7);
    // The title is passed but empty and there is no film list at all: from this page the film is
    // opened on its own, not as one of a list.
    EXPECT_TRUE(filmProps.contains("listTitle") && filmProps.value("listTitle").toString().isEmpty());
    EXPECT_FALSE(filmProps.contains("movieList"));
    EXPECT_EQ(pushed[1][0].toUrl().fileName(), QStringLiteral("SeriesDetailScreen.qml"));
    EXPECT_EQ(pushed[1][1].toMap().value("series").value<Series>().seriesId, 8);
}

TEST_F(LandingTest, SectionCardsLeadToLoginOnTouchAndToTheCatalogueOrPairingOnTv)
{
    struct Case
    {
        const char *name;
        bool tv;
        bool stored;
        const char *page;
        bool providerGetsLogin;
    };
    // On touch the stored login makes no difference: the card leads to the login page and the
    // provider gets no client. On TV it decides between the catalogue, with the login handed to
    // the provider, and the pairing page.
    const Case cases[] = {
        {"touch, nothing stored", false, false, "LoginScreen.qml", false},
        {"touch, login stored", false, true, "LoginScreen.qml", false},
        {"TV, login stored", true, true, "MoviesCategoriesScreen.qml", true},
        {"TV, nothing stored", true, false, "TVPairingScreen.qml", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, set before SetUp() installs it; otherwise the login stored by
        // the third case would still be there for the fourth, which expects none.
        m_store = std::make_shared<test::MemorySecureStore>();
        SetUp();
        device(c.tv);
        if (c.stored) {
            ASSERT_TRUE(test::await(CredentialsStore::ecrireXtream(kLandingLogin)));
        }
        LandingScreenState state;
        QObject locale;
        state.setLocaleProvider(&locale);
        QSignalSpy pushed(&state, &LandingScreenState::pageRequested);
        test::await(state._navigateToSection(LandingScreenState::MoviesSection));
        ASSERT_EQ(pushed.count(), 1);
        EXPECT_EQ(pushed[0][0].toUrl().fileName(), QLatin1String(c.page));
        EXPECT_EQ(pushed[0][1].toMap().value("localeProvider").value<QObject *>(), &locale);
        EXPECT_EQ(ContentProvider::instance()->api().has_value(), c.providerGetsLogin);
    }
}

TEST_F(LandingTest, AResumePositionWhoseFilmIsGoneOpensNothing)
{
    // The cache holds films 1 and 2 only, so the position for film 99 points at nothing.
    cachedCatalogue();
    LandingScreenState state;
    QSignalSpy pushed(&state, &LandingScreenState::pageRequested);
    test::await(state._ouvrirReprise(
        PlaybackProgress(QStringLiteral("movie"), 99, 0, 60, 600, QStringLiteral("Parti"), {}, QDateTime::currentDateTime())));
    EXPECT_EQ(pushed.count(), 0);
    // The contrast: the same call with a film that is in the cache does open a page. The spy is
    // not cleared in between, so a count of 1 covers both calls.
    test::await(state._ouvrirReprise(
        PlaybackProgress(QStringLiteral("movie"), 2, 0, 60, 600, QStringLiteral("Beta"), {}, QDateTime::currentDateTime())));
    ASSERT_EQ(pushed.count(), 1);
    EXPECT_EQ(pushed[0][1].toMap().value("movie").value<Movie>().streamId, 2);
}
