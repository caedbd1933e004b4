#include "screens/categories/poster_list_screen.h"

#include "services/catalog_sort.h"
#include "services/cinema_service.h"
#include "services/favorites_service.h"
#include "services/playback_progress_service.h"

#include "await_task.h"
#include "closable.h"
#include "fresh_services.h"
#include "http_test_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Steps the sort button until `mode` shows.
void sortBy(CatalogSortService::CatalogSort mode)
{
    while (CatalogSortService::mode() != mode)
        test::await(CatalogSortService::next());
}

const XtCategory kAction{QStringLiteral("1"), QStringLiteral("Action"), 0};
const XtCategory kFavorites{XtCategory::favoritesId, QStringLiteral("Favoris"), 0};

QStringList titles(PosterListModel &model)
{
    QStringList out;
    for (int row = 0; row < model.count(); ++row)
        out << model.data(model.index(row), PosterListModel::TitleRole).toString();
    return out;
}

class PosterListScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        RechercheActeurs::resetForTests();
        CatalogSortService::resetForTests();
        m_server.route(QStringLiteral("/player_api.php"), [this](const test::HttpRequest &request) {
            ++m_requests;
            const QString action = request.query.queryItemValue(QStringLiteral("action"));
            return m_answers.value(action, test::HttpResponse::text("no such action", 404));
        });
        // Titles of four or fewer letters: no actor look-up is scheduled.
        answer("get_vod_streams", R"([{"stream_id":1,"name":"Bat 1","category_id":"1"},
                                      {"stream_id":2,"name":"Zed","category_id":"1"},
                                      {"stream_id":3,"name":"Bat 3","category_id":"1"},
                                      {"stream_id":4,"name":"Arc","category_id":"1"},
                                      {"stream_id":5,"name":"Bat 5","category_id":"1"}])");
        answer("get_series", R"([{"series_id":7,"name":"Les Experts","cast":"Marg Helgenberger","category_id":"1"},
                                 {"series_id":8,"name":"Autre","category_id":"1"}])");
        ContentProvider::instance()->setCredentials(
            {QStringLiteral("Salon"), QStringLiteral("u"), m_server.baseUrl(), QStringLiteral("p")});
    }

    void answer(const QString &action, const QByteArray &body)
    {
        m_answers.insert(action, test::HttpResponse::json(body));
    }

    static void start(PosterListScreenState &state, const XtCategory &category)
    {
        state.setCategory(category);
        state.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !state.loading(); }));
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_server;
    QHash<QString, test::HttpResponse> m_answers;
    int m_requests = 0;
};

} // namespace

TEST(PosterListScreenColumns, WindowWidthBreakpoints)
{
    const std::pair<double, int> cases[] = {{599, 3}, {600, 4}, {899, 4}, {900, 5}, {1199, 5}, {1200, 6}, {0, 3}};
    for (const auto &[width, columns] : cases)
        EXPECT_EQ(PosterListScreenState::_gridColumns(width), columns) << width;
}

