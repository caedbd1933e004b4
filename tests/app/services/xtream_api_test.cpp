#include "services/xtream_api.h"

#include "core/errors.h"
#include "http_test_server.h"
#include "models/json_document.h"
#include "models/json_value.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <QElapsedTimer>
#include <QFile>
#include <QHash>

namespace {

// A provider whose answers are chosen per action ("" for the account answer).
class RecordedProvider
{
public:
    RecordedProvider()
    {
        server.route(QStringLiteral("/player_api.php"), [this](const test::HttpRequest &request) {
            return answers.value(request.query.queryItemValue(QStringLiteral("action")),
                                 test::HttpResponse::text("no such action", 404));
        });
    }

    void answer(const QString &action, const QByteArray &body, int status = 200)
    {
        answers.insert(action, test::HttpResponse::json(body, status));
    }

    XtreamApi api(const QString &username = QStringLiteral("u"), const QString &password = QStringLiteral("p")) const
    {
        return XtreamApi({QStringLiteral("Salon"), username, server.baseUrl(), password});
    }

    QByteArray lastTarget() const { return server.requests().value(server.requests().size() - 1).rawTarget; }

    test::HttpTestServer server;
    QHash<QString, test::HttpResponse> answers;
};

template<typename T>
QString xtreamMessage(QCoro::Task<T> task)
{
    try {
        test::await(std::move(task));
    } catch (const XtreamException &e) {
        EXPECT_EQ(e.typeName(), QStringLiteral("XtreamException"));
        EXPECT_FALSE(e.isNetwork());
        return e.message();
    } catch (const std::exception &e) {
        return QStringLiteral("other error: ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("no error");
}

class ScaledTimeouts
{
public:
    explicit ScaledTimeouts(double factor) { XtreamApi::setTimeoutScale(factor); }
    ~ScaledTimeouts() { XtreamApi::setTimeoutScale(1.0); }
};

} // namespace

TEST(XtreamApi, UnusableAnswersRaiseTheirMessage)
{
    RecordedProvider provider;
    const XtreamApi api = provider.api();
    const struct
    {
        int status;
        QByteArray body;
        QString message;
    } cases[] = {
        {404, "[]", QStringLiteral("Serveur indisponible (HTTP 404)")},
        {503, "", QStringLiteral("Serveur indisponible (HTTP 503)")},
        {200, "", QStringLiteral("Réponse vide du serveur")},
        {200, " \r\n\t \xC2\xA0", QStringLiteral("Réponse vide du serveur")},
        {200, "\n<!DOCTYPE html><html><body>502</body></html>", QStringLiteral("Serveur indisponible")},
        {200, R"([{"category_id":"1","category_name":"Fi)", QStringLiteral("Réponse invalide du serveur")},
        {200, "[] trailing", QStringLiteral("Réponse invalide du serveur")},
        // A lone lead byte before a space is no no-break space: the body is
        // Latin-1, whose first letter is no JSON.
        {200, "\xC2 []", QStringLiteral("Réponse invalide du serveur")},
        {200, "[]\xC2 ", QStringLiteral("Réponse invalide du serveur")},
        {200, "<html>\xE9t\xE9</html>", QStringLiteral("Serveur indisponible")},
    };
    for (const auto &c : cases) {
        provider.answer(QStringLiteral("get_live_categories"), c.body, c.status);
        provider.answer(QStringLiteral("get_vod_streams"), c.body, c.status);
        EXPECT_EQ(xtreamMessage(api.getLiveCategories()), c.message) << c.body.constData();
        // The large lists are checked on a worker; the error comes back the same.
        EXPECT_EQ(xtreamMessage(api.getMovies()), c.message) << c.body.constData();
    }
}

TEST(XtreamApi, WrongJsonShapesAreTypeErrors)
{
    RecordedProvider provider;
    const XtreamApi api = provider.api();
    provider.answer(QString(), "[]");
    provider.answer(QStringLiteral("get_vod_info"), "[]");
    provider.answer(QStringLiteral("get_vod_streams"), "null");
    provider.answer(QStringLiteral("get_live_streams"), R"([{"stream_id":1},2])");
    provider.answer(QStringLiteral("get_series_categories"), R"({"category_id":"1"})");
    provider.answer(QStringLiteral("get_short_epg"), R"({"epg_listings":["x"]})");
    EXPECT_THROW(test::await(api.getAccountInfo()), TypeException);
    EXPECT_THROW(test::await(api.getMovieDetail(Movie {42, "F", {}, "mp4", "", {}, {}})), TypeException);
    EXPECT_THROW(test::await(api.getMovies()), TypeException);
    EXPECT_THROW(test::await(api.getLiveChannels()), TypeException);
    EXPECT_THROW(test::await(api.getSeriesCategories()), TypeException);
    EXPECT_THROW(test::await(api.getShortEpg(1)), TypeException);

    for (const QByteArray &info : {QByteArray("null"), QByteArray(R"({"episodes":[1]})"),
                                  QByteArray(R"({"episodes":[[1]]})"), QByteArray(R"({"episodes":[{"id":"a"}]})"),
                                  QByteArray(R"({"episodes":"1"})"), QByteArray(R"({"episodes":{},"seasons":{}})"),
                                  QByteArray(R"({"seasons":[[]]})"), QByteArray(R"({"episodes":{"1":{}}})"),
                                  QByteArray(R"({"episodes":{"1":[{"id":"1","info":[]}]}})")}) {
        provider.answer(QStringLiteral("get_series_info"), info);
        EXPECT_THROW(test::await(api.getSeriesInfo(3)), TypeException) << info.constData();
    }
}

TEST(XtreamApi, DecodesLatin1AndTrimmedBodies)
{
    RecordedProvider provider;
    const XtreamApi api = provider.api();
    provider.answer(QStringLiteral("get_live_categories"),
                    "\r\n[{\"category_id\":\"1\",\"category_name\":\"Cin\xE9ma fran\xE7" "ais\"}]\n");
    provider.answer(QStringLiteral("get_vod_categories"), "\xEF\xBB\xBF[{\"category_id\":2}] \xE3\x80\x80");
    // Damaged UTF-8 only inside the JSON, with enough good letters around it
    // to be read as UTF-8 with one replacement character.
    provider.answer(QStringLiteral("get_series_categories"),
                    "[{\"category_id\":\"3\",\"category_name\":\"\xC3\xA9t\xC3\xA9 \xC3\xA0 \xC3\xA9t\xC3\xA9 \xC3\xA0 "
                    "\xC3\xA9t\xC3\xA9\xFF\"}]");
    const auto live = test::await(api.getLiveCategories());
    ASSERT_EQ(live.size(), 1);
    EXPECT_EQ(live[0].categoryName, QStringLiteral("Cinéma français"));
    EXPECT_EQ(test::await(api.getMoviesCategories()).value(0).categoryId, QStringLiteral("2"));
    EXPECT_EQ(test::await(api.getSeriesCategories()).value(0).categoryName, QStringLiteral("été à été à été\uFFFD"));
}

TEST(XtreamApi, AnswersReadTheSameWhateverRoomTheirBufferHas)
{
    const QByteArray json = R"([{"category_id":"7","category_name":"Films"}] )";
    QByteArray roomAfter;
    roomAfter.reserve(json.size() + 4 * JsonDocument::readablePadding());
    roomAfter.append(json);
    // Room before the data, none after: the buffer ends with the answer.
    QByteArray roomBefore = QByteArray(4 * JsonDocument::readablePadding(), ' ') + json;
    roomBefore.remove(0, 4 * JsonDocument::readablePadding());
    ASSERT_EQ(roomBefore, json);
    ASSERT_GE(roomBefore.capacity() - roomBefore.size(), JsonDocument::readablePadding());
    for (const QByteArray &body : {json, roomAfter, roomBefore}) {
        HttpResponse response;
        response.status = 200;
        response.body = body;
        const QList<XtCategory> list = XtCategory::listFromJson(XtreamApi::safeJson(response).root());
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0].categoryName, QStringLiteral("Films"));
    }
}

