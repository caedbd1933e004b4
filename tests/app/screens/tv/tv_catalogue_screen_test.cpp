/*
 * Runs the TV film and series tabs against a local server: category cards, posters, search,
 * favourites, hidden categories and watched bars. A state first loads its categories, the whole
 * catalogue and the hidden set, which settle() awaits in turn; after that the search text and the
 * open category decide which view and which posters it shows. Tests that call start() expect later
 * changes in the services to reach the state by themselves, while the others reload by hand. The
 * back guard and the card model are also tested here, the latter without a server.
 */
#include "screens/tv/tv_catalogue_screen.h"

#include "services/catalog_sort.h"
#include "services/cinema_service.h"
#include "services/hidden_categories_service.h"
#include "services/playback_progress_service.h"
#include "utils/run_detached.h"

#include "await_task.h"
#include "fresh_services.h"
#include "http_test_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Ids run on from firstId and are part of the name, so films(400, "1") gives "Batman 1" to "Batman
// 400" and row i holds id i + 1.
QByteArray films(int count, const QString &categoryId, int firstId = 1)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"stream_id", firstId + i},
                                {"name", QStringLiteral("Batman %1").arg(firstId + i)},
                                {"category_id", categoryId}});
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// Keeps the server's replies by action and category, so that one category and the whole catalogue
// can have different contents. The services are reset before each test, as favourites, hidden
// categories and positions would otherwise carry over.
class TvCatalogueScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        RechercheActeurs::resetForTests();
        m_server.route(QStringLiteral("/player_api.php"), [this](const test::HttpRequest &request) {
            const QString action = request.query.queryItemValue(QStringLiteral("action"));
            const QString category = request.query.queryItemValue(QStringLiteral("category_id"));
            // The key is "action/category". A request for the whole catalogue has no category and
            // looks up "get_vod_streams/" with nothing behind the slash; an unknown pair gets a
            // 404.
            return m_answers.value(action + QLatin1Char('/') + category,
                                   test::HttpResponse::text("no such action", 404));
        });
        answer("get_vod_categories", R"([{"category_id":"1","category_name":"Action"},
                                         {"category_id":"2","category_name":"Drame"}])");
        answer("get_vod_streams", films(400, "1"), "1");
        // The same films again without a category: the entry above serves the opened category,
        // this one the search over everything.
        answer("get_vod_streams", films(400, "1"));
        answer("get_series_categories", R"([{"category_id":"7","category_name":"Polar"}])");
        answer("get_series", R"([{"series_id":3,"name":"Les Experts","cast":"Marg Helgenberger","category_id":"7"},
                                 {"series_id":4,"name":"Autre","category_id":"7"}])");
        answer("get_series", R"([{"series_id":3,"name":"Les Experts","cast":"Marg Helgenberger","category_id":"7"},
                                 {"series_id":4,"name":"Autre","category_id":"7"}])", "7");
        ContentProvider::instance()->setCredentials(
            {QStringLiteral("Salon"), QStringLiteral("u"), m_server.baseUrl(), QStringLiteral("p")});
    }

    // A second call with the same action and category replaces the first reply; without a category
    // it sets the reply for the whole catalogue.
    void answer(const QString &action, const QByteArray &body, const QString &category = {})
    {
        m_answers.insert(action + QLatin1Char('/') + category, test::HttpResponse::json(body));
    }

    // Brings a state to rest: the categories fill the cards, the whole catalogue feeds the search,
    // and the hidden set decides which cards are left out. Awaiting all three lets a test check
    // counts without polling.
    static void settle(TvCatalogueScreenState &state)
    {
        test::await(state.loadCategories());
        test::await(state.loadAll());
        test::await(state._loadHidden());
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_server;
    QHash<QString, test::HttpResponse> m_answers;
};

} // namespace

