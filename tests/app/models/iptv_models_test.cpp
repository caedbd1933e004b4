#include "core/errors.h"
#include "models/iptv_models.h"
#include "models/json_document.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <QFile>
#include <cmath>
#include <cstring>
#include <random>

namespace {

template<typename T>
T readOne(const QByteArray &json)
{
    return T::fromJson(JsonDocument::parse(json).root());
}

QByteArray base64(const QString &text)
{
    return text.toUtf8().toBase64();
}

// The list read back without a tree, from a padded copy of the text.
template<typename T>
std::optional<QList<T>> cacheList(const QByteArray &json)
{
    static CacheJsonParser parser; // kept between texts, as the cache does
    const simdjson::padded_string text(json.constData(), size_t(json.size()));
    return T::listFromCacheJson(parser, text.data(), text.size());
}

} // namespace

TEST(IptvModels, IdsAndNumbersReadAlikeAsTextOrNumber)
{
    const struct
    {
        QByteArray streamId;
        qint64 expected;
    } ids[] = {{"123", 123}, {"\"123\"", 123}, {"12.5", 0}, {"\"\"", 0}, {"null", 0}, {"\"abc\"", 0},
               {"9007199254740993", 9007199254740993}};
    for (const auto &c : ids) {
        const auto channel = readOne<LiveChannel>("{\"stream_id\":" + c.streamId + "}");
        EXPECT_EQ(channel.streamId, c.expected) << c.streamId.constData();
    }
    EXPECT_EQ(readOne<LiveChannel>("{}").streamId, 0);

    const auto channel = readOne<LiveChannel>(
        R"({"stream_id":7,"name":"FR| TF1","stream_icon":"http:\/\/i\/1.png","category_id":12,)"
        R"("epg_channel_id":"tf1.fr","tv_archive":1,"tv_archive_duration":"7"})");
    EXPECT_EQ(channel.categoryId, QStringLiteral("12"));
    EXPECT_EQ(channel.streamIcon, QStringLiteral("http://i/1.png"));
    EXPECT_EQ(channel.epgChannelId, std::nullopt);
    EXPECT_EQ(channel.tvArchive, QStringLiteral("1"));
    EXPECT_EQ(channel.tvArchiveDuration, 7);
    EXPECT_EQ(readOne<LiveChannel>(R"({"epg_channel_id":"42"})").epgChannelId, 42);

    // Names: null or missing give "Sans nom", an empty name stays empty.
    EXPECT_EQ(readOne<LiveChannel>(R"({"name":null})").name, QStringLiteral("Sans nom"));
    EXPECT_EQ(readOne<Movie>("{}").name, QStringLiteral("Sans nom"));
    EXPECT_EQ(readOne<Series>(R"({"name":""})").name, QString(""));
    EXPECT_EQ(readOne<XtCategory>("{}").categoryName, QStringLiteral("Sans nom"));
}