TEST(XtreamApi, RequestAddressesEncodeCredentialsAndIds)
{
    RecordedProvider provider;
    provider.server.setFallback([](const test::HttpRequest &) { return test::HttpResponse::json("[]"); });
    provider.answer(QString(), "{}");
    provider.answer(QStringLiteral("get_vod_info"), "{}");
    provider.answer(QStringLiteral("get_series_info"), "{}");
    provider.answer(QStringLiteral("get_short_epg"), "{}");
    provider.answer(QStringLiteral("get_simple_data_table"), "{}");
    for (const QString action : {"get_live_categories", "get_vod_categories", "get_series_categories",
                                 "get_live_streams", "get_vod_streams", "get_series"})
        provider.answer(action, "[]");

    const XtreamApi api = provider.api(QStringLiteral("jean dupont"), QStringLiteral("p&ss wörd#1=~"));
    const QByteArray prefix = "/player_api.php?username=jean+dupont&password=p%26ss+w%C3%B6rd%231%3D~";
    const auto expectTarget = [&](const QByteArray &suffix) {
        EXPECT_EQ(provider.lastTarget().toStdString(), (prefix + suffix).toStdString());
    };

    test::await(api.getAccountInfo());
    expectTarget("");
    test::await(api.getLiveCategories());
    expectTarget("&action=get_live_categories");
    test::await(api.getMoviesCategories());
    expectTarget("&action=get_vod_categories");
    test::await(api.getSeriesCategories());
    expectTarget("&action=get_series_categories");
    test::await(api.getLiveChannels());
    expectTarget("&action=get_live_streams");
    test::await(api.getLiveChannels(QStringLiteral("12")));
    expectTarget("&action=get_live_streams&category_id=12");
    test::await(api.getMovies(QStringLiteral("7")));
    expectTarget("&action=get_vod_streams&category_id=7");
    // A category id cannot add or cut query members.
    test::await(api.getSeries(QStringLiteral("3&action=get_vod_streams#x")));
    expectTarget("&action=get_series&category_id=3%26action%3Dget_vod_streams%23x");
    EXPECT_EQ(provider.server.requests().last().query.queryItemValue(QStringLiteral("action")),
              QStringLiteral("get_series"));
    test::await(api.getShortEpg(1001));
    expectTarget("&action=get_short_epg&stream_id=1001&limit=2");
    test::await(api.getFullEpg(1001));
    expectTarget("&action=get_simple_data_table&stream_id=1001");
    test::await(api.getMovieDetail(Movie {200042, "F", {}, "mp4", "", {}, {}}));
    expectTarget("&action=get_vod_info&vod_id=200042");
    test::await(api.getSeriesInfo(9007199254740993));
    expectTarget("&action=get_series_info&series_id=9007199254740993");
    for (const auto &request : provider.server.requests())
        EXPECT_EQ(request.method, "GET");

    // A server address with an upper-case scheme still reaches the server.
    const XtreamApi upper({QString(), QStringLiteral("u"), provider.server.baseUrl().replace("http", "HTTP") + "/",
                           QStringLiteral("p")});
    EXPECT_TRUE(test::await(upper.getLiveCategories()).isEmpty());
    EXPECT_EQ(provider.lastTarget(), "/player_api.php?username=u&password=p&action=get_live_categories");
}