TEST_F(TvCatalogueScreenTest, ViewsFollowTheSearchTextAndTheOpenCategory)
{
    TvMoviesScreenState state;
    QAbstractItemModelTester cardsTester(state.cards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester postersTester(state.posters(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    settle(state);
    // The provider's two categories plus the favourites folder, which comes first and takes the
    // initial focus.
    ASSERT_EQ(state.cards()->count(), 3);
    EXPECT_EQ(state.cards()->cards().at(0).categoryId, XtCategory::favoritesId);
    EXPECT_EQ(state.focusTarget(), XtCategory::favoritesId);

    // Blanks are not a search, so the cards stay on screen.
    state.setSearchText(QStringLiteral("   "));
    EXPECT_EQ(state.view(), QStringLiteral("categories"));
    state.setSearchText(QStringLiteral("batman"));
    EXPECT_EQ(state.view(), QStringLiteral("results"));
    EXPECT_EQ(state.posters()->count(), 300); // the global results stop at 300
    EXPECT_EQ(state.posters()->listTitle(), QString());

    // The argument is the card's row, where 0 is the favourites folder, so 1 opens "Action". The
    // open category takes precedence over the search text, which is still set.
    state.selectCategory(1);
    EXPECT_EQ(state.view(), QStringLiteral("category"));
    test::await(state.loadItems());
    EXPECT_EQ(state.posters()->count(), 400); // a category shows every match
    EXPECT_EQ(state.posters()->listTitle(), QStringLiteral("Action"));
    // "Batman 12" and "Batman 120" to "Batman 129" all contain this text; the exact title must
    // come first.
    state.setFilterText(QStringLiteral("batman 12"));
    EXPECT_EQ(state.posters()->data(state.posters()->index(0), PosterListModel::TitleRole),
              QStringLiteral("Batman 12"));

    state.backToCategories();
    EXPECT_EQ(state.view(), QStringLiteral("results")); // the search text stays
    // The filter belongs to the category and goes when it closes, unlike the search text, and the
    // focus returns to the card that was left.
    EXPECT_EQ(state.filterText(), QString());
    EXPECT_EQ(state.focusTarget(), QStringLiteral("1"));

    // Once hidden, the last opened category gives the focus back to the
    // favourites folder.
    test::await(HiddenCategoriesService::toggleMovies(QStringLiteral("1")));
    // start() was not called in this test, so the new hidden set is read by hand. One of the three
    // cards then goes, and it is the one that held the focus.
    test::await(state._loadHidden());
    EXPECT_EQ(state.cards()->count(), 2);
    EXPECT_EQ(state.focusTarget(), XtCategory::favoritesId);
}

TEST_F(TvCatalogueScreenTest, FavouritesFolderTellsEmptyFromNoMatch)
{
    TvMoviesScreenState state;
    settle(state);
    // Row 0, the favourites folder.
    state.selectCategory(0);
    EXPECT_TRUE(state.favoritesOpen());
    test::await(state.loadItems());
    EXPECT_EQ(state.posters()->count(), 0);
    EXPECT_EQ(state.emptyText(), QStringLiteral("Aucun favori pour le moment"));
    // The posters are still none, but with a filter set the message speaks of no match instead of
    // no favourites.
    state.setFilterText(QStringLiteral("zzz"));
    EXPECT_EQ(state.emptyText(), QStringLiteral("Aucun résultat"));

    // A favourite added elsewhere shows up in the open folder.
    state.setFilterText(QString());
    // Called before the favourite is added, so that the change made through the service finds the
    // state listening.
    state.start();
    test::await(FavoritesService::toggleMovie(5, QStringLiteral("Batman 5")));
    test::await(state.loadItems());
    ASSERT_EQ(state.posters()->count(), 1);
    EXPECT_EQ(state.posters()->data(state.posters()->index(0), PosterListModel::ItemIdRole), 5);
}

TEST_F(TvCatalogueScreenTest, SeriesMatchTheirCastFilmsDoNot)
{
    TvSeriesScreenState series;
    settle(series);
    // This name occurs in the cast of "Les Experts" and in no title, so the single result can come
    // from the cast alone.
    series.setSearchText(QStringLiteral("helgenberger"));
    ASSERT_EQ(series.posters()->count(), 1);
    EXPECT_EQ(series.posters()->data(series.posters()->index(0), PosterListModel::TitleRole),
              QStringLiteral("Les Experts"));
}

TEST_F(TvCatalogueScreenTest, BackOnTheActiveTabClosesOnlyTheCategory)
{
    TvMoviesScreenState state;
    settle(state);
    TabBackGuard guard;
    guard.setSection(&state);
    // The guard does not close the category itself: it emits a signal, and this connection stands
    // for the one the screen makes.
    QObject::connect(&guard, &TabBackGuard::closeCategory, &state, &TvCatalogueScreenState::backToCategories);
    guard.setActive(true);
    EXPECT_TRUE(guard.canPop());
    state.selectCategory(2);
    // The guard is told that a category is open; nothing in this test binds that value to the
    // state.
    guard.setCategoryOpen(state.categoryOpen());
    EXPECT_FALSE(guard.canPop());
    // False says that the pop was refused. The guard then has the category closed and marks the
    // back press as dealt with in retourTraite.
    guard.popInvoked(false);
    EXPECT_TRUE(state.retourTraite);
    EXPECT_FALSE(state.categoryOpen());
    // The same press also reaches the tab level. The first call finds the mark, stays on the tab
    // and uses the mark up, so an identical second call counts as a new press and goes to the
    // welcome page.
    EXPECT_EQ(tabBackOutcome(true, 2, &state), TabBackOutcome::StayOnTab);
    EXPECT_EQ(tabBackOutcome(true, 2, &state), TabBackOutcome::ToWelcome);
}

TEST_F(TvCatalogueScreenTest, PostersCarryTheirWatchedFraction)
{
    // Positions are kept by account, so the active account must be the one the position is stored
    // under.
    ContentProvider::instance()->setActiveAccount(11);
    // 600 of 6000 gives the fraction 0.1 for film 3, which is shown at row 2 because the ids start
    // at 1.
    test::await(PlaybackProgressService::enregistrer(11, QStringLiteral("movie"), 3, 0, 600, 6000,
                                                     QStringLiteral("Batman 3"), QString()));
    TvMoviesScreenState state;
    settle(state);
    test::await(state._chargerAvancement());
    state.selectCategory(1);
    test::await(state.loadItems());
    EXPECT_DOUBLE_EQ(state.posters()->data(state.posters()->index(2), PosterListModel::ProgressRole).toDouble(), 0.1);
    // A film without a stored position reads 0.
    EXPECT_DOUBLE_EQ(state.posters()->data(state.posters()->index(0), PosterListModel::ProgressRole).toDouble(), 0);
}

// The menu action of a card hides its category in the set of the tab's own
// kind; the card then leaves the grid. The favourites folder stays.
TEST_F(TvCatalogueScreenTest, TheMenuActionHidesACategoryOfTheTabsKind)
{
    // The state is held through its base class so that the same steps run on the film and the
    // series tab.
    struct Case
    {
        std::unique_ptr<TvCatalogueScreenState> state;
        QString categoryId;
    };
    Case cases[] = {{std::make_unique<TvMoviesScreenState>(), QStringLiteral("2")},
                    {std::make_unique<TvSeriesScreenState>(), QStringLiteral("7")}};
    // Taken by reference, because a Case owns its state through a unique_ptr and cannot be copied.
    for (Case &c : cases) {
        TvCatalogueScreenState &state = *c.state;
        SCOPED_TRACE(state.series() ? "series" : "films");
        state.start();
        settle(state);
        const int cards = state.cards()->count();
        // This call and the next must do nothing. If either hid a card, the count would not settle
        // at exactly one less.
        state.hideCategory(0); // the favourites folder
        state.hideCategory(cards); // out of range
        state.hideCategory(state.cards()->rowOf(c.categoryId));
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.cards()->count() == cards - 1; }));
        // A negative row means that the category no longer has a card.
        EXPECT_LT(state.cards()->rowOf(c.categoryId), 0);
        EXPECT_EQ(state.cards()->cards().at(0).categoryId, XtCategory::favoritesId);
    }
    // Each stored set holds its own tab's category and nothing else, so neither tab wrote into the
    // other's set.
    EXPECT_EQ(test::await(HiddenCategoriesService::getMoviesHidden()), QSet<QString>{QStringLiteral("2")});
    EXPECT_EQ(test::await(HiddenCategoriesService::getSeriesHidden()), QSet<QString>{QStringLiteral("7")});
}

