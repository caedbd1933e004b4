/*
 * Drives the live, film and series category screens through their state classes, without any QML.
 * The fixture resets the services and serves the catalogue from a local HTTP server whose answers
 * each test may replace. A test creates a state, lets settle() await its loads, then acts on it
 * and reads the cards model, the signals or the request maps. The sort mode and the hidden sets
 * live in services outside the screens, so a change made there must reach a screen that was
 * started. Work that a call leaves running is polled with qWaitFor.
 */
#include "screens/categories/categories_screen.h"

#include "services/catalog_sort.h"
#include "services/cinema_service.h"
#include "services/hidden_categories_service.h"

#include "await_task.h"
#include "fresh_services.h"
#include "http_test_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Steps the sort button until `mode` shows.
void sortCategoriesBy(CatalogSortService::CatalogSort mode)
{
    // Relies on next() coming round to the wanted mode, and does nothing if that mode is already
    // set. Awaiting each step means the new mode is in force on return.
    while (CatalogSortService::mode() != mode)
        test::await(CatalogSortService::next());
}

// Reads the model's cards in display order, with the favourites folder included as the first name.
QStringList cardNames(CategoriesScreenState &state)
{
    QStringList names;
    for (const XtCategory &c : state.cards()->cards())
        names << c.categoryName;
    return names;
}

class CategoriesScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The preferences file lies in the test's own temporary directory, so no setting carries
        // over from one test to the next.
        test::resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        RechercheActeurs::resetForTests();
        CatalogSortService::resetForTests();
        // Answers are looked up when the request arrives, so replacing one takes effect at the
        // next load. Unknown actions get a 404.
        m_server.route(QStringLiteral("/player_api.php"), [this](const test::HttpRequest &request) {
            const QString action = request.query.queryItemValue(QStringLiteral("action"));
            return m_answers.value(action, test::HttpResponse::text("no such action", 404));
        });
        // The names are in neither alphabetical direction, so the original order (Zoo, Action,
        // Drame), A to Z and Z to A can all be told apart.
        const QByteArray categories = R"([{"category_id":"3","category_name":"Zoo"},
                                          {"category_id":"1","category_name":"Action"},
                                          {"category_id":"2","category_name":"Drame"}])";
        answer("get_live_categories", categories);
        answer("get_vod_categories", categories);
        answer("get_series_categories", categories);
        // Each kind has a single item, in a different category: live in 1, films in 2, series in
        // 3. A preview taken from the wrong kind would therefore show up on the wrong card.
        answer("get_live_streams", R"([{"stream_id":1,"name":"TF1","category_id":"1",
                                        "stream_icon":"http://logos/tf1.png"}])");
        answer("get_vod_streams", R"([{"stream_id":5,"name":"Batman","category_id":"2",
                                       "stream_icon":"http://posters/batman.jpg"}])");
        answer("get_series", R"([{"series_id":7,"name":"Les Experts","category_id":"3",
                                  "cover":"http://covers/experts.jpg"}])");
        useProvider();
    }

    // Starts over with a reset provider. A test that swaps the answers for another catalogue calls
    // this again before it creates its screens.
    void useProvider()
    {
        ContentProvider::resetForTests();
        ContentProvider::instance()->setCredentials(
            {QStringLiteral("Salon"), QStringLiteral("u"), m_server.baseUrl(), QStringLiteral("p")});
    }

    void answer(const QString &action, const QByteArray &body)
    {
        m_answers.insert(action, test::HttpResponse::json(body));
    }

    // Awaits the categories, the full list and the hidden set in turn, so the caller can check the
    // state without polling. It works with or without start(); the tests that expect a screen to
    // follow a later sort or hide call start() first.
    static void settle(CategoriesScreenState &state)
    {
        test::await(state._loadCategories(false));
        test::await(state._loadFullList());
        test::await(state._loadHidden());
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_server;
    QHash<QString, test::HttpResponse> m_answers;
};

} // namespace