TEST(XtreamApi, EpisodeAddressesEncodeEachPathSegment)
{
    const auto url = [](const QString &user, const QString &password, const QString &id, const QString &extension) {
        const XtreamApi api({QString(), user, QStringLiteral("provider.example:8080/"), password});
        return api.getEpisodeStreamUrl(Episode {id, 1, 1, "T", extension, {}, {}});
    };
    const QString base = QStringLiteral("http://provider.example:8080/series/");
    EXPECT_EQ(url("user", "pass", "991", "mkv"), base + "user/pass/991.mkv");
    EXPECT_EQ(url("user", "pass", "991", ""), base + "user/pass/991.mp4");
    EXPECT_EQ(url("jean dupont", "p&ss wörd", "5", "mp4"), base + "jean%20dupont/p%26ss%20w%C3%B6rd/5.mp4");
    EXPECT_EQ(url("a/b", "x?y#z", "../1", "mp4?a=1"), base + "a%2Fb/x%3Fy%23z/..%2F1.mp4%3Fa%3D1");
    EXPECT_EQ(url("..", ".", "1", "ts"), base + "%2E%2E/%2E/1.ts");
}

TEST(XtreamApi, SeasonsFollowTheNumericOrderOfTheirKeys)
{
    RecordedProvider provider;
    provider.answer(QStringLiteral("get_series_info"), R"({
        "seasons":[{"season_number":1,"name":"Première"},{"season_number":"10","name":"Dix"},
                   {"season_number":2},{"season_number":1.0,"name":"Réel"}],
        "info":{"name":"Série"},
        "episodes":{
            "10":[{"id":"a","episode_num":2,"container_extension":"mkv"},{"id":"b","episode_num":"1"}],
            "2":[{"id":"c","episode_num":1,"info":{"name":"Deux","duration_secs":"60","movie_image":"i.jpg"}}],
            "1":[],
            "01":null,
            "x":[{"id":"d","episode_num":4}]}})");
    const QList<Season> seasons = test::await(provider.api().getSeriesInfo(5));
    QStringList names;
    for (const Season &season : seasons)
        names << season.name;
    EXPECT_EQ(names, QStringList({"Saison 0", "Première", "Saison 1", "Saison 2", "Dix"}));
    ASSERT_EQ(seasons.size(), 5);
    EXPECT_EQ(seasons[0].episodes.value(0).season, 0);
    EXPECT_TRUE(seasons[1].episodes.isEmpty());
    EXPECT_TRUE(seasons[2].episodes.isEmpty());
    EXPECT_EQ(seasons[3].episodes, QList<Episode>({{"c", 1, 2, "Deux", "mp4", 60, QStringLiteral("i.jpg")}}));
    ASSERT_EQ(seasons[4].episodes.size(), 2);
    EXPECT_EQ(seasons[4].episodes[0].id, QStringLiteral("b"));
    EXPECT_EQ(seasons[4].episodes[1].id, QStringLiteral("a"));
    EXPECT_EQ(seasons[4].episodes[1].containerExtension, QStringLiteral("mkv"));
    EXPECT_EQ(seasons[4].episodes[1].season, 10);

    provider.answer(QStringLiteral("get_series_info"), R"({"info":{}})");
    EXPECT_TRUE(test::await(provider.api().getSeriesInfo(5)).isEmpty());
}