TEST(IptvModels, FilmDefaultsAndRatings)
{
    const Movie bare = readOne<Movie>(R"({"stream_id":"5"})");
    EXPECT_EQ(bare.containerExtension, QStringLiteral("mp4"));
    EXPECT_EQ(bare.rating, std::nullopt);
    EXPECT_EQ(bare.categoryId, QString(""));
    EXPECT_EQ(bare.streamIcon, std::nullopt);
    EXPECT_EQ(readOne<Movie>(R"({"container_extension":""})").containerExtension, QString(""));
    EXPECT_EQ(readOne<Movie>(R"({"container_extension":null})").containerExtension, QStringLiteral("mp4"));

    const struct
    {
        QByteArray rating;
        std::optional<double> expected;
    } ratings[] = {{"\"\"", std::nullopt}, {"null", std::nullopt}, {"\"8\"", 8.0}, {"7.3", 7.3}, {"\"6.8\"", 6.8}};
    for (const auto &c : ratings)
        EXPECT_EQ(readOne<Movie>("{\"rating\":" + c.rating + "}").rating, c.expected) << c.rating.constData();

    EXPECT_EQ(readOne<Movie>(R"({"year":"2015"})").year, 2015);
    EXPECT_EQ(readOne<Movie>(R"({"year":""})").year, std::nullopt);

    // The poster's address is kept as UTF-8, read by the same text rules.
    const struct
    {
        QByteArray icon;
        std::optional<QString> expected;
    } icons[] = {{R"("http:\/\/i\/\u00e9t\u00e9 1.png")", QStringLiteral("http://i/été 1.png")},
                 {R"("http://i/القاهرة.jpg")", QStringLiteral("http://i/القاهرة.jpg")},
                 {"\"\"", QString()},
                 {"5", QStringLiteral("5")},
                 {"7.5", QStringLiteral("7.5")},
                 {"true", QStringLiteral("true")},
                 {"null", std::nullopt}};
    for (const auto &c : icons) {
        const QByteArray json = "[{\"stream_icon\":" + c.icon + "}]";
        const Movie film = Movie::listFromJson(json).value(0);
        EXPECT_EQ(film.streamIconText(), c.expected) << c.icon.constData();
        EXPECT_EQ(film.streamIcon, c.expected ? std::optional(c.expected->toUtf8()) : std::nullopt);
        EXPECT_EQ(cacheList<Movie>(json), QList<Movie>{film}) << c.icon.constData();
    }
}

TEST(IptvModels, SeriesDateAndTmdbFallBackToProviderKeys)
{
    const Series provider = readOne<Series>(R"({"series_id":3,"release_date":"2005-09-22","tmdb_id":4057})");
    EXPECT_EQ(provider.releaseDate, QStringLiteral("2005-09-22"));
    EXPECT_EQ(provider.tmdb, QStringLiteral("4057"));
    const Series both = readOne<Series>(R"({"releaseDate":"2016","release_date":"2015","tmdb":"","tmdb_id":9})");
    EXPECT_EQ(both.releaseDate, QStringLiteral("2016"));
    EXPECT_EQ(both.tmdb, QString(""));
    const Series nulls = readOne<Series>(R"({"releaseDate":null,"release_date":"2015"})");
    EXPECT_EQ(nulls.releaseDate, QStringLiteral("2015"));

    // Read back from the cache, the series keeps both.
    const Series cached = Series::listFromJson(Series::listToJson({provider})).value(0);
    EXPECT_EQ(cached, provider);
}

TEST(IptvModels, CredentialsReadOnlyTextsAndBuildTheBaseAddress)
{
    const auto credentials = XtreamCredentials::fromJson(
        QByteArrayView(R"({"playlistName":"Salon","username":"u","host":"h:8080","password":null})"));
    EXPECT_EQ(credentials, (XtreamCredentials {"Salon", "u", "h:8080", ""}));
    EXPECT_EQ(XtreamCredentials::fromJson(credentials.toJson()), credentials);
    EXPECT_EQ(credentials.toJson(), R"({"playlistName":"Salon","username":"u","host":"h:8080","password":""})");
    EXPECT_THROW(XtreamCredentials::fromJson(QByteArrayView(R"({"username":5})")), TypeException);
    EXPECT_THROW(XtreamCredentials::fromJson(QByteArrayView("[]")), TypeException);
    EXPECT_THROW(XtreamCredentials::fromJson(QByteArrayView("{")), FormatException);

    const struct
    {
        QString host;
        QString base;
    } hosts[] = {
        {" \tprovider.example:8080/ ", "http://provider.example:8080"},
        {"https://secure.example/", "https://secure.example"},
        {"http://h//", "http://h/"},
        // An upper-case scheme is still a scheme: no second one in front.
        {"HTTP://h:25461/", "HTTP://h:25461"},
        {"Https://h", "Https://h"},
        {"", "http:/"},
    };
    for (const auto &c : hosts)
        EXPECT_EQ((XtreamCredentials {"", "", c.host, ""}).baseUrl(), c.base) << c.host.toStdString();
}

TEST(IptvModels, GuideTextsDecodeOnlyRealBase64Text)
{
    const struct
    {
        QString field;
        QString text;
    } cases[] = {
        {QString::fromLatin1(base64(QStringLiteral("Journal télévisé"))), QStringLiteral("Journal télévisé")},
        {QStringLiteral("  ") + QString::fromLatin1(base64(QStringLiteral("Météo"))) + QStringLiteral("\n"),
         QStringLiteral("Météo")},
        // Plain words that look like base64 stay as they are.
        {QStringLiteral("News"), QStringLiteral("News")},
        {QStringLiteral("Film"), QStringLiteral("Film")},
        {QStringLiteral("Sport"), QStringLiteral("Sport")},
        {QStringLiteral("abcdefg"), QStringLiteral("abcdefg")},
        {QStringLiteral(" Le 20h "), QStringLiteral("Le 20h")},
        {QStringLiteral("   "), QString("")},
        {QStringLiteral("===="), QStringLiteral("====")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EpgEntry::decodeField(c.field), c.text) << c.field.toStdString();
}

TEST(IptvModels, GuideEntriesInLocalTime)
{
    const auto entry = readOne<EpgEntry>("{\"title\":\"" + base64(QStringLiteral("Le Journal"))
                                         + R"(","start_timestamp":"1700000000","stop_timestamp":1700003600})");
    EXPECT_EQ(entry.title, QStringLiteral("Le Journal"));
    EXPECT_EQ(entry.description, QString(""));
    EXPECT_EQ(entry.start, QDateTime::fromSecsSinceEpoch(1700000000));
    EXPECT_EQ(entry.start.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(entry.stop.toSecsSinceEpoch() - entry.start.toSecsSinceEpoch(), 3600);
    EXPECT_EQ(readOne<EpgEntry>("{}").start, QDateTime::fromSecsSinceEpoch(0));
    EXPECT_NO_THROW(readOne<EpgEntry>(R"({"stop_timestamp":8640000000000})"));
    EXPECT_THROW(readOne<EpgEntry>(R"({"stop_timestamp":8640000000001})"), FormatException);
}

TEST(IptvModels, EpisodesTakeTitleAndImageFromInfo)
{
    const Episode named = Episode::fromJson(
        JsonDocument::parse(R"({"id":"991","episode_num":"3","info":{"name":"Pilot","duration_secs":"2520",)"
                            R"("cover_big":"c.jpg"}})")
            .root(),
        2);
    EXPECT_EQ(named, (Episode {"991", 3, 2, "Pilot", "mp4", 2520, QStringLiteral("c.jpg")}));

    const Episode titled = Episode::fromJson(
        JsonDocument::parse(R"({"id":5,"title":"T","container_extension":"","info":{"name":"N","movie_image":"m",)"
                            R"("cover_big":"c"}})")
            .root(),
        1);
    EXPECT_EQ(titled.id, QStringLiteral("5"));
    EXPECT_EQ(titled.title, QStringLiteral("T"));
    EXPECT_EQ(titled.containerExtension, QString(""));
    EXPECT_EQ(titled.image, QStringLiteral("m"));

    EXPECT_EQ(Episode::fromJson(JsonDocument::parse("{}").root(), 1).title, QStringLiteral("Episode"));
    EXPECT_THROW(Episode::fromJson(JsonDocument::parse(R"({"info":[]})").root(), 1), TypeException);
}

TEST(IptvModels, FilmDetailReadsInfoAndMovieData)
{
    const auto detail = readOne<MovieDetail>(
        R"({"info":{"description":"D","director":"X","cast":"A, B","duration_secs":5400,)"
        R"("backdrop_path":["b1.jpg","b2.jpg"],"genre":"Drame"},"movie_data":{"tmdb_id":"603"}})");
    EXPECT_EQ(detail, (MovieDetail {QStringLiteral("D"), QStringLiteral("X"), QStringLiteral("A, B"), 5400,
                                    QStringLiteral("b1.jpg"), QStringLiteral("Drame"), QStringLiteral("603")}));
    EXPECT_EQ(readOne<MovieDetail>(R"({"info":{"plot":"P","description":"D","tmdb":12}})").plot, QStringLiteral("P"));
    EXPECT_EQ(readOne<MovieDetail>(R"({"info":{"tmdb":12}})").tmdbId, QStringLiteral("12"));
    EXPECT_EQ(readOne<MovieDetail>(R"({"info":{"backdrop_path":[]}})").backdrop, std::nullopt);
    EXPECT_EQ(readOne<MovieDetail>("{}"), MovieDetail());
    // movie_data only matters when info has no TMDB id.
    EXPECT_NO_THROW(readOne<MovieDetail>(R"({"info":{"tmdb_id":"1"},"movie_data":[]})"));

    // Panels send an empty list for a film without details.
    EXPECT_EQ(readOne<MovieDetail>(R"({"info":[],"movie_data":{"tmdb_id":"7"}})"),
              (MovieDetail {{}, {}, {}, {}, {}, {}, QStringLiteral("7")}));

    for (const QByteArray &bad : {QByteArray(R"({"info":["plot"]})"), QByteArray(R"({"info":"x"})"),
                                 QByteArray(R"({"info":{"backdrop_path":"b.jpg"}})"), QByteArray(R"({"movie_data":"x"})"),
                                 QByteArray(R"({"movie_data":[]})")})
        EXPECT_THROW(readOne<MovieDetail>(bad), TypeException) << bad.constData();
}

TEST(IptvModels, ListsNeedAnArrayOfObjects)
{
    EXPECT_THROW(Movie::listFromJson(QByteArrayView("{}")), TypeException);
    EXPECT_THROW(Movie::listFromJson(QByteArrayView("null")), TypeException);
    EXPECT_THROW(LiveChannel::listFromJson(QByteArrayView("[{},1]")), TypeException);
    EXPECT_THROW(Series::listFromJson(QByteArrayView("[{},")), FormatException);
    EXPECT_TRUE(XtCategory::listFromJson(QByteArrayView("[]")).isEmpty());

    const auto categories = XtCategory::listFromJson(
        QByteArrayView(R"([{"category_id":"2","category_name":"Films","parent_id":"1"},{"category_id":1}])"));
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories[0], (XtCategory {"2", "Films", 1}));
    EXPECT_EQ(categories[1], (XtCategory {"1", "Sans nom", 0}));
}

TEST(IptvModels, ListsSurviveTheCacheRoundTrip)
{
    const QList<Movie> movies = {
        {200001, "FR| Amélie \"4K\"", "https://i/p.jpg", "mkv", "12", 7.5, 2001},
        {-3, "", std::nullopt, "", "", std::nullopt, std::nullopt},
        {9007199254740993, "القاهرة 🎬\n\\", "http://i/القاهرة \"🎬\"\t\\\x01.jpg", "mp4", "__favoris__", 8.0, 0},
    };
    const QByteArray moviesJson = Movie::listToJson(movies);
    EXPECT_EQ(Movie::listFromJson(moviesJson), movies);
    EXPECT_EQ(cacheList<Movie>(moviesJson), movies);
    EXPECT_EQ(movies[0].toJson(),
              R"({"stream_id":200001,"name":"FR| Amélie \"4K\"","stream_icon":"https://i/p.jpg",)"
              R"("container_extension":"mkv","category_id":"12","rating":7.5,"year":2001})");
    // Bytes that are not UTF-8 cannot go into the cache's JSON text: each
    // bad sequence is written as U+FFFD and the rest of the list survives.
    Movie damaged = movies[0];
    damaged.streamIcon = QByteArray("http://i/\xff\xfe.jpg");
    EXPECT_EQ(Movie::listFromJson(Movie::listToJson({damaged, movies[1]})).value(0).streamIconText(),
              QStringLiteral("http://i/\uFFFD\uFFFD.jpg"));

    const QList<LiveChannel> channels = {{1, "TF1", "i.png", "3", 42, "1", 7},
                                         {2, "M6", std::nullopt, "", std::nullopt, std::nullopt, std::nullopt}};
    EXPECT_EQ(LiveChannel::listFromJson(LiveChannel::listToJson(channels)), channels);
    EXPECT_EQ(cacheList<LiveChannel>(LiveChannel::listToJson(channels)), channels);

    const QList<Series> series = {{5, "Dark", "c.jpg", "7", "p", "c", "d", "g", "2017-12-01", 8.7, "70523"},
                                  {6, "X", {}, "", {}, {}, {}, {}, {}, {}, {}}};
    EXPECT_EQ(Series::listFromJson(Series::listToJson(series)), series);
    EXPECT_EQ(cacheList<Series>(Series::listToJson(series)), series);

    const QList<XtCategory> categories = {{"1", "Catégorie", 0}, {"__favoris__", "Favoris", 3}};
    EXPECT_EQ(XtCategory::listFromJson(XtCategory::listToJson(categories)), categories);
    EXPECT_EQ(cacheList<XtCategory>(XtCategory::listToJson(categories)), categories);
    EXPECT_EQ(XtCategory::listToJson({}), "[]");
}