TEST(CategoriesScreenColumns, WindowWidthBreakpoints)
{
    // Each breakpoint is tried at its exact value and one below: 1200 gives 5 columns and 1199
    // gives 4, 900 and 899 give 4 and 3, 600 and 599 give 3 and 2. Width 0 still gives 2.
    const std::pair<double, int> cases[] = {{1600, 5}, {1200, 5}, {1199, 4}, {900, 4}, {899, 3},
                                            {600, 3},  {599, 2},  {0, 2}};
    for (const auto &[width, columns] : cases)
        EXPECT_EQ(CategoriesScreenState::_gridColumns(width), columns) << width;
}

// Every kind: the favourites folder first, then the categories in the sort
// order, with the previews of the complete list; the sort re-sorts at once.
TEST_F(CategoriesScreenTest, TheGridStartsWithTheFavouritesFolderAndFollowsTheSort)
{
    struct Case
    {
        std::unique_ptr<CategoriesScreenState> state;
        QString withPreview;
        QString preview;
    };
    // The id is the category that holds the kind's one item, the address is that item's image.
    Case cases[] = {
        {std::make_unique<LiveCategoriesScreenState>(), "1", "http://logos/tf1.png"},
        {std::make_unique<MoviesCategoriesScreenState>(), "2", "http://posters/batman.jpg"},
        {std::make_unique<SeriesCategoriesScreenState>(), "3", "http://covers/experts.jpg"},
    };
    for (Case &c : cases) {
        CategoriesScreenState &state = *c.state;
        SCOPED_TRACE(state.initialTab());
        // Checks the model's signals and indexes during every change and ends the run at the first
        // inconsistency.
        QAbstractItemModelTester tester(state.cards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        state.start();
        settle(state);
        EXPECT_FALSE(state.loading());
        EXPECT_TRUE(state.searchReady());
        EXPECT_EQ(cardNames(state), (QStringList{"Favoris", "Zoo", "Action", "Drame"}));
        // The row is looked up by category id, because its position depends on the sort.
        const int row = state.cards()->rowOf(c.withPreview);
        EXPECT_EQ(state.cards()->data(state.cards()->index(row), CategoryCardsModel::PreviewsRole).toStringList(),
                  QStringList{c.preview});
        // Row 0 is the favourites folder, which has no previews here.
        EXPECT_TRUE(state.cards()->data(state.cards()->index(0), CategoryCardsModel::PreviewsRole)
                        .toStringList()
                        .isEmpty());

        // No polling after the sort: the cards must already be in the new order when the awaited
        // step returns.
        sortCategoriesBy(CatalogSortService::CatalogSort::za);
        EXPECT_EQ(cardNames(state), (QStringList{"Favoris", "Zoo", "Drame", "Action"}));
        sortCategoriesBy(CatalogSortService::CatalogSort::az);
        EXPECT_EQ(cardNames(state), (QStringList{"Favoris", "Action", "Drame", "Zoo"}));
        // The mode is shared by all three screens, and the next one expects to begin in the
        // original order.
        sortCategoriesBy(CatalogSortService::CatalogSort::original);
    }
}

TEST_F(CategoriesScreenTest, NoCategoriesLeavesTheFavouritesFolderAlone)
{
    // An empty list is a valid answer, not an error: the favourites folder stays, unlike after a
    // failed load.
    answer("get_vod_categories", "[]");
    MoviesCategoriesScreenState state;
    settle(state);
    EXPECT_EQ(cardNames(state), QStringList{"Favoris"});
}

TEST_F(CategoriesScreenTest, AFailedLoadShowsItsTextAndCannotBeRefreshed)
{
    // The request succeeds but its body cannot be parsed, which must end in the error state.
    answer("get_vod_categories", "{not json");
    MoviesCategoriesScreenState state;
    settle(state);
    EXPECT_FALSE(state.loading());
    EXPECT_FALSE(state.error().isEmpty());
    // Not even the favourites folder is shown next to an error.
    EXPECT_EQ(state.cards()->count(), 0);
    QSignalSpy refreshing(&state, &CategoriesScreenState::refreshingChanged);
    // With the error showing, refresh() must not start anything, so the refreshing flag does not
    // change even once.
    state.refresh();
    EXPECT_EQ(refreshing.count(), 0);
}

// Films and series wait for the new category list; a failed one ends the
// refresh without reading the hidden set. Live ends once the hidden set is
// read again, the category load going on by itself.
TEST_F(CategoriesScreenTest, RefreshLoadsTheCategoriesAgainAndRereadsTheHiddenSet)
{
    MoviesCategoriesScreenState films;
    settle(films);
    // From here the server offers a single new category, which is hidden in the service before the
    // screen has heard of it.
    answer("get_vod_categories", R"([{"category_id":"9","category_name":"Neuf"}])");
    test::await(HiddenCategoriesService::toggleMovies(QStringLiteral("9")));
    // Created after the toggle, so the one change counted below comes from the refresh reading the
    // hidden set again.
    QSignalSpy hiddenReads(&films, &CategoriesScreenState::hiddenChanged);
    test::await(films._refresh());
    EXPECT_FALSE(films.refreshing());
    EXPECT_EQ(hiddenReads.count(), 1);
    EXPECT_EQ(cardNames(films), QStringList{"Favoris"}); // "Neuf" is hidden
    EXPECT_EQ(films.hiddenCount(), 1);

    // Inserted directly because answer() wraps its body in a JSON response, while this case needs
    // status 500.
    m_answers.insert(QStringLiteral("get_vod_categories"), test::HttpResponse::text("down", 500));
    hiddenReads.clear();
    test::await(films._refresh());
    EXPECT_FALSE(films.refreshing());
    EXPECT_FALSE(films.error().isEmpty());
    EXPECT_EQ(hiddenReads.count(), 0);

    LiveCategoriesScreenState live;
    settle(live);
    answer("get_live_categories", R"([{"category_id":"8","category_name":"Huit"}])");
    // For live this covers the hidden set alone. The category load may still be running, hence the
    // wait on loading() before the cards are read.
    test::await(live._refresh());
    EXPECT_FALSE(live.refreshing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !live.loading(); }));
    EXPECT_EQ(cardNames(live), (QStringList{"Favoris", "Huit"}));
}