TEST(XtreamApi, ListsOfEpisodeListsReadAsSeasons)
{
    // Panels whose seasons are numbered from zero send the episodes as a
    // list of lists: each episode says its season, else its list's place does.
    RecordedProvider provider;
    provider.answer(QStringLiteral("get_series_info"), R"({
        "seasons":[{"season_number":1,"name":"Première"},{"season_number":"2","name":"Deux"}],
        "episodes":[
            [{"id":"b","episode_num":2,"season":1},{"id":"a","episode_num":1,"season":"1"},
             {"id":"c","episode_num":1,"season":3}],
            [{"id":"d","episode_num":1}],
            [],
            null]})");
    const QList<Season> seasons = test::await(provider.api().getSeriesInfo(5));
    const auto ids = [](const Season &season) {
        QStringList list;
        for (const Episode &episode : season.episodes)
            list << episode.id + QLatin1Char('/') + QString::number(episode.season);
        return season.name + QStringLiteral(": ") + list.join(QLatin1Char(' '));
    };
    QStringList shown;
    for (const Season &season : seasons)
        shown << ids(season);
    EXPECT_EQ(shown, QStringList({"Première: a/1 b/1", "Deux: d/2", "Saison 3: c/3", "Saison 4: "}));

    provider.answer(QStringLiteral("get_series_info"), R"({"episodes":[[{"id":"x","episode_num":1}]]})");
    const QList<Season> one = test::await(provider.api().getSeriesInfo(5));
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].episodes, QList<Episode>({{"x", 1, 1, "Episode", "mp4", {}, {}}}));
}

