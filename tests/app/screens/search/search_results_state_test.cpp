/*
 * Runs the live, film and series search states and the search screen state against a local HTTP
 * server that stands for the provider. The fixture answers /player_api.php by its action, so a
 * catalogue has to be loaded through ContentProvider before a query can find rows in it. The tests
 * set a query, read the rows back through model roles, then open a row and look at the playback
 * queue or the page request it gives. The services are reached through static calls and outlive a
 * test, which is why SetUp resets them first.
 */
#include "screens/search/search_results_state.h"

#include "player_capture.h"
#include "screens/search/search_screen.h"
#include "services/catalog_sort.h"
#include "services/cinema_service.h"

#include "fresh_services.h"
#include "http_test_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The id also fills the %1 of the name, so numbered(500, "stream_id", "Chaine %1") ends with id
// 500 named "Chaine 500" and a test can tell a row's id from its name.
QByteArray numbered(int count, const char *idKey, const QString &name)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{idKey, i}, {"name", name.arg(i)}, {"category_id", "1"}});
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

class SearchResultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        CatalogSortService::resetForTests();
        // The zero duration is meant for this fixture alone: TearDown resets again without an
        // argument, so later tests do not inherit it.
        RechercheActeurs::resetForTests(0ms);
        qputenv("ZUVEX_SERVICE_URL", m_server.baseUrl().toUtf8());
        // The answer is looked up at request time, so an entry put in m_answers after this line is
        // still served. An action without an entry gets a 404.
        m_server.route(QStringLiteral("/player_api.php"), [this](const test::HttpRequest &request) {
            const QString action = request.query.queryItemValue(QStringLiteral("action"));
            return m_answers.value(action, test::HttpResponse::text("no such action", 404));
        });
        // 500 channels, more than the 300 results the live test expects, so the cut is visible.
        m_answers.insert("get_live_streams", test::HttpResponse::json(numbered(500, "stream_id", "Chaine %1")));
        // Two titles hold "Zorro", one of them exactly. "Fight Club" and "Arthur" share no text
        // with "brad", so they can join that query's results through the actor look-up alone.
        m_answers.insert("get_vod_streams", test::HttpResponse::json(R"([
            {"stream_id":1,"name":"Zorro","category_id":"1","rating":"7.5","year":"1998"},
            {"stream_id":2,"name":"Fight Club","category_id":"1"},
            {"stream_id":3,"name":"Brad et Zorro","category_id":"1"},
            {"stream_id":4,"name":"Arthur","category_id":"1"}])"));
        // For "marg" the cast match (7) stands before the title match (8) in the catalogue, the
        // reverse of the order the results must have.
        m_answers.insert("get_series", test::HttpResponse::json(R"([
            {"series_id":7,"name":"Les Experts","cast":"Marg Helgenberger","category_id":"1","rating":"8"},
            {"series_id":8,"name":"Marge","category_id":"1"}])"));
        ContentProvider::instance()->setCredentials(
            {QStringLiteral("Salon"), QStringLiteral("u"), m_server.baseUrl(), QStringLiteral("p")});
    }
    void TearDown() override { RechercheActeurs::resetForTests(); }

    QTemporaryDir m_dir;
    test::HttpTestServer m_server;
    QHash<QString, test::HttpResponse> m_answers;
};

} // namespace