// A series' texts are made together in one block of memory: each must read
// as Qt decodes its UTF-8 (escapes, letters beyond ASCII on either side of a
// run of sixteen bytes, an opening byte order mark, numbers and booleans as
// their text form) and stay an ordinary text that a change gives its own
// memory.
TEST(IptvModels, SeriesTextsReadAsQtDecodesTheirUtf8)
{
    const struct
    {
        QByteArray json;
        std::optional<QString> expected;
    } cases[] = {
        {R"("Dark")", QStringLiteral("Dark")},
        {R"("")", QStringLiteral("")},
        {"\"0123456789abcdef\"", QStringLiteral("0123456789abcdef")},
        {"\"0123456789abcdef\xC3\xA9\"", QStringLiteral("0123456789abcdef\u00e9")},
        {"\"\xC3\xA9" "0123456789abcdef0123456789 \xE2\x82\xAC\xF0\x9F\x8E\xAC end\"",
         QStringLiteral("\u00e90123456789abcdef0123456789 \u20ac\U0001F3AC end")},
        {R"("M\u00f6rder \"Oc\u00e9an\" \ud83c\udfac \\ \/ \t")", QStringLiteral("M\u00f6rder \"Oc\u00e9an\" \U0001F3AC \\ / \t")},
        {"\"\xEF\xBB\xBF" "BOM\"", QString::fromUtf8("\xEF\xBB\xBF" "BOM")},
        {R"("\ufeffBOM")", QString::fromUtf8("\xEF\xBB\xBF" "BOM")},
        {"\"a\xEF\xBB\xBF" "b \xEF\xBF\xBF\"", QString::fromUtf8("a\xEF\xBB\xBF" "b \xEF\xBF\xBF")},
        {"70523", QStringLiteral("70523")},
        {"-1.5", QStringLiteral("-1.5")},
        {"true", QStringLiteral("true")},
        {"null", std::nullopt},
    };
    for (const auto &c : cases) {
        const QByteArray json = "[{\"series_id\":1,\"name\":" + c.json + ",\"cover\":" + c.json + ",\"plot\":\"p\",\"cast\":"
            + c.json + ",\"releaseDate\":" + c.json + ",\"tmdb\":" + c.json + "}]";
        const QList<Series> tree = Series::listFromJson(json);
        ASSERT_EQ(tree.size(), 1) << c.json.constData();
        const Series &s = tree[0];
        EXPECT_EQ(s.name, c.expected.value_or(QStringLiteral("Sans nom"))) << c.json.constData();
        for (const std::optional<QString> *text : {&s.cover, &s.cast, &s.releaseDate, &s.tmdb})
            EXPECT_EQ(*text, c.expected) << c.json.constData();
        EXPECT_EQ(s.plot, QStringLiteral("p"));
        EXPECT_EQ(cacheList<Series>(json), tree) << c.json.constData();
    }

    std::optional<QList<Series>> read = cacheList<Series>(Series::listToJson(
        {{5, "Dark", "c.jpg", "7", "A plot long enough to pass sixteen bytes", "cast", "d", "g", "2017", 8.7, "70523"}}));
    ASSERT_TRUE(read && read->size() == 1);
    Series kept = read->at(0);
    read.reset();
    Series changed = kept;
    changed.name.append(QStringLiteral(" (2017)"));
    changed.plot->replace(QStringLiteral("plot"), QStringLiteral("story"));
    changed.cover.reset();
    EXPECT_EQ(changed.name, QStringLiteral("Dark (2017)"));
    EXPECT_EQ(changed.plot, QStringLiteral("A story long enough to pass sixteen bytes"));
    EXPECT_EQ(kept.name, QStringLiteral("Dark"));
    EXPECT_EQ(kept.plot, QStringLiteral("A plot long enough to pass sixteen bytes"));
    EXPECT_EQ(kept.cover, QStringLiteral("c.jpg"));
    // Each text ends where it says, as a QString's own memory does.
    EXPECT_EQ(kept.name.utf16()[kept.name.size()], 0);
    EXPECT_EQ(std::u16string_view(reinterpret_cast<const char16_t *>(kept.cast->utf16())), u"cast");
    // The last text of the block keeps it alive, and may grow in place.
    QString last = *kept.tmdb;
    kept = Series();
    changed = Series();
    last.append(QStringLiteral(" and more text after it"));
    EXPECT_EQ(last, QStringLiteral("70523 and more text after it"));
}