// The search keeps the match order, then the sort applies: Z to A sorts the
// results too; a cleared query gives the whole list back in its order.
TEST_F(PosterListScreenTest, SearchThenSortOverTheCategory)
{
    MoviesListScreenState state;
    QAbstractItemModelTester tester(state.posters(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    start(state, kAction);
    EXPECT_EQ(state.title(), QStringLiteral("Action"));
    EXPECT_EQ(titles(*state.posters()), (QStringList{"Bat 1", "Zed", "Bat 3", "Arc", "Bat 5"}));
    state.setQuery(QStringLiteral("bat"));
    EXPECT_EQ(titles(*state.posters()), (QStringList{"Bat 1", "Bat 3", "Bat 5"}));
    sortBy(CatalogSortService::CatalogSort::za);
    EXPECT_EQ(titles(*state.posters()), (QStringList{"Bat 5", "Bat 3", "Bat 1"}));
    state.setQuery(QString());
    EXPECT_EQ(titles(*state.posters()), (QStringList{"Zed", "Bat 5", "Bat 3", "Bat 1", "Arc"}));
    sortBy(CatalogSortService::CatalogSort::original);
    EXPECT_EQ(titles(*state.posters()), (QStringList{"Bat 1", "Zed", "Bat 3", "Arc", "Bat 5"}));
    EXPECT_FALSE(state.noFavorites());
}

TEST_F(PosterListScreenTest, SeriesMatchTheirCast)
{
    SeriesListScreenState state;
    start(state, kAction);
    state.setQuery(QStringLiteral("helgenberger"));
    EXPECT_EQ(titles(*state.posters()), QStringList{"Les Experts"});
}

// The third poster of a filtered list opens the film's page with the list
// as shown and the category's name; a series opens its own page.
TEST_F(PosterListScreenTest, APosterOpensItsDetailWithTheShownList)
{
    MoviesListScreenState films;
    start(films, kAction);
    films.setQuery(QStringLiteral("bat"));
    const QVariantMap request = films.detailRequest(2);
    EXPECT_EQ(request.value("page").toString(), QStringLiteral("qrc:/Zuvex/screens/touch/MovieDetailScreen.qml"));
    const QVariantMap props = request.value("props").toMap();
    EXPECT_EQ(props.value("movie").value<Movie>().streamId, 5);
    EXPECT_EQ(props.value("listTitle").toString(), QStringLiteral("Action"));
    auto *list = props.value("movieList").value<PosterListModel *>();
    ASSERT_EQ(list, films.posters());
    EXPECT_EQ(list->movies().size(), 3);
    EXPECT_TRUE(films.detailRequest(3).isEmpty());

    SeriesListScreenState series;
    start(series, kAction);
    const QVariantMap seriesRequest = series.detailRequest(0);
    EXPECT_EQ(seriesRequest.value("page").toString(),
              QStringLiteral("qrc:/Zuvex/screens/touch/SeriesDetailScreen.qml"));
    EXPECT_EQ(seriesRequest.value("props").toMap().value("series").value<Series>().seriesId, 7);
}

// The watched fractions are read once, at set-up: a film at half its
// duration shows half a bar, a series its latest episode's fraction.
TEST_F(PosterListScreenTest, PostersCarryTheirWatchedFraction)
{
    ContentProvider::instance()->setActiveAccount(11);
    test::await(PlaybackProgressService::enregistrer(11, QStringLiteral("movie"), 3, 0, 3000, 6000,
                                                     QStringLiteral("Bat 3"), QString()));
    test::await(PlaybackProgressService::enregistrer(11, QStringLiteral("episode"), 100, 8, 600, 2400,
                                                     QStringLiteral("Autre"), QString()));
    MoviesListScreenState films;
    start(films, kAction);
    test::await(films._chargerAvancement());
    const auto bar = [](PosterListScreenState &state, int row) {
        return state.posters()->data(state.posters()->index(row), PosterListModel::ProgressRole).toDouble();
    };
    EXPECT_DOUBLE_EQ(bar(films, 2), 0.5);
    EXPECT_DOUBLE_EQ(bar(films, 0), 0);
    films.setQuery(QStringLiteral("bat 3"));
    EXPECT_DOUBLE_EQ(bar(films, 0), 0.5); // the bar follows the film through a search

    SeriesListScreenState series;
    start(series, kAction);
    test::await(series._chargerAvancement());
    EXPECT_DOUBLE_EQ(bar(series, 1), 0.25);
}

// The favourites folder: the empty text while it holds nothing, and a new
// load on each change of the favourites; an ordinary category never reloads.
TEST_F(PosterListScreenTest, TheFavouritesFolderFollowsTheFavourites)
{
    MoviesListScreenState folder;
    start(folder, kFavorites);
    EXPECT_TRUE(folder.noFavorites());
    MoviesListScreenState action;
    start(action, kAction);
    const int requests = m_requests;

    test::await(FavoritesService::toggleMovie(4, QStringLiteral("Arc")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !folder.loading() && folder.posters()->count() == 1; }));
    EXPECT_FALSE(folder.noFavorites());
    EXPECT_EQ(titles(*folder.posters()), QStringList{"Arc"});
    // With a query that matches nothing the folder is not "empty".
    folder.setQuery(QStringLiteral("zzz"));
    EXPECT_EQ(folder.posters()->count(), 0);
    EXPECT_FALSE(folder.noFavorites());
    folder.setQuery(QString());

    test::await(FavoritesService::toggleMovie(4, QStringLiteral("Arc")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !folder.loading() && folder.noFavorites(); }));
    EXPECT_FALSE(action.loading());
    EXPECT_EQ(action.posters()->count(), 5);
    EXPECT_EQ(m_requests, requests); // the folder reads the catalogue's list; Action loads nothing again
}

