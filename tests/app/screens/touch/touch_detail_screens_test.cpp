/*
 * Runs the film sheet, the series sheet and the actor screen through their state objects, with no
 * QML. Provider replies are set with answer(), and the inherited m_server also serves the actor
 * look-up. A record travels as it does in the program: from a PosterListModel row, as a QVariant,
 * into the sheet, which then loads its details and plays into m_played. Tasks are awaited to their
 * end, while the actor screen, once started, is followed by waiting on its phase or its works,
 * since the catalogue and the titles arrive separately.
 */
#include "screens/actor/acteur_screen.h"
#include "screens/player/player_opening.h"
#include "screens/touch/movie_detail_screen.h"
#include "screens/touch/series_detail_screen.h"
#include "services/cinema_service.h"

#include "await_task.h"
#include "detail_sheet_test.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using test::chipLabels;
using test::film;

// Adds the actor look-up to the detail sheet fixture, pointing it at the same local server so that
// no test leaves the machine for it.
class TouchDetailScreensTest : public test::DetailSheetTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, and TearDown undoes the steps in reverse, so the look-up
        // services are reset while the base set-up still stands.
        DetailSheetTest::SetUp();
        qputenv("ZUVEX_SERVICE_URL", m_server.baseUrl().toUtf8());
        CinemaService::resetForTests();
        RechercheActeurs::resetForTests(0ms);
    }
    void TearDown() override
    {
        RechercheActeurs::resetForTests();
        CinemaService::resetForTests();
        DetailSheetTest::TearDown();
    }

    // Titles in row order, so a comparison checks the order of the works as well as which ones are
    // there.
    static QStringList names(const PosterListModel &model)
    {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.index(row).data(PosterListModel::TitleRole).toString();
        return out;
    }
};

} // namespace

// The film reaches the sheet as a list row's record; Play starts the list
// it was opened from when the film is in it, else the film alone.
TEST_F(TouchDetailScreensTest, FilmSheetPlaysItsListOrTheFilmAlone)
{
    Movie dune = film(2, QStringLiteral("Dune"));
    dune.rating = 7.9;
    dune.year = 2021;
    PosterListModel shown; // a category as displayed: filtered and sorted
    // Dune sits in the middle, at row 1 of 3, so a queue that wrongly started at the first or last
    // film would be noticed.
    shown.setMovies(std::make_shared<const QList<Movie>>(QList<Movie>{film(5), dune, film(1)}), QStringLiteral("SF"));
    EXPECT_EQ(shown.index(1).data(PosterListModel::RatingRole).toDouble(), 7.9);
    EXPECT_EQ(shown.index(1).data(PosterListModel::YearRole).toInt(), 2021);
    // Row 3 is one past the end; itemAt answers with an invalid QVariant instead of failing.
    EXPECT_FALSE(shown.itemAt(3).isValid());
    PosterListModel other;
    other.setMovies(std::make_shared<const QList<Movie>>(QList<Movie>{film(7), film(8)}), QStringLiteral("Drame"));

    // One way of opening the sheet: the list and title it is given, then the queue length and
    // start index that Play must produce. The opener text just names the case in a failure
    // message.
    struct Case
    {
        const char *opener;
        PosterListModel *list;
        QString title;
        int size;
        int start;
    };
    // With the list that holds Dune the queue is its 3 films, starting at 1. With no list, or one
    // that lacks Dune, the queue is Dune alone, so size 1 and start 0. The title given to the
    // sheet is passed on in all three cases.
    const Case cases[] = {
        {"category list", &shown, QStringLiteral("SF"), 3, 1},
        {"search results, favourites, actor screen", nullptr, QString(), 1, 0},
        {"a list without the film", &other, QStringLiteral("Drame"), 1, 0},
    };
    for (const Case &c : cases) {
        // A new sheet for each case, so a list set by the case before cannot stay behind; m_played
        // is shared and holds the latest play.
        MovieDetailScreenState sheet;
        sheet.setMovieValue(shown.itemAt(1));
        sheet.setMovieList(c.list);
        sheet.setListTitle(c.title);
        EXPECT_EQ(sheet.name(), QStringLiteral("Dune")) << c.opener;
        test::await(sheet._play());
        EXPECT_EQ(m_played.queue.size(), c.size) << c.opener;
        EXPECT_EQ(m_played.start, c.start) << c.opener;
        EXPECT_EQ(m_played.title, c.title) << c.opener;
    }
}