// A position stored while the tab lives (the player's saves, its last one on
// closing) or all positions forgotten reach the bars without a new set-up.
TEST_F(TvCatalogueScreenTest, WatchedBarsFollowStoredPositions)
{
    ContentProvider::instance()->setActiveAccount(12);
    TvMoviesScreenState state;
    state.start();
    settle(state);
    state.selectCategory(1);
    test::await(state.loadItems());
    // Reads the model anew at each call, so the waits below see the current value and not one
    // taken beforehand.
    const auto bar = [&](int row) {
        return state.posters()->data(state.posters()->index(row), PosterListModel::ProgressRole).toDouble();
    };
    ASSERT_DOUBLE_EQ(bar(2), 0);

    test::await(PlaybackProgressService::enregistrer(12, QStringLiteral("movie"), 3, 0, 600, 6000,
                                                     QStringLiteral("Batman 3"), QString()));
    // The exact comparison works because 600 / 6000 in double is the same value as the literal
    // 0.1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar(2) == 0.1; }));
    // Saves in a row: the last one shows.
    for (const int position : {1200, 1800, 3000})
        runDetached(PlaybackProgressService::enregistrer(12, QStringLiteral("movie"), 3, 0, position, 6000,
                                                         QStringLiteral("Batman 3"), QString()));
    // The three saves are worth 0.2, 0.3 and 0.5 and were started without awaiting one another.
    // The bar must come to rest on the last, not on an earlier one whose reading ends late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar(2) == 0.5; }));
    test::await(PlaybackProgressService::toutOublier());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar(2) == 0; }));
}