TEST_F(SearchResultsTest, LiveResultsStopAtThreeHundredAndPlayAsAQueue)
{
    LiveSearchResultsState state;
    QAbstractItemModelTester tester(state.results(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The query is set before the list exists and is not set again after the load, so the 300 rows
    // below prove that the state repeats its search when the list arrives.
    state.setQuery(QStringLiteral("chaine"));
    EXPECT_TRUE(state.empty()); // the list is not loaded yet
    test::await(ContentProvider::instance()->loadAllLive());
    EXPECT_EQ(state.count(), 300);
    // "Chaine 42" and "Chaine 420" to "Chaine 429" all contain this text; the first row must be
    // the exact name.
    state.setQuery(QStringLiteral("chaine 42"));
    EXPECT_EQ(state.model().data(state.model().index(0), LiveChannelsModel::StreamIdRole), 42);
    // A query of blanks counts as no query, not as one that matches every name.
    state.setQuery(QStringLiteral("   "));
    EXPECT_TRUE(state.empty());

    test::PlayerCapture played;
    state.setQuery(QStringLiteral("chaine 1"));
    // The count is read from the state because the rule under test is that the queue holds the
    // same rows as the results, whatever their number.
    const int count = state.count();
    state.open(2);
    // Opening a row reaches the player later, through the event loop; start stays below 0 until
    // then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return played.start >= 0; }, 5000));
    EXPECT_EQ(played.queue.size(), count);
    EXPECT_EQ(played.start, 2);
    EXPECT_EQ(played.title, QString());
}

TEST_F(SearchResultsTest, FilmResultsKeepMatchOrderAndTakeTheActorsFilmsWhenTheyArrive)
{
    // The look-up's title carries a year that the catalogue's "Fight Club" lacks; the two must
    // still match.
    m_server.route("/api/acteur.php", test::HttpResponse::json(R"j({"titres":["Fight Club (1999)","Arthur"]})j"));
    test::await(ContentProvider::instance()->loadAllMovies());
    test::await(CatalogSortService::next()); // A to Z elsewhere changes nothing here
    MovieSearchResultsState state;
    QAbstractItemModelTester tester(state.results(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(RechercheActeurs::instance(), &RechercheActeurs::changed);

    state.setQuery(QStringLiteral("Zorro"));
    ASSERT_EQ(state.count(), 2);
    EXPECT_EQ(state.model().data(state.model().index(0), PosterListModel::ItemIdRole), 1); // exact title first
    EXPECT_EQ(state.model().data(state.model().index(1), PosterListModel::ItemIdRole), 3);
    // The provider sends the rating and year as strings, "7.5" and "1998"; the roles give numbers,
    // and a missing rating reads as 0.
    EXPECT_EQ(state.model().data(state.model().index(0), PosterListModel::RatingRole).toDouble(), 7.5);
    EXPECT_EQ(state.model().data(state.model().index(0), PosterListModel::YearRole).toInt(), 1998);
    EXPECT_EQ(state.model().data(state.model().index(1), PosterListModel::RatingRole).toDouble(), 0);

    // "brad" is 4 letters: title matches now, the actor's films behind them
    // once the look-up answers, in catalogue order.
    state.setQuery(QStringLiteral("brad"));
    // Checked before the event loop runs again, so the look-up cannot have answered yet and "Brad
    // et Zorro" stands alone.
    ASSERT_EQ(state.count(), 1);
    ASSERT_TRUE(changed.wait(5000));
    ASSERT_EQ(state.count(), 3);
    EXPECT_EQ(state.model().data(state.model().index(0), PosterListModel::ItemIdRole), 3);
    EXPECT_EQ(state.model().data(state.model().index(1), PosterListModel::ItemIdRole), 2);
    EXPECT_EQ(state.model().data(state.model().index(2), PosterListModel::ItemIdRole), 4);

    // Row 1 is now "Fight Club", id 2, a film that came from the look-up; it opens like a title
    // match.
    const QVariantMap request = state.detailRequest(1);
    EXPECT_EQ(request.value("page"), "qrc:/Zuvex/screens/touch/MovieDetailScreen.qml");
    const QVariantMap props = request.value("props").toMap();
    EXPECT_EQ(props.value("movie").value<Movie>().streamId, 2);
    EXPECT_EQ(props.value("listTitle"), QString());
    EXPECT_FALSE(props.contains("movieList"));
    // With three results, row 3 is one past the end and gives an empty request.
    EXPECT_TRUE(state.detailRequest(3).isEmpty());
}

TEST_F(SearchResultsTest, SeriesResultsMatchTheCastAfterTheTitlesAndHaveNoYear)
{
    test::await(ContentProvider::instance()->loadAllSeries());
    SeriesSearchResultsState state;
    state.setQuery(QStringLiteral("marg"));
    ASSERT_EQ(state.count(), 2);
    EXPECT_EQ(state.model().data(state.model().index(0), PosterListModel::ItemIdRole), 8);
    EXPECT_EQ(state.model().data(state.model().index(1), PosterListModel::ItemIdRole), 7);
    EXPECT_EQ(state.model().data(state.model().index(1), PosterListModel::RatingRole).toDouble(), 8);
    // Neither series in the answer has a year, and the role then reads 0.
    EXPECT_EQ(state.model().data(state.model().index(1), PosterListModel::YearRole).toInt(), 0);
    const QVariantMap request = state.detailRequest(1);
    EXPECT_EQ(request.value("page"), "qrc:/Zuvex/screens/touch/SeriesDetailScreen.qml");
    EXPECT_EQ(request.value("props").toMap().value("series").value<Series>().seriesId, 7);
    state.setQuery(QStringLiteral("zzz"));
    EXPECT_TRUE(state.empty());
}

TEST_F(SearchResultsTest, SearchPagesShowResultsOnlyWithAQueryAndTheirListLoaded)
{
    SearchScreenState state;
    state.setCurrentTab(1);
    EXPECT_EQ(state.hint(), "Rechercher par titre, acteur, actrice…");
    EXPECT_FALSE(state.ready());
    EXPECT_EQ(SearchScreenState::_hintFor(0), "Rechercher une chaîne...");
    // A page number outside the three pages falls back to the hint of page 2.
    EXPECT_EQ(SearchScreenState::_hintFor(7), SearchScreenState::_hintFor(2));

    state.setQuery(QStringLiteral("zorro"));
    EXPECT_FALSE(state.showResults(1)); // not loaded: the prompt stays
    QSignalSpy ready(&state, &SearchScreenState::readyChanged);
    state.load(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.ready(); }, 5000));
    EXPECT_FALSE(ready.isEmpty());
    EXPECT_TRUE(state.showResults(1));
    // Just page 1 was loaded, so page 0 keeps its prompt although the query is the same.
    EXPECT_FALSE(state.showResults(0));
    EXPECT_FALSE(SearchScreenState::_readyFor(2));
    EXPECT_EQ(state.suggestions(QStringLiteral("zor")), (QStringList{"Zorro", "Brad et Zorro"}));

    state.setQuery(QStringLiteral("   "));
    // Page 1 has its list loaded by now, so the blank query alone must hide its results.
    for (int page : {0, 1, 2})
        EXPECT_FALSE(state.showResults(page)) << page;

    // The query stays across pages.
    state.setQuery(QStringLiteral("zorro"));
    state.setCurrentTab(0);
    EXPECT_EQ(state.query(), "zorro");
    EXPECT_TRUE(state.showResults(1));
}