TEST(XtreamApi, EmptyListsStandForMissingEpisodesAndDetails)
{
    // What real panels send for a series without episodes and a film
    // without details.
    RecordedProvider provider;
    const XtreamApi api = provider.api();
    provider.answer(QStringLiteral("get_series_info"),
                    R"({"seasons":[{"season_number":1,"name":"S1"}],"info":[],"episodes":[]})");
    EXPECT_TRUE(test::await(api.getSeriesInfo(5)).isEmpty());
    provider.answer(QStringLiteral("get_vod_info"), R"({"info":[],"movie_data":{"stream_id":42,"tmdb_id":"603"}})");
    const MovieDetail detail = test::await(api.getMovieDetail(Movie {42, "F", {}, "mp4", "", {}, {}}));
    EXPECT_EQ(detail, (MovieDetail {{}, {}, {}, {}, {}, {}, QStringLiteral("603")}));
}

TEST(XtreamApi, NumbersBeyondSixtyFourBitsDoNotCostTheList)
{
    RecordedProvider provider;
    const XtreamApi api = provider.api();
    provider.answer(QStringLiteral("get_vod_streams"),
                    R"([{"stream_id":99999999999999999999,"name":"Trop grand","rating":1e400,"year":2001},)"
                    R"({"stream_id":7,"name":"Juste","rating":"6.5","num":-99999999999999999999}])");
    const QList<Movie> movies = test::await(api.getMovies());
    ASSERT_EQ(movies.size(), 2);
    EXPECT_EQ(movies[0], (Movie {0, "Trop grand", {}, "mp4", "", {}, 2001}));
    EXPECT_EQ(movies[1], (Movie {7, "Juste", {}, "mp4", "", 6.5, {}}));
    provider.answer(QStringLiteral("get_series_categories"),
                    R"([{"category_id":123456789012345678901234567890,"category_name":"Séries","parent_id":1e999}])");
    EXPECT_EQ(test::await(api.getSeriesCategories()),
              QList<XtCategory>({{"123456789012345678901234567890", "Séries", 0}}));
}

TEST(XtreamApi, HostileSeriesAnswersDecodeInLinearTime)
{
    // Tens of thousands of episode keys, some repeated, and as many season
    // entries: with a look-up per key among the others, or among the season
    // entries, this answer would take hours to decode.
    constexpr int kKeys = 100000;
    QByteArray body = R"({"seasons":[)";
    for (int i = 0; i < kKeys; ++i)
        body += (i ? "," : "") + QByteArray(R"({"season_number":)") + QByteArray::number(kKeys - i)
            + R"(,"name":"Saison n°)" + QByteArray::number(kKeys - i) + "\"}";
    body += R"(,{"season_number":3,"name":"ignored, not the first"}],"episodes":{)";
    for (int i = 0; i < kKeys; ++i)
        body += (i ? "," : "") + ('"' + QByteArray::number(kKeys - i) + "\":[]");
    // A repeated key keeps its first place and its last value.
    body += R"(,"2":[{"id":"x","episode_num":1}],"2":[{"id":"y","episode_num":1}]}})";
    ASSERT_GT(body.size(), 4'000'000);

    RecordedProvider provider;
    provider.answer(QStringLiteral("get_series_info"), body);
    const QList<Season> seasons = test::await(provider.api().getSeriesInfo(1));
    ASSERT_EQ(seasons.size(), kKeys);
    EXPECT_EQ(seasons[0].name, QStringLiteral("Saison n°1"));
    EXPECT_EQ(seasons[1].episodes, QList<Episode>({{"y", 1, 2, "Episode", "mp4", {}, {}}}));
    EXPECT_EQ(seasons[2].name, QStringLiteral("Saison n°3"));
    EXPECT_EQ(seasons[kKeys - 1].name, QStringLiteral("Saison n°%1").arg(kKeys));
}