// Only the live screen has the banner; the count of the hidden set shows in
// every kind's button.
TEST_F(CategoriesScreenTest, TheLiveBannerCountsTheHiddenCategories)
{
    LiveCategoriesScreenState live;
    MoviesCategoriesScreenState films;
    // Started so that both screens follow the hidden sets; the toggles below go to the service,
    // not through a screen.
    live.start();
    films.start();
    settle(live);
    settle(films);
    // Nothing is hidden yet, and the banner is an empty text, not a count of 0.
    EXPECT_EQ(live._hiddenBanner(), QString());
    test::await(HiddenCategoriesService::toggleLive(QStringLiteral("1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.hiddenCount() == 1; }));
    EXPECT_EQ(live._hiddenBanner(), QStringLiteral("1 catégorie masquée"));
    // Hides the other two as well: the banner turns to the plural, and the favourites folder is
    // all that remains.
    for (const QString &id : {QStringLiteral("2"), QStringLiteral("3")})
        test::await(HiddenCategoriesService::toggleLive(id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.hiddenCount() == 3; }));
    EXPECT_EQ(live._hiddenBanner(), QStringLiteral("3 catégories masquées"));
    EXPECT_EQ(cardNames(live), QStringList{"Favoris"});

    // Id 1 is already hidden for live. The film screen counts it separately, which shows that each
    // kind has its own set.
    test::await(HiddenCategoriesService::toggleMovies(QStringLiteral("1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return films.hiddenCount() == 1; }));
    EXPECT_EQ(films._hiddenBanner(), QString());
}

// A long press offers to hide any card but the favourites folder; hiding
// offers an undo that puts the category back at its sorted place; an undo
// after the category was shown again elsewhere hides it again.
TEST_F(CategoriesScreenTest, HideWithUndoRestoresTheCategoryInPlace)
{
    // In this order Drame sits between Action and Zoo, so putting it back at the end would be
    // noticed.
    sortCategoriesBy(CatalogSortService::CatalogSort::az);
    SeriesCategoriesScreenState state;
    QAbstractItemModelTester tester(state.cards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    state.start();
    settle(state);
    QSignalSpy sheets(&state, &CategoriesScreenState::hideSheetRequested);
    QSignalSpy bars(&state, &CategoriesScreenState::undoBarRequested);
    // Created after the first load, so the resets of that load are not counted.
    QSignalSpy resets(state.cards(), &QAbstractItemModel::modelReset);

    // Row 0 is the favourites folder and row 99 does not exist; neither may ask for the sheet.
    state.longPress(0);
    state.longPress(99);
    EXPECT_EQ(sheets.count(), 0);
    state.longPress(state.cards()->rowOf(QStringLiteral("2")));
    ASSERT_EQ(sheets.count(), 1);
    // The signal carries the category id first, then the name to show.
    EXPECT_EQ(sheets[0][0].toString(), QStringLiteral("2"));
    EXPECT_EQ(sheets[0][1].toString(), QStringLiteral("Drame"));

    test::await(state._hideCategory(QStringLiteral("2"), QStringLiteral("Drame")));
    EXPECT_EQ(cardNames(state), (QStringList{"Favoris", "Action", "Zoo"}));
    ASSERT_EQ(bars.count(), 1);
    EXPECT_EQ(bars[0][0].toString(), QStringLiteral("« Drame » masquée"));
    // The hide is stored in the series set, not just removed from the grid.
    EXPECT_EQ(test::await(HiddenCategoriesService::getSeriesHidden()), QSet<QString>{QStringLiteral("2")});

    // Ties bar 41 to category 2. An action reported for another bar number, such as 40, must leave
    // the grid alone.
    state.undoBarShown(41, QStringLiteral("2"));
    state.barAction(40); // another bar's action
    state.barAction(41);
    // barAction returns before the category is back, so the count is polled: three cards become
    // four again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.cards()->count() == 4; }));
    EXPECT_EQ(cardNames(state), (QStringList{"Favoris", "Action", "Drame", "Zoo"}));
    EXPECT_EQ(resets.count(), 0); // rows came and went; the grid kept its place

    // Hidden again, then shown from the hidden-categories page: the undo
    // hides it once more.
    test::await(state._hideCategory(QStringLiteral("2"), QStringLiteral("Drame")));
    test::await(HiddenCategoriesService::toggleSeries(QStringLiteral("2")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.cards()->count() == 4; }));
    // The undo flips the hidden state instead of forcing it to shown: the category is visible at
    // this point, so the action hides it and four cards become three.
    state.undoBarShown(42, QStringLiteral("2"));
    state.barAction(42);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.cards()->count() == 3; }));
    EXPECT_EQ(state.cards()->rowOf(QStringLiteral("2")), -1);
    state.barAction(42); // used once
    // Gives a wrongly repeated undo time to land; it would bring the count back to four.
    QTest::qWait(50);
    EXPECT_EQ(state.cards()->count(), 3);
}

TEST_F(CategoriesScreenTest, AHideFinishingAfterTheScreenClosedShowsNothing)
{
    // Held by pointer so that the screen can be destroyed in the middle of the test.
    auto state = std::make_unique<LiveCategoriesScreenState>();
    settle(*state);
    QSignalSpy bars(state.get(), &CategoriesScreenState::undoBarRequested);
    // Not awaited, so the screen is destroyed on the next line while the hide may still be
    // running. The service must store the hidden id all the same.
    state->hideCategory(QStringLiteral("1"), QStringLiteral("Action"));
    state.reset();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return test::await(HiddenCategoriesService::getLiveHidden()).contains(QStringLiteral("1")); }));
    // Leaves time for a late undo request to show itself after the hide was stored.
    QTest::qWait(50);
    EXPECT_EQ(bars.count(), 0);
}