// Long lists are read and written in pieces on several threads: the order,
// the bytes written and the error of one bad element far into the list are
// those of the one-piece reader and writer.
TEST(IptvModels, LongListsReadAndWriteAsShortOnes)
{
    QList<Movie> movies;
    QByteArray items;
    for (int i = 0; i < 50001; ++i) {
        movies.append({i, QStringLiteral("Film %1").arg(i), "http://i/" + QByteArray::number(i) + ".jpg", "mkv",
                       QString::number(i % 7), i % 10 / 2.0, 1950 + i % 70});
        items += (i ? "," : "") + movies.last().toJson();
    }
    const QByteArray json = Movie::listToJson(movies);
    EXPECT_EQ(json, "[" + items + "]");
    EXPECT_EQ(Movie::listFromJson(json), movies);

    QByteArray bad = json;
    bad.insert(bad.size() - 1, ",7");
    EXPECT_THROW(Movie::listFromJson(bad), TypeException);
}

TEST(IptvModels, ProviderCapturesRoundTripThroughTheCacheForm)
{
    ZUVEX_REQUIRE_SHARED();
    const auto read = [](const QString &provider, const QString &file) {
        QFile f(test::providerCapture(provider, file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        return f.readAll();
    };
    const QList<Movie> movies = Movie::listFromJson(read("tnt", "get_vod_streams.json"));
    ASSERT_FALSE(movies.isEmpty());
    EXPECT_EQ(Movie::listFromJson(Movie::listToJson(movies)), movies);
    EXPECT_EQ(cacheList<Movie>(Movie::listToJson(movies)), movies);
    const QList<LiveChannel> channels = LiveChannel::listFromJson(read("hellraiser", "get_live_streams.json"));
    ASSERT_FALSE(channels.isEmpty());
    EXPECT_EQ(LiveChannel::listFromJson(LiveChannel::listToJson(channels)), channels);
    EXPECT_EQ(cacheList<LiveChannel>(LiveChannel::listToJson(channels)), channels);
    const QList<Series> series = Series::listFromJson(read("hellraiser", "get_series.json"));
    ASSERT_FALSE(series.isEmpty());
    EXPECT_EQ(Series::listFromJson(Series::listToJson(series)), series);
    EXPECT_EQ(cacheList<Series>(Series::listToJson(series)), series);
    // A provider's own answer has members the records do not keep: the tree
    // reader takes it.
    EXPECT_EQ(cacheList<Series>(read("hellraiser", "get_series.json")), std::nullopt);
    EXPECT_EQ(series[0].name, QStringLiteral("Criminal Minds"));
    EXPECT_EQ(series[0].releaseDate, QStringLiteral("2005-09-22"));
    EXPECT_EQ(series[0].rating, 7.0);
}

TEST(IptvModels, CacheListReaderGivesTheTreeReadersListOrNothing)
{
    // Texts the cache reader takes: the tree reader's list, value for value.
    const char *const same[] = {
        R"([])",
        R"([{}, {"name":null}])",
        R"([{"stream_id":"12","name":"A","rating":"7.5","year":" 2001 ","category_id":5,"container_extension":""}])",
        // Any order; with a repeated member the last one counts, null included.
        R"([{"year":1999,"name":"x","stream_id":3,"name":null,"category_id":"1","category_id":"2"}])",
        R"([{"name":true,"stream_icon":false,"stream_id":1.5,"rating":1e300,"year":-0}])",
        R"([{"stream_id":18446744073709551615,"rating":18446744073709551615,"year":-9223372036854775808}])",
        R"([{"stream_id":"-9223372036854775809","rating":"abc","year":"5.0"}])",
        " [ { \"name\" : \"a b\" , \"rating\" : 2 } ,\n\t{ } ] ",
        R"([{"name":"\"},{\"\\\/\b\f\n\r\t\u00e9\ud83c\udfac","stream_icon":"},{"}])",
        R"([{"name":"Mörder Océan 🎬","category_id":"},{"},{"category_id":"},{"}])",
    };
    for (const char *text : same) {
        const QByteArray json(text);
        std::optional<QList<Movie>> tree;
        try {
            tree = Movie::listFromJson(json);
        } catch (const std::exception &e) {
            ADD_FAILURE() << text << ": " << e.what();
            continue;
        }
        EXPECT_EQ(cacheList<Movie>(json), tree) << text;
    }

    // Anything else is left to the tree reader, whether it reads it or not.
    const char *const others[] = {
        R"([{"num":1}])",                 // a member the record does not keep
        R"([{"name":["a"]}])",            // a nested value
        R"([{"name":{"a":1}}])",
        R"([{"n\u0061me":"a"}])",         // a name written with an escape
        R"({"stream_id":1})",             // not a list
        R"(null)",
        R"([1])",
        R"([{"name":"a"}] x)",            // something after the list
        R"([]])",
        R"([{"name":"a"})",               // cut short
        R"([{"name":"a",}])",
        R"([{"name":"a"} {"name":"b"}])",
        R"([{"name":"\x"}])",             // a bad escape
        R"([{"name":"a\u12"}])",
        R"([{"name":nul}])",
        R"([{"stream_id":01}])",
        R"([{"stream_id":-9223372036854775809}])",
        "[{\"name\":\"a\x01" "b\"}]", // a control character inside a text
        "[{\"name\":\"\xC3\x28\"}]",   // not UTF-8
        "",
    };
    for (const char *text : others)
        EXPECT_EQ(cacheList<Movie>(QByteArray(text)), std::nullopt) << text;
    EXPECT_EQ(Movie::listFromJson(QByteArray(R"([{"n\u0061me":"a","num":1}])")),
              (QList<Movie>{{0, "a", std::nullopt, "mp4", "", std::nullopt, std::nullopt}}));
}

