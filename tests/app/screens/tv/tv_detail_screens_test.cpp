/*
 * Drives the view states behind a film sheet and a series sheet directly, with no view on screen.
 * Canned provider answers are set through answer(), a film or series is handed to the state, its
 * loading task is awaited, and the resulting properties are compared. The order matters: the item
 * is set before loadDetail() or loadSeasons(), because the sheet shows what the item itself
 * carries until the details arrive. Playback is observed through m_played, which receives the
 * queue, the start index and the title. The last test replays captured provider lists through the
 * same steps.
 */
#include "screens/player/player_opening.h"
#include "screens/tv/poster_list_model.h"
#include "screens/tv/tv_movie_detail_screen.h"
#include "screens/tv/tv_series_detail_screen.h"
#include "utils/posters_and_sheets.h"

#include "await_task.h"
#include "detail_sheet_test.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using test::chipLabels;
using test::film;
using TvDetailScreensTest = test::DetailSheetTest;

} // namespace

TEST_F(TvDetailScreensTest, FilmSheetShowsItsDetailOrJustTheFilm)
{
    Movie movie = film(42, QStringLiteral("Matrix"));
    movie.year = 1999;
    movie.rating = 8.66;
    movie.streamIcon = "https://image.tmdb.org/t/p/original/m.jpg";

    answer(QStringLiteral("get_vod_info"), R"({"info":{"plot":"Neo.","director":"Wachowski","duration_secs":3660,
        "genre":"Action / SF","backdrop_path":["https://b.example/back.jpg"],"tmdb_id":"603"},"movie_data":{}})");
    TvMovieDetailScreenState state;
    state.setMovie(movie, {}, {});
    // Loading is on as soon as the film is set, before any request starts, so a sheet has no
    // moment where it looks finished without details.
    EXPECT_TRUE(state.loading());
    test::await(state.loadDetail());
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(state.plot(), QStringLiteral("Neo."));
    EXPECT_EQ(state.director(), QStringLiteral("Wachowski"));
    // Worked values: the rating 8.66 is rounded to one decimal, 3660 seconds are 61 minutes and
    // give 1h 01min with padded minutes, and the genre is split at the slash into two chips.
    EXPECT_EQ(chipLabels(state.chips()), (QStringList{"8.7", "1999", "1h 01min", "Action", "SF"}));
    // The poster asks for the w342 size in place of the original one, while the rest of the
    // address is kept.
    EXPECT_EQ(state.posterUrl(), QStringLiteral("https://image.tmdb.org/t/p/w342/m.jpg"));

    // What real panels send for a film without details, and a failing
    // provider: a sheet without details, the film's own picture behind it.
    for (const QByteArray &body : {QByteArray(R"({"info":[],"movie_data":{}})"), QByteArray("<html>")}) {
        answer(QStringLiteral("get_vod_info"), body);
        // A new state for each body, so that a plot left from an earlier answer cannot hide a
        // failure.
        TvMovieDetailScreenState bare;
        bare.setMovie(movie, {}, {});
        test::await(bare.loadDetail());
        EXPECT_FALSE(bare.loading());
        EXPECT_EQ(bare.plot(), QString());
        EXPECT_EQ(chipLabels(bare.chips()), (QStringList{"8.7", "1999"}));
        // With no backdrop in the answer the film's icon is used as it stands, without the change
        // of size the poster gets.
        EXPECT_EQ(bare.backdropUrl(), *movie.streamIconText());
    }
}