TEST_F(CategoriesScreenTest, ABlankQueryKeepsTheGrid)
{
    LiveCategoriesScreenState state;
    // One screen goes through all the cases in order, so the last one also checks that a blank
    // query after " tf" returns to the grid. Leading spaces do not make a real query blank.
    const std::pair<QString, bool> cases[] = {{"", false}, {"   ", false}, {" tf", true}, {"\t", false}};
    for (const auto &[query, results] : cases) {
        state.setQuery(query);
        EXPECT_EQ(state.showResults(), results) << query.toStdString();
    }
}

// A card opens the kind's list screen with the category; the search button
// the search screen on the kind's page.
TEST_F(CategoriesScreenTest, ACardOpensTheListScreenOfItsKind)
{
    struct Case
    {
        std::unique_ptr<CategoriesScreenState> state;
        QString page;
        QVariantMap props;
    };
    // The live screen takes these two properties directly, while the film and series screens take
    // them wrapped in a "category" property.
    const QVariantMap action{{"categoryId", "1"}, {"categoryName", "Action"}};
    Case cases[] = {
        {std::make_unique<LiveCategoriesScreenState>(), "qrc:/Zuvex/screens/live/LiveChannelsScreen.qml", action},
        {std::make_unique<MoviesCategoriesScreenState>(), "qrc:/Zuvex/screens/categories/MoviesListScreen.qml",
         {{"category", action}}},
        {std::make_unique<SeriesCategoriesScreenState>(), "qrc:/Zuvex/screens/categories/SeriesListScreen.qml",
         {{"category", action}}},
    };
    for (Case &c : cases) {
        settle(*c.state);
        const QVariantMap request = c.state->categoryRequest(c.state->cards()->rowOf(QStringLiteral("1")));
        EXPECT_EQ(request.value("page").toString(), c.page);
        EXPECT_EQ(request.value("props").toMap(), c.props);
        // Row -1 is what rowOf returns for an unknown id, so such a result must give an empty
        // request.
        EXPECT_TRUE(c.state->categoryRequest(-1).isEmpty());
        // The favourites folder opens like any category.
        QVariantMap folder = c.state->categoryRequest(0).value("props").toMap();
        // Unwraps the film and series form, so that one check fits all three kinds.
        if (folder.contains("category"))
            folder = folder.value("category").toMap();
        EXPECT_EQ(folder.value("categoryId").toString(), XtCategory::favoritesId);
    }
}