TEST(IptvModels, CacheAndTreeReadersAgreeOnEveryWrittenReal)
{
    // Reals of every magnitude the writer may write, in its fixed form (up
    // to 1e21, digits past the 17th written as zeros) and in its exponent
    // form, as film and series ratings.
    std::vector<double> reals = {0.0, -0.0, 5.0, 7.3, 1e-7, 1.5e-7, 0.000001, 123456789.0, 1e16, 9.999999999999998e16,
                                 1e17, 1.5e17, 1e18, 1.2345678901234567e18, 9.223372036854776e18, 1e19,
                                 1.8446744073709552e19, 9.87654321e20, 1e21, 1e22, 1.7976931348623157e308, 5e-324};
    for (int exponent = -8; exponent <= 23; ++exponent) {
        for (const double mantissa : {1.0, 1.1, 2.5, 3.141592653589793, 9.999999999999998}) {
            reals.push_back(mantissa * std::pow(10.0, exponent));
            reals.push_back(-mantissa * std::pow(10.0, exponent));
        }
    }
    std::mt19937_64 random(20240613);
    for (int i = 0; i < 2000; ++i) {
        // Any finite double, by its bits.
        double value = 0;
        do {
            const quint64 bits = random();
            std::memcpy(&value, &bits, sizeof value);
        } while (!std::isfinite(value));
        reals.push_back(value);
    }

    QList<Movie> movies;
    QList<Series> series;
    for (const double rating : reals) {
        movies.append({qint64(movies.size()), QStringLiteral("f"), {}, "mp4", "1", rating, {}});
        series.append({qint64(series.size()), QStringLiteral("s"), {}, "1", {}, {}, {}, {}, {}, rating, {}});
    }
    const QByteArray moviesJson = Movie::listToJson(movies);
    const QList<Movie> moviesFromTree = Movie::listFromJson(moviesJson);
    const std::optional<QList<Movie>> moviesCached = cacheList<Movie>(moviesJson);
    ASSERT_TRUE(moviesCached);
    const QByteArray seriesJson = Series::listToJson(series);
    const QList<Series> seriesFromTree = Series::listFromJson(seriesJson);
    const std::optional<QList<Series>> seriesCached = cacheList<Series>(seriesJson);
    ASSERT_TRUE(seriesCached);
    for (qsizetype i = 0; i < movies.size(); ++i) {
        const double rating = *movies[i].rating;
        const std::string written = movies[i].toJson().toStdString();
        EXPECT_EQ(moviesFromTree[i].rating, rating) << written;
        EXPECT_EQ((*moviesCached)[i].rating, rating) << written;
        EXPECT_EQ(seriesFromTree[i].rating, rating) << written;
        EXPECT_EQ((*seriesCached)[i].rating, rating) << written;
    }
}