TEST(XtreamApi, ShortGuideKeepsAnswerOrderAndToleratesOtherShapes)
{
    RecordedProvider provider;
    const XtreamApi api = provider.api();
    const QByteArray title = QStringLiteral("Journal de 20h").toUtf8().toBase64();
    provider.answer(QStringLiteral("get_short_epg"),
                    R"({"epg_listings":[{"title":")" + title
                        + R"(","start_timestamp":"200","stop_timestamp":"300"},{"title":"TmV3cw==","start_timestamp":100}]})");
    const QList<EpgEntry> entries = test::await(api.getShortEpg(1));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].title, QStringLiteral("Journal de 20h"));
    EXPECT_EQ(entries[0].start, QDateTime::fromSecsSinceEpoch(200));
    EXPECT_EQ(entries[1].title, QStringLiteral("News"));

    for (const QByteArray &body : {QByteArray("[]"), QByteArray("{}"), QByteArray(R"({"epg_listings":{}})"),
                                  QByteArray(R"({"epg_listings":null})")}) {
        provider.answer(QStringLiteral("get_short_epg"), body);
        EXPECT_TRUE(test::await(api.getShortEpg(1)).isEmpty()) << body.constData();
    }
}

TEST(XtreamApi, FullGuideIsSortedAndFailsSoftly)
{
    RecordedProvider provider;
    const XtreamApi api = provider.api();
    provider.answer(QStringLiteral("get_simple_data_table"),
                    "{\"epg_listings\":[{\"title\":\"Trois\",\"start_timestamp\":300},1,"
                    "{\"title\":\"Un \xE9t\xE9\",\"start_timestamp\":\"100\"},null,{\"title\":\"Deux\",\"start_timestamp\":200}]}");
    const QList<EpgEntry> guide = test::await(api.getFullEpg(1));
    ASSERT_EQ(guide.size(), 3);
    EXPECT_EQ(guide[0].title, QStringLiteral("Un été"));
    EXPECT_EQ(guide[1].title, QStringLiteral("Deux"));
    EXPECT_EQ(guide[2].title, QStringLiteral("Trois"));

    const struct
    {
        int status;
        QByteArray body;
    } empty[] = {
        {500, R"({"epg_listings":[{"title":"X"}]})"},
        {200, ""},
        {200, "<html></html>"},
        {200, R"({"epg_listings":[{"title":"X"},)"},
        {200, "[]"},
        {200, R"({"epg_listings":[{"title":"X"},{"start_timestamp":8640000000001}]})"},
    };
    for (const auto &c : empty) {
        provider.answer(QStringLiteral("get_simple_data_table"), c.body, c.status);
        EXPECT_TRUE(test::await(api.getFullEpg(1)).isEmpty()) << c.status << " " << c.body.constData();
    }
}

TEST(XtreamApi, ConnectionTestNeedsTheNumberOne)
{
    RecordedProvider provider;
    const XtreamApi api = provider.api();
    const struct
    {
        int status;
        QByteArray body;
        bool ok;
    } cases[] = {
        {200, R"({"user_info":{"auth":1,"status":"Active"}})", true},
        {200, R"({"user_info":{"auth":1.0}})", true},
        {200, R"({"user_info":{"auth":"1"}})", false},
        {200, R"({"user_info":{"auth":0}})", false},
        {200, R"({"user_info":{"auth":true}})", false},
        {200, R"({"user_info":[]})", false},
        {200, R"({"server_info":{}})", false},
        {200, "[]", false},
        {200, "<html>", false},
        {401, R"({"user_info":{"auth":1}})", false},
    };
    for (const auto &c : cases) {
        provider.answer(QString(), c.body, c.status);
        EXPECT_EQ(test::await(api.testConnection()), c.ok) << c.body.constData();
    }
    const XtreamApi refused({QString(), QStringLiteral("u"), QStringLiteral("http://127.0.0.1:1"), QStringLiteral("p")});
    EXPECT_FALSE(test::await(refused.testConnection()));
    const XtreamApi unparsable({QString(), QStringLiteral("u"), QStringLiteral("http://bad host"), QStringLiteral("p")});
    EXPECT_FALSE(test::await(unparsable.testConnection()));
    EXPECT_THROW(test::await(unparsable.getLiveCategories()), FormatException);
}