TEST_F(TvDetailScreensTest, PlayStartsTheListOrTheFilmAloneAndRereadsTheFavourite)
{
    auto list = std::make_shared<const QList<Movie>>(QList<Movie>{film(1), film(2), film(3)});
    PosterListModel model;
    model.setMovies(list, QStringLiteral("Action"));

    TvMovieDetailScreenState fromList;
    fromList.setSource(&model);
    // Rows count from zero, so row 1 is the film with id 2.
    fromList.setRow(1);
    EXPECT_EQ(fromList.name(), QStringLiteral("Film 2"));
    test::await(fromList._play());
    // A film opened from a list queues the whole list and starts at its own row, under the list's
    // title.
    EXPECT_EQ(m_played.queue.size(), 3);
    EXPECT_EQ(m_played.start, 1);
    EXPECT_EQ(m_played.title, QStringLiteral("Action"));

    TvMovieDetailScreenState outside;
    // Film 9 is not in the list passed with it, so there is no position to start from and the
    // queue holds the film alone.
    outside.setMovie(film(9), *list, QString());
    // The star is set through the service after the sheet took its film, so the sheet can learn of
    // it only by reading again.
    test::await(FavoritesService::toggleMovie(9, QStringLiteral("Film 9")));
    test::await(outside._play());
    EXPECT_EQ(m_played.queue.size(), 1);
    EXPECT_EQ(m_played.start, 0);
    EXPECT_TRUE(outside.favorite()); // read again once the player closed

    test::await(outside._toggleFav());
    EXPECT_FALSE(outside.favorite());
    test::await(outside._toggleFav());
    EXPECT_TRUE(outside.favorite());
}