TEST_F(TouchDetailScreensTest, FilmSheetDurationChipInWholeMinutes)
{
    // Seconds are divided by 60 and the rest dropped: 59 gives "0 min" and 3660 gives "61 min". A
    // duration that is absent gives no chip at all, which is not the same as a known duration
    // under a minute. The duration stands before the genre.
    const std::pair<QByteArray, QStringList> cases[] = {
        {R"({"info":{"duration_secs":59,"genre":"Drame"}})", {"0 min", "Drame"}},
        {R"({"info":{"duration_secs":3660}})", {"61 min"}},
        {R"({"info":{"plot":"Sans durée"}})", {}},
        {"<html>", {}}, // details missing: the film's own facts only
    };
    for (const auto &[body, expected] : cases) {
        // The reply has to be in place before loadDetail() asks for it.
        answer(QStringLiteral("get_vod_info"), body);
        MovieDetailScreenState sheet;
        sheet.setMovieValue(QVariant::fromValue(film(3)));
        test::await(sheet.loadDetail());
        // Loading must also end for the "<html>" body, which is not JSON; otherwise the sheet
        // would wait for ever on a broken reply.
        EXPECT_FALSE(sheet.loading());
        EXPECT_EQ(chipLabels(sheet.chips()), expected) << body.constData();
    }
}

TEST_F(TouchDetailScreensTest, StarPressedTwiceLeavesTheFilmAsItWas)
{
    MovieDetailScreenState sheet;
    sheet.setMovieValue(QVariant::fromValue(film(4)));
    // The stored state is read before the first press, so the toggles start from a known "not a
    // favourite".
    test::await(sheet._loadFav());
    EXPECT_FALSE(sheet.favorite());
    test::await(sheet._toggleFav());
    EXPECT_TRUE(sheet.favorite());
    test::await(sheet._toggleFav());
    EXPECT_FALSE(sheet.favorite());
    // Asks the service too: the sheet's flag could be back to false while the stored set still
    // held the film.
    EXPECT_FALSE(test::await(FavoritesService::getMoviesIds()).contains(4));
}