// The three panels' real answers give a grid in every kind.
TEST_F(CategoriesScreenTest, RealCapturesFillTheGrids)
{
    // The captures lie outside the test's own data; without them the test is skipped, not failed.
    if (test::sharedDir().isEmpty())
        GTEST_SKIP() << "no shared captures";
    const QDir captures(test::sharedDir() + QStringLiteral("/fixtures/xtream-captures"));
    const QStringList files = {"get_live_categories", "get_vod_categories", "get_series_categories",
                               "get_live_streams",    "get_vod_streams",    "get_series"};
    // Each subdirectory is one panel and holds a file per action, named like the action itself.
    for (const QString &panel : captures.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        SCOPED_TRACE(panel.toStdString());
        QHash<QString, qsizetype> sizes;
        for (const QString &file : files) {
            QFile capture(test::providerCapture(panel, file + QStringLiteral(".json")));
            ASSERT_TRUE(capture.open(QIODevice::ReadOnly));
            const QByteArray body = capture.readAll();
            // The number of entries in the raw answer, counted without the app's own parser,
            // serves as the expected value.
            sizes.insert(file, QJsonDocument::fromJson(body).array().size());
            answer(file, body);
        }
        // The answers now belong to another panel, so the provider is reset before the new screens
        // load.
        useProvider();
        const std::pair<std::unique_ptr<CategoriesScreenState>, QString> states[] = {
            {std::make_unique<LiveCategoriesScreenState>(), "get_live_categories"},
            {std::make_unique<MoviesCategoriesScreenState>(), "get_vod_categories"},
            {std::make_unique<SeriesCategoriesScreenState>(), "get_series_categories"}};
        for (const auto &[state, categories] : states) {
            settle(*state);
            EXPECT_TRUE(state->error().isEmpty()) << state->error().toStdString();
            // The extra card is the favourites folder. Nothing is hidden in this test, so every
            // captured category must have its card.
            EXPECT_EQ(state->cards()->count(), 1 + sizes.value(categories)) << categories.toStdString();
            EXPECT_EQ(state->cards()->cards().at(0).categoryId, XtCategory::favoritesId);
            EXPECT_TRUE(state->searchReady());
        }
    }
}