TEST_F(PosterListScreenTest, AFailedLoadShowsItsText)
{
    m_answers.insert(QStringLiteral("get_vod_streams"), test::HttpResponse::text("down", 500));
    MoviesListScreenState state;
    start(state, kAction);
    EXPECT_FALSE(state.error().isEmpty());
    EXPECT_FALSE(state.error().contains(QStringLiteral("password=p")));
    EXPECT_EQ(state.posters()->count(), 0);
    EXPECT_FALSE(state.noFavorites());
}

// The pending load and progress read of a closed screen end into nothing. A
// screen left open, started just after it on the same category, shows when
// they have ended.
TEST_F(PosterListScreenTest, AResultAfterTheScreenClosedIsDropped)
{
    ContentProvider::instance()->setActiveAccount(11);
    test::await(PlaybackProgressService::enregistrer(11, QStringLiteral("movie"), 3, 0, 3000, 6000,
                                                     QStringLiteral("Bat 3"), QString()));
    test::Closable<MoviesListScreenState> state;
    MoviesListScreenState kept;
    state->setCategory(kAction);
    kept.setCategory(kAction);
    state->start();
    kept.start();
    ASSERT_TRUE(state->loading());
    state.close();
    const auto barShown = [&] {
        const PosterListModel &posters = *kept.posters();
        return posters.data(posters.index(2), PosterListModel::ProgressRole).toDouble() > 0;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !kept.loading() && barShown(); }));
    EXPECT_EQ(kept.posters()->count(), 5);
    EXPECT_TRUE(state.untouched());
}

// The three panels' real film and series lists fill the list screens.
TEST_F(PosterListScreenTest, RealCapturesFillTheLists)
{
    if (test::sharedDir().isEmpty())
        GTEST_SKIP() << "no shared captures";
    const QDir captures(test::sharedDir() + QStringLiteral("/fixtures/xtream-captures"));
    for (const QString &panel : captures.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        SCOPED_TRACE(panel.toStdString());
        QHash<QString, qsizetype> sizes;
        for (const QString &file : {QStringLiteral("get_vod_streams"), QStringLiteral("get_series")}) {
            QFile capture(test::providerCapture(panel, file + QStringLiteral(".json")));
            ASSERT_TRUE(capture.open(QIODevice::ReadOnly));
            const QByteArray body = capture.readAll();
            sizes.insert(file, QJsonDocument::fromJson(body).array().size());
            answer(file, body);
        }
        ContentProvider::resetForTests();
        ContentProvider::instance()->setCredentials(
            {QStringLiteral("Salon"), QStringLiteral("u"), m_server.baseUrl(), QStringLiteral("p")});
        MoviesListScreenState films;
        start(films, kAction);
        SeriesListScreenState series;
        start(series, kAction);
        EXPECT_TRUE(films.error().isEmpty()) << films.error().toStdString();
        EXPECT_TRUE(series.error().isEmpty()) << series.error().toStdString();
        EXPECT_EQ(films.posters()->count(), sizes.value("get_vod_streams"));
        EXPECT_EQ(series.posters()->count(), sizes.value("get_series"));
        // A search and a sort over a real list keep to its items.
        films.setQuery(QStringLiteral("the"));
        sortBy(CatalogSortService::CatalogSort::za);
        EXPECT_LE(films.posters()->count(), sizes.value("get_vod_streams"));
        sortBy(CatalogSortService::CatalogSort::original);
    }
}