TEST_F(TvDetailScreensTest, SeasonsInNumericOrderAndEpisodesOfTheChosenSeason)
{
    // The seasons come as 10, 2, 1 and the episodes of season 2 in reverse. Sorting the keys as
    // text would give 1, 10, 2, which this order of input would reveal.
    answer(QStringLiteral("get_series_info"), R"({"seasons":[],"info":{},"episodes":{
        "10":[{"id":"x","episode_num":1,"title":"Dix-un"}],
        "2":[{"id":"b","episode_num":2,"title":"B2"},{"id":"a","episode_num":1,"title":"B1"}],
        "1":[{"id":"c","episode_num":1,"title":"A1"}]}})");
    Series series;
    series.seriesId = 7;
    series.name = QStringLiteral("Série");
    // The year has to be found inside free text, since the date does not open the string.
    series.releaseDate = QStringLiteral("sortie 2011-04-17");
    TvSeriesDetailScreenState state;
    // Both testers are attached while the models are still empty, so the signals of the load and
    // of each later season change are checked as well.
    QAbstractItemModelTester seasonsTester(state.seasons(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester episodesTester(state.episodes(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    state.setSeries(series);
    EXPECT_EQ(chipLabels(state.chips()), QStringList{"2011"});
    EXPECT_EQ(state.seasonsState(), QStringLiteral("pending"));
    test::await(state.loadSeasons());
    ASSERT_EQ(state.seasonsState(), QStringLiteral("ready"));
    ASSERT_EQ(state.seasons()->rowCount(), 3);
    EXPECT_EQ(state.seasons()->index(2).data(SheetRowsModel::LabelRole), QStringLiteral("Saison 10"));
    // The first season is chosen without any call to selectSeason().
    EXPECT_EQ(state.episodes()->index(0).data(SheetRowsModel::LabelRole), QStringLiteral("A1"));

    // The argument is a position and not a season number: position 1 is season 2. Its episodes are
    // sorted by number, so B1 leads although it was sent second.
    state.selectSeason(1);
    ASSERT_EQ(state.episodes()->rowCount(), 2);
    EXPECT_EQ(state.episodes()->index(0).data(SheetRowsModel::LabelRole), QStringLiteral("B1"));
    // The colours follow the row's position, here row 1.
    EXPECT_EQ(state.episodes()->index(1).data(SheetRowsModel::FirstColourRole),
              QColor::fromRgba(paletteFiche(1)[0]));
    state.selectSeason(9); // clamped to the last season
    EXPECT_EQ(state.shownSeason(), 2);
    EXPECT_EQ(state.seasons()->index(2).data(SheetRowsModel::SecondColourRole),
              QColor::fromRgba(paletteFiche(2)[1]));

    state.selectSeason(1);
    // The last argument is the episode's position within the season. The queue joins the seasons
    // in order, A1, B1, B2, Dix-un, so the start is one episode of season 1 plus position 1.
    test::await(state._playEpisode(state.loadedSeasons(), state.shownSeason(), 1));
    EXPECT_EQ(m_played.queue.size(), 4);
    EXPECT_EQ(m_played.start, 2); // A1, then B1, B2: the second of season 2
    EXPECT_EQ(m_played.title, QStringLiteral("Série"));
}

TEST_F(TvDetailScreensTest, SeasonsAreaShowsEmptyOrTheError)
{
    // An announced season without episodes still counts as empty, and so does an answer with no
    // episodes key. A list of lists is read as seasons, whereas a flat list of episodes is
    // refused.
    const std::pair<QByteArray, QString> cases[] = {
        {R"({"seasons":[{"season_number":1}],"info":[],"episodes":[]})", QStringLiteral("empty")},
        {R"({"info":{}})", QStringLiteral("empty")},
        {R"({"episodes":[[{"id":"a","episode_num":1,"season":1}]]})", QStringLiteral("ready")},
        // Any other shape of the episodes stays a format error, shown in
        // the seasons area while the header stays usable.
        {R"({"episodes":[{"id":"a","episode_num":1}]})", QStringLiteral("failed")},
        {R"({"episodes":"oops"})", QStringLiteral("failed")},
    };
    for (const auto &[body, expected] : cases) {
        answer(QStringLiteral("get_series_info"), body);
        TvSeriesDetailScreenState state;
        test::await(state.loadSeasons());
        EXPECT_EQ(state.seasonsState(), expected) << body.constData();
        // The error text must be filled exactly when the state is failed, so the comparison checks
        // both directions.
        EXPECT_EQ(state.errorText().isEmpty(), expected != QStringLiteral("failed")) << body.constData();
    }
}

// Films and series of real panels open in the sheets without fault.
TEST_F(TvDetailScreensTest, RealCapturesOpenInTheSheets)
{
    if (test::sharedDir().isEmpty())
        GTEST_SKIP() << "no shared captures";
    const QDir captures(test::sharedDir() + QStringLiteral("/fixtures/xtream-captures"));
    // The detail answers stay bare for the whole test, so what varies from panel to panel is the
    // captured lists.
    answer(QStringLiteral("get_vod_info"), R"({"info":[]})");
    answer(QStringLiteral("get_series_info"), R"({"info":[],"episodes":[]})");
    for (const QString &panel : captures.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile movies(test::providerCapture(panel, QStringLiteral("get_vod_streams.json")));
        QFile series(test::providerCapture(panel, QStringLiteral("get_series.json")));
        ASSERT_TRUE(movies.open(QIODevice::ReadOnly) && series.open(QIODevice::ReadOnly)) << panel.toStdString();
        answer(QStringLiteral("get_vod_streams"), movies.readAll());
        answer(QStringLiteral("get_series"), series.readAll());
        const XtreamApi api(credentials());
        const QList<Movie> films = test::await(api.getMovies());
        const QList<Series> shows = test::await(api.getSeries());
        // Some panels sell no films or series at all.
        for (qsizetype i = 0; i < std::min<qsizetype>(5, films.size()); ++i) {
            TvMovieDetailScreenState sheet;
            sheet.setMovie(films.at(i), films, QString());
            test::await(sheet.loadDetail());
            // The name must come through the detail load unchanged, as the bare answer offers no
            // other.
            EXPECT_EQ(sheet.name(), films.at(i).name);
            EXPECT_FALSE(sheet.loading());
        }
        for (qsizetype i = 0; i < std::min<qsizetype>(5, shows.size()); ++i) {
            TvSeriesDetailScreenState sheet;
            sheet.setSeries(shows.at(i));
            test::await(sheet.loadSeasons());
            EXPECT_EQ(sheet.seasonsState(), QStringLiteral("empty")) << panel.toStdString();
            // The value is not compared, since it depends on the capture; the call has to get
            // through whatever release date the panel sent.
            sheet.chips();
        }
    }
}