// Year chip from the release date; episode minutes; the third season's second
// episode plays at its place in the whole series' queue.
TEST_F(TouchDetailScreensTest, SeriesSheetSeasonsEpisodesAndQueue)
{
    // Five episodes spread 2, 1 and 2 over the seasons. "a" lasts under a minute and "b" has no
    // duration, the two cases that the minutes text must keep apart.
    answer(QStringLiteral("get_series_info"), R"({"episodes":{
        "1":[{"id":"a","episode_num":1,"title":"A1","info":{"duration_secs":59}},{"id":"b","episode_num":2,"title":"A2"}],
        "2":[{"id":"c","episode_num":1,"title":"B1","info":{"duration_secs":2700}}],
        "3":[{"id":"d","episode_num":1,"title":"C1"},{"id":"e","episode_num":2,"title":"C2"}]}})");
    Series series = test::series(7, QStringLiteral("Série"));
    series.releaseDate = QStringLiteral("2019-05-04");
    PosterListModel list;
    list.setSeries(std::make_shared<const QList<Series>>(QList<Series>{series}));

    SeriesDetailScreenState sheet;
    QAbstractItemModelTester tester(sheet.episodes(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    sheet.setSeriesValue(list.itemAt(0));
    // The year comes from the list record's release date, so its chip is there before the seasons
    // are loaded.
    EXPECT_EQ(chipLabels(sheet.chips()), QStringList{"2019"});
    test::await(sheet.loadSeasons());
    ASSERT_EQ(sheet.seasons()->rowCount(), 3);
    // No season has been selected yet: after the load the first one is shown by itself.
    EXPECT_EQ(sheet.episodes()->index(0).data(SheetRowsModel::MinutesRole), QStringLiteral("0 min"));
    // Episode "b" has no duration, so its text is empty, not "0 min".
    EXPECT_EQ(sheet.episodes()->index(1).data(SheetRowsModel::MinutesRole), QString());
    // The argument is an index from 0, not the season's number: 1 shows season "2", whose 2700
    // seconds make 45 minutes.
    sheet.selectSeason(1);
    EXPECT_EQ(sheet.episodes()->index(0).data(SheetRowsModel::MinutesRole), QStringLiteral("45 min"));

    sheet.selectSeason(2);
    EXPECT_EQ(sheet.episodes()->index(1).data(SheetRowsModel::LabelRole), QStringLiteral("C2"));
    // The episode is given by its index within the shown season, but the queue covers the whole
    // series. Seasons "1" and "2" put 2 + 1 = 3 episodes ahead, so index 1 of the third season
    // starts at 3 + 1 = 4 in a queue of 5.
    test::await(sheet._playEpisode(sheet.loadedSeasons(), sheet.shownSeason(), 1));
    EXPECT_EQ(m_played.queue.size(), 5);
    EXPECT_EQ(m_played.start, 4);
    EXPECT_EQ(m_played.title, QStringLiteral("Série"));

    // A year as early as 1899 and a text without a date both leave the chip out. The sheet is the
    // one that showed "2019", so this also checks that a new record replaces the old chip.
    for (const char *date : {"1899-01-01", "sortie inconnue"}) {
        series.releaseDate = QString::fromLatin1(date);
        sheet.setSeriesValue(QVariant::fromValue(series));
        EXPECT_EQ(chipLabels(sheet.chips()), QStringList()) << date;
    }
}

// Films: only those whose cleaned title is in the person's set, with or
// without a provider cast. Series: in the set or with a matching cast text.
// The works replace the waiting view when the titles arrive.
TEST_F(TouchDetailScreensTest, ActorWorksFromTitlesAndSeriesCast)
{
    m_server.route(QStringLiteral("/api/acteur.php"), test::HttpResponse::json(
                                                          R"j({"titres":["Troy","Fight Club (1999)"]})j"));
    // "Alexander" is in nobody's title set and must stay out. "FR - Fight Club (1999)" has a
    // prefix that the look-up's title lacks, yet counts as the same film.
    answer(QStringLiteral("get_vod_streams"), R"j([
        {"stream_id":1,"name":"Troy","rating":"7.3"},{"stream_id":2,"name":"Alexander"},
        {"stream_id":3,"name":"FR - Fight Club (1999)"}])j");
    answer(QStringLiteral("get_series"), R"([
        {"series_id":1,"name":"Friends","cast":"Jennifer Aniston, Brad Pitt"},
        {"series_id":2,"name":"Lost","cast":"Matthew Fox"},{"series_id":3,"name":"Troy"}])");

    ActeurScreenState films;
    // The name is set before start(), as is the series choice further down, because start() sets
    // off the work that depends on them.
    films.setName(QStringLiteral("Brad Pitt"));
    films.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return films.phase() == QStringLiteral("works"); }, 10000))
        << films.phase().toStdString();
    // The works keep the provider's own names, prefix included; cleaning serves the comparison,
    // not the display.
    EXPECT_EQ(names(*films.works()), (QStringList{"Troy", "FR - Fight Club (1999)"}));
    EXPECT_EQ(films.works()->listTitle(), QStringLiteral("Brad Pitt"));

    ActeurScreenState shows;
    // Written in lower case to check that the name is found in the cast text "Brad Pitt" whatever
    // its case.
    shows.setName(QStringLiteral("brad pitt"));
    shows.setSeries(true);
    shows.start();
    // Waits for both works, not for the phase: "Friends" matches by its cast and needs no titles,
    // while "Troy" has no cast and can appear once the titles are in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows.works()->count() == 2; }, 10000));
    EXPECT_EQ(names(*shows.works()), (QStringList{"Friends", "Troy"}));
    EXPECT_EQ(shows.phase(), QStringLiteral("works"));
}

// Known titles, none in the catalogue: no results. A name too short for a
// look-up keeps waiting. A failed catalogue load ends the wait with its reason.
TEST_F(TouchDetailScreensTest, ActorScreenNoResultsWaitingAndFailure)
{
    m_server.route(QStringLiteral("/api/acteur.php"), test::HttpResponse::json(R"({"titres":["Inconnu"]})"));
    answer(QStringLiteral("get_vod_streams"), R"([{"stream_id":1,"name":"Troy"}])");
    ActeurScreenState none;
    none.setName(QStringLiteral("Brad Pitt"));
    none.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return none.phase() == QStringLiteral("noResults"); }, 10000));

    ActeurScreenState shortName;
    shortName.setName(QStringLiteral("Bo"));
    // The catalogue is fully loaded here, so the phase that follows is due to the missing titles
    // and not to a load still running.
    test::await(shortName.loadCatalogue());
    // Lets the event loop run for a while, so that a look-up started in spite of the short name
    // would have time to change the phase.
    QTest::qWait(50);
    EXPECT_EQ(shortName.phase(), QStringLiteral("waiting"));
    EXPECT_EQ(shortName.works()->count(), 0);

    // Replaces the series reply with an error for the state created next; the film reply set
    // earlier is not touched.
    answer(QStringLiteral("get_series"), "<html>", 500);
    ActeurScreenState failed;
    failed.setName(QStringLiteral("Brad Pitt"));
    failed.setSeries(true);
    // Awaits the load itself instead of calling start(), so the failed phase can be checked at
    // once, without polling.
    test::await(failed.loadCatalogue());
    EXPECT_EQ(failed.phase(), QStringLiteral("failed"));
    EXPECT_FALSE(failed.errorText().isEmpty());
}