TEST(CategoryCardsModel, PreviewsArrivingKeepTheCardsOnlyANewListResetsThem)
{
    CategoryCardsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QList<XtCategory> cards = {XtCategory{QStringLiteral("1"), QStringLiteral("Action"), 0},
                                     XtCategory{QStringLiteral("2"), QStringLiteral("Drame"), 0}};
    model.setCards(cards, nullptr);
    // The spies are made after the first setCards, so the reset of the initial fill is not
    // counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // The previews of a loaded catalogue: the delegates (and the focus one of
    // them holds) stay.
    const auto previews = std::make_shared<const FolderPreviews>(
        FolderPreviews{{QStringLiteral("2"), {QStringLiteral("http://p/2.jpg")}}});
    model.setCards(cards, previews);
    EXPECT_EQ(resets.count(), 0);
    // The cards are equal and just the previews are new, so one data change is enough; a reset
    // would destroy the delegates.
    ASSERT_EQ(changes.count(), 1);
    // Argument 2 of dataChanged is the list of roles; naming the previews alone keeps the views
    // from refreshing the rest of the card.
    EXPECT_EQ(changes[0][2].value<QList<int>>(), QList<int>{CategoryCardsModel::PreviewsRole});
    EXPECT_EQ(model.data(model.index(1), CategoryCardsModel::PreviewsRole).toStringList().size(), 1);
    // The same previews a second time must stay silent.
    model.setCards(cards, previews);
    EXPECT_EQ(changes.count(), 1);

    // A hidden category leaves by its row alone, and comes back the same
    // way; another list resets the model.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.setCards({cards[1]}, previews);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(removed.count(), 1);
    // Argument 1 of rowsRemoved, and of rowsInserted below, is the first row concerned: "Action"
    // leaves row 0 and comes back there.
    EXPECT_EQ(removed[0][1].toInt(), 0);
    model.setCards(cards, previews);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(model.count(), 2);
    // This list shares no card with the one before, so it is a replacement and the model resets
    // instead of moving single rows.
    model.setCards({XtCategory{QStringLiteral("9"), QStringLiteral("Neuf"), 0}}, previews);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.count(), 1);
}