TEST(XtreamApi, TimeOutAbandonsTheRequest)
{
    const ScaledTimeouts shortened(0.01); // 15 s -> 150 ms, 30 s -> 300 ms, 60 s -> 600 ms
    RecordedProvider provider;
    test::HttpResponse hang;
    hang.hang = true;
    provider.answers.insert(QString(), hang);
    provider.answers.insert(QStringLiteral("get_simple_data_table"), hang);
    provider.answers.insert(QStringLiteral("get_vod_streams"), hang);
    const XtreamApi api = provider.api();

    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(test::await(api.getAccountInfo()), TimeoutException);
    EXPECT_THROW(test::await(api.getFullEpg(1)), TimeoutException);
    EXPECT_THROW(test::await(api.getMovies()), TimeoutException);
    EXPECT_FALSE(test::await(api.testConnection()));
    EXPECT_LT(clock.elapsed(), 10000);
    // One request per operation: no retry.
    EXPECT_EQ(provider.server.requests().size(), 4);
}

// A connection lost in the middle of an answer is a network failure: the
// user is told of the network, and the full guide does not pass for empty.
TEST(XtreamApi, AnswerCutOffIsANetworkFailure)
{
    RecordedProvider provider;
    test::HttpResponse cut = test::HttpResponse::json(
        R"({"epg_listings":[{"title":"VOls6SBtYXRpbg==","start_timestamp":"1700000000"}]})");
    cut.cutAfter = 20;
    provider.answers.insert(QStringLiteral("get_live_categories"), cut);
    provider.answers.insert(QStringLiteral("get_simple_data_table"), cut);
    const XtreamApi api = provider.api();

    try {
        test::await(api.getLiveCategories());
        ADD_FAILURE() << "no error";
    } catch (const AppException &e) {
        EXPECT_EQ(e.typeName(), QStringLiteral("NetworkException"));
        EXPECT_TRUE(e.isNetwork());
    }
    EXPECT_THROW(test::await(api.getFullEpg(1)), NetworkException);
}

TEST(XtreamApi, EveryProviderCaptureDecodes)
{
    ZUVEX_REQUIRE_SHARED();
    const auto arraySize = [](const QByteArray &json) {
        return qsizetype(JsonDocument::parse(json).root().get_array().value().size());
    };
    for (const QString name : {"eternal", "hellraiser", "tnt"}) {
        SCOPED_TRACE(name.toStdString());
        RecordedProvider provider;
        QHash<QString, QByteArray> files;
        for (const QString action : {"", "get_live_categories", "get_vod_categories", "get_series_categories",
                                     "get_live_streams", "get_vod_streams", "get_series"}) {
            QFile file(test::providerCapture(name, action.isEmpty() ? QStringLiteral("auth.json") : action + ".json"));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            files.insert(action, file.readAll());
            provider.answer(action, files.value(action));
        }
        const XtreamApi api = provider.api();

        const JsonDocument account = test::await(api.getAccountInfo());
        EXPECT_EQ(jsonvalue::text(*jsonvalue::member(account.root(), "user_info"), "status"), QStringLiteral("Active"));
        EXPECT_TRUE(test::await(api.testConnection()));

        EXPECT_EQ(test::await(api.getLiveCategories()).size(), arraySize(files["get_live_categories"]));
        EXPECT_EQ(test::await(api.getMoviesCategories()).size(), arraySize(files["get_vod_categories"]));
        EXPECT_EQ(test::await(api.getSeriesCategories()).size(), arraySize(files["get_series_categories"]));
        const QList<LiveChannel> channels = test::await(api.getLiveChannels());
        EXPECT_EQ(channels.size(), arraySize(files["get_live_streams"]));
        EXPECT_GT(channels.size(), 1000);
        for (const LiveChannel &channel : channels)
            EXPECT_GT(channel.streamId, 0);
        const QList<Movie> movies = test::await(api.getMovies());
        EXPECT_EQ(movies.size(), arraySize(files["get_vod_streams"]));
        for (const Movie &movie : movies)
            EXPECT_GT(movie.streamId, 0);
        const QList<Series> series = test::await(api.getSeries());
        EXPECT_EQ(series.size(), arraySize(files["get_series"]));
        for (const Series &show : series)
            EXPECT_GT(show.seriesId, 0);
    }
}