// Films and series of real panels open in the touch sheets, and an actor
// screen runs over their whole catalogues.
TEST_F(TouchDetailScreensTest, RealCapturesOpenInTheTouchSheets)
{
    // The captures lie outside the test sources, so a machine without them skips this test instead
    // of failing it.
    if (test::sharedDir().isEmpty())
        GTEST_SKIP() << "no shared captures";
    const QDir captures(test::sharedDir() + QStringLiteral("/fixtures/xtream-captures"));
    // Empty details come as arrays here, where the other tests have objects; the sheets must take
    // both shapes.
    answer(QStringLiteral("get_vod_info"), R"({"info":[]})");
    answer(QStringLiteral("get_series_info"), R"({"info":[],"episodes":[]})");
    m_server.route(QStringLiteral("/api/acteur.php"), test::HttpResponse::json(R"({"titres":[]})"));
    for (const QString &panel : captures.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile movies(test::providerCapture(panel, QStringLiteral("get_vod_streams.json")));
        QFile series(test::providerCapture(panel, QStringLiteral("get_series.json")));
        // A panel folder without both captures stops the test with its name, so a missing file is
        // not taken for an empty catalogue.
        ASSERT_TRUE(movies.open(QIODevice::ReadOnly) && series.open(QIODevice::ReadOnly)) << panel.toStdString();
        answer(QStringLiteral("get_vod_streams"), movies.readAll());
        answer(QStringLiteral("get_series"), series.readAll());
        // Drops the catalogue of the panel before, which would otherwise be a candidate for reuse;
        // the credentials must then be set again before a load.
        ContentProvider::resetForTests();
        ContentProvider::instance()->setCredentials(credentials());
        const SharedList<Movie> films = test::await(ContentProvider::instance()->loadAllMovies());
        const SharedList<Series> shows = test::await(ContentProvider::instance()->loadAllSeries());
        PosterListModel filmRows;
        filmRows.setMovies(films, QStringLiteral("Tout"));
        PosterListModel showRows;
        showRows.setSeries(shows);
        // Five films at most for each panel, as every sheet makes its own request; a shorter
        // catalogue lowers the limit.
        for (int i = 0; i < std::min(5, filmRows.count()); ++i) {
            MovieDetailScreenState sheet;
            sheet.setMovieValue(filmRows.itemAt(i));
            sheet.setMovieList(&filmRows);
            test::await(sheet.loadDetail());
            // Row i is compared with entry i of the loaded list, so this also checks that the rows
            // keep the provider's order.
            EXPECT_EQ(sheet.name(), films->at(i).name);
            EXPECT_FALSE(sheet.loading());
        }
        for (int i = 0; i < std::min(5, showRows.count()); ++i) {
            SeriesDetailScreenState sheet;
            sheet.setSeriesValue(showRows.itemAt(i));
            test::await(sheet.loadSeasons());
            EXPECT_EQ(sheet.name(), shows->at(i).name);
            // The reply's "episodes" is an empty array, which must end in the state for a series
            // without episodes, not in an endless load.
            EXPECT_EQ(sheet.seasonsState(), QStringLiteral("empty")) << panel.toStdString();
        }
        for (const bool isSeries : {false, true}) {
            ActeurScreenState actor;
            actor.setName(QStringLiteral("Tom Hanks"));
            actor.setSeries(isSeries);
            actor.start();
            // The look-up knows no titles, but a series may still match by its cast, so the
            // outcome depends on the capture. The rule checked is that the wait ends within 10
            // seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return actor.phase() != QStringLiteral("waiting"); }, 10000))
                << panel.toStdString();
        }
    }
}
