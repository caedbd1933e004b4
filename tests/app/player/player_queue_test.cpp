/*
 * Checks how PlayerQueue flattens live channels, films and the seasons of a series into one
 * ordered list of PlayerItem, whose getters give titles, images, stream addresses, favourites and
 * progress. The helpers build catalogue records with fixed values, a static builder turns them
 * into a queue, and the getters are compared with literals, so changing a helper's default breaks
 * expectations far below it. One test reads such entries through a QML engine by property name.
 * The last test stands apart: it follows a shared count of open player views through nested
 * construction and destruction.
 */
#include "player/player_queue.h"

#include "frame/lecteurs_ouverts.h"
#include "services/xtream_api.h"

#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The address has no scheme and ends in a slash, yet the expected stream addresses begin with http
// and have a single slash before the path, so the client has to settle both.
XtreamApi api(const QString &user = QStringLiteral("user"), const QString &password = QStringLiteral("pass"))
{
    return XtreamApi({QStringLiteral("Liste"), user, QStringLiteral("provider.example:8080/"), password});
}

// Takes the season before the number, while Episode is filled number first: episode("1001", 10, 3)
// is season 10, episode 3, and its title starts with S10E3. Both are qint64, so swapped arguments
// still compile.
Episode episode(QString id, qint64 season, qint64 number, std::optional<QString> image = std::nullopt)
{
    return Episode {std::move(id), number, season, QStringLiteral("Pilote"), QStringLiteral("mkv"), {}, std::move(image)};
}

// The id 77 comes back as both the favourite id and the parent id of the episodes. Passing
// std::nullopt gives a series without a cover, for the end of the image fallback.
Series series(std::optional<QString> cover = QStringLiteral("cover.jpg"))
{
    Series s;
    s.seriesId = 77;
    s.name = QStringLiteral("Dark");
    s.cover = std::move(cover);
    return s;
}

} // namespace

TEST(PlayerQueue, LiveEntriesTryTheTsStreamThenTheM3u8One)
{
    LiveChannel channel;
    channel.streamId = 1234;
    channel.name = QStringLiteral("|FR| TF1 HD");
    channel.streamIcon = QStringLiteral("http://img/tf1.png");
    // No icon is set here, so the image of this entry must come back as an unset optional.
    LiveChannel second;
    second.streamId = 5;
    second.name = QStringLiteral("Arte");

    const QList<PlayerItem> queue = PlayerQueue::live(api(), {channel, second});

    ASSERT_EQ(queue.size(), 2);
    const PlayerItem &item = queue[0];
    EXPECT_EQ(item.title(), "|FR| TF1 HD");
    // The display title loses the leading |FR| tag, while title() keeps the name as the provider
    // sent it.
    EXPECT_EQ(item.displayTitle(), "TF1 HD");
    EXPECT_EQ(item.image(), "http://img/tf1.png");
    // The order matters: whoever walks the list opens .ts first and turns to .m3u8 when that does
    // not start.
    EXPECT_EQ(item.urls(), QStringList({"http://provider.example:8080/live/user/pass/1234.ts",
                                        "http://provider.example:8080/live/user/pass/1234.m3u8"}));
    EXPECT_EQ(item.favoriteId(), 1234);
    EXPECT_EQ(item.favoriteKind(), FavoriteKind::live);
    EXPECT_EQ(item.liveChannel(), channel);
    EXPECT_TRUE(item.isLive());
    EXPECT_FALSE(item.seriesName() || item.seriesCover() || item.progressType() || item.progressId()
                 || item.parentId() || item.progressTitle() || item.progressIcon());
    EXPECT_EQ(item.group(), "");
    EXPECT_EQ(queue[1].title(), "Arte");
    EXPECT_FALSE(queue[1].image());
}

TEST(PlayerQueue, FilmsHaveOneAddressWithTheirExtensionOrMp4)
{
    const struct
    {
        QString extension;
        std::optional<QString> icon;
        QString url;
        // A plain string, so a missing image and an empty one both read as empty here; image()
        // keeps the two apart.
        QString progressIcon;
    } cases[] = {
        {"", QStringLiteral("f.jpg"), "http://provider.example:8080/movie/user/pass/42.mp4", "f.jpg"},
        {"mkv", std::nullopt, "http://provider.example:8080/movie/user/pass/42.mkv", ""},
        {"avi", QStringLiteral(""), "http://provider.example:8080/movie/user/pass/42.avi", ""},
    };
    for (const auto &c : cases) {
        Movie movie;
        movie.streamId = 42;
        movie.name = QStringLiteral("Le Film");
        // Assigned only when the case has an icon, so that "no icon" reaches the queue as unset
        // and not as an empty string. The second and third cases differ in just this.
        if (c.icon)
            movie.streamIcon = c.icon->toUtf8();
        movie.containerExtension = c.extension;

        const QList<PlayerItem> queue = PlayerQueue::movies(api(), {movie});

        ASSERT_EQ(queue.size(), 1);
        const PlayerItem &item = queue[0];
        EXPECT_EQ(item.urls(), QStringList {c.url}) << c.extension.toStdString();
        EXPECT_EQ(item.title(), "Le Film");
        EXPECT_EQ(item.displayTitle(), "Le Film");
        EXPECT_EQ(item.image(), c.icon);
        EXPECT_EQ(item.favoriteId(), 42);
        EXPECT_EQ(item.favoriteKind(), FavoriteKind::movie);
        EXPECT_FALSE(item.isLive());
        EXPECT_EQ(item.progressType(), "movie");
        EXPECT_EQ(item.progressId(), 42);
        EXPECT_FALSE(item.parentId());
        EXPECT_EQ(item.progressTitle(), "Le Film");
        EXPECT_EQ(item.progressIcon(), c.progressIcon);
        EXPECT_EQ(item.group(), "");
    }
}

TEST(PlayerQueue, EpisodesFollowSeasonsAndEpisodesInListOrder)
{
    // The empty season in the middle adds no entry and does not stop the walk: 2 + 0 + 1 episodes
    // make a queue of three.
    const QList<Season> seasons = {
        {QStringLiteral("Saison 1"), {episode("101", 1, 1, QStringLiteral("e1.jpg")), episode("102", 1, 2)}},
        {QStringLiteral("Vide"), {}},
        {QStringLiteral("Saison 10"), {episode("1001", 10, 3)}},
    };

    const QList<PlayerItem> queue = PlayerQueue::episodes(api(), series(), seasons);

    ASSERT_EQ(queue.size(), 3);
    const PlayerItem &first = queue[0];
    EXPECT_EQ(first.title(), QStringLiteral("S1E1 \u00B7 Pilote"));
    EXPECT_EQ(first.displayTitle(), QStringLiteral("Dark \u2014 Pilote"));
    EXPECT_EQ(first.image(), "e1.jpg");
    EXPECT_EQ(first.urls(), QStringList {"http://provider.example:8080/series/user/pass/101.mkv"});
    // Favourites work on the whole series (77), while progress is stored for the episode (101)
    // with the series as its parent.
    EXPECT_EQ(first.favoriteId(), 77);
    EXPECT_EQ(first.favoriteKind(), FavoriteKind::series);
    EXPECT_EQ(first.seriesName(), "Dark");
    EXPECT_EQ(first.seriesCover(), "cover.jpg");
    EXPECT_FALSE(first.isLive());
    EXPECT_EQ(first.progressType(), "episode");
    EXPECT_EQ(first.progressId(), 101);
    EXPECT_EQ(first.parentId(), 77);
    EXPECT_EQ(first.progressTitle(), QStringLiteral("Dark \u2014 S1E1"));
    EXPECT_EQ(first.progressIcon(), "e1.jpg");
    EXPECT_EQ(first.group(), "S1");

    EXPECT_EQ(queue[1].title(), QStringLiteral("S1E2 \u00B7 Pilote"));
    EXPECT_EQ(queue[2].title(), QStringLiteral("S10E3 \u00B7 Pilote"));
    EXPECT_EQ(queue[2].progressTitle(), QStringLiteral("Dark \u2014 S10E3"));
    // The group is S plus the season number 10, not the label "Saison 10" that the season carries
    // in the list.
    EXPECT_EQ(queue[2].group(), "S10");
    EXPECT_EQ(queue[2].progressId(), 1001);
}

TEST(PlayerQueue, EpisodeProgressIdIsTheDecimalValueOfItsIdOrZero)
{
    // The whole id must be a decimal number that fits a qint64. "12a" does not count as 12, "0x1F"
    // is not read as hexadecimal, and twenty nines overflow; all of these give 0, and the entry is
    // still queued as an episode.
    const std::pair<QString, qint64> cases[] = {
        {"42", 42}, {"007", 7}, {"abc", 0}, {"", 0}, {"12a", 0}, {"0x1F", 0}, {"99999999999999999999", 0},
    };
    for (const auto &[id, expected] : cases) {
        const QList<PlayerItem> queue = PlayerQueue::episodes(api(), series(), {{{}, {episode(id, 1, 1)}}});
        ASSERT_EQ(queue.size(), 1);
        EXPECT_EQ(queue[0].progressId(), expected) << id.toStdString();
        EXPECT_EQ(queue[0].progressType(), "episode");
    }
}

TEST(PlayerQueue, EpisodeImageFallsBackToTheSeriesCover)
{
    const struct
    {
        std::optional<QString> episodeImage;
        std::optional<QString> cover;
        std::optional<QString> image;
        QString progressIcon;
    } cases[] = {
        {QStringLiteral("e.jpg"), QStringLiteral("c.jpg"), QStringLiteral("e.jpg"), "e.jpg"},
        {std::nullopt, QStringLiteral("c.jpg"), QStringLiteral("c.jpg"), "c.jpg"},
        {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    // The episode's own image wins, then the cover, then nothing. In the first case the image is
    // e.jpg while the favourite icon is still c.jpg.
    for (const auto &c : cases) {
        const QList<PlayerItem> queue =
            PlayerQueue::episodes(api(), series(c.cover), {{{}, {episode("1", 1, 1, c.episodeImage)}}});
        ASSERT_EQ(queue.size(), 1);
        EXPECT_EQ(queue[0].image(), c.image);
        EXPECT_EQ(queue[0].progressIcon(), c.progressIcon);
        EXPECT_EQ(queue[0].seriesCover(), c.cover);
        // Starred from the player, the series keeps its cover.
        EXPECT_EQ(queue[0].favoriteIcon(), c.cover.value_or(c.image.value_or(QString())));
    }
}

TEST(PlayerQueue, EpisodeIndexCountsTheEpisodesOfEarlierSeasons)
{
    // Ten copies of one episode are enough, because the index depends on how many episodes a
    // season holds and not on which ones.
    QList<Episode> ten(10, episode("1", 1, 1));
    QList<Episode> eight(8, episode("2", 2, 1));
    const QList<Season> seasons = {{QStringLiteral("S1"), ten}, {QStringLiteral("S2"), eight}};

    // Season 1, episode 3 gives 10 + 3 = 13. A season past the end counts all 18 episodes, and a
    // negative one counts none. The result is not clamped: 18 is one past the last entry of this
    // queue, so a caller has to check it before indexing.
    const struct
    {
        qsizetype season;
        qsizetype episode;
        qsizetype index;
    } cases[] = {{0, 0, 0}, {0, 4, 4}, {1, 3, 13}, {2, 0, 18}, {5, 0, 18}, {-1, 2, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(PlayerQueue::episodeIndex(seasons, c.season, c.episode), c.index)
            << c.season << "/" << c.episode;
    EXPECT_EQ(PlayerQueue::episodeIndex({}, 3, 1), 1);
}

TEST(PlayerQueue, CredentialsStayInsideTheirPathSegments)
{
    // Left raw, the "/" would add a path segment, the "#" would start a fragment and the "?" a
    // query, and the address would name another resource.
    const XtreamApi client = api(QStringLiteral("jean dupont"), QStringLiteral("a/b#c?d"));
    LiveChannel channel;
    channel.streamId = 9;
    Movie movie;
    movie.streamId = 9;
    movie.containerExtension = QStringLiteral("mp4");

    // Live gives two addresses, film and episode one each, in the order of the two expectation
    // lists below, which are matched by position.
    QStringList urls = PlayerQueue::live(client, {channel})[0].urls();
    urls += PlayerQueue::movies(client, {movie})[0].urls();
    urls += PlayerQueue::episodes(client, series(), {{{}, {episode("9", 1, 1)}}})[0].urls();

    const QStringList kinds = {"live", "live", "movie", "series"};
    const QStringList files = {"9.ts", "9.m3u8", "9.mp4", "9.mkv"};
    ASSERT_EQ(urls.size(), 4);
    for (qsizetype i = 0; i < urls.size(); ++i) {
        // Strict mode matters: the default tolerant parsing would quietly repair a raw space and
        // hide missing encoding.
        const QUrl url(urls[i], QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << i;
        EXPECT_FALSE(url.hasQuery()) << i;
        EXPECT_FALSE(url.hasFragment()) << i;
        EXPECT_EQ(url.host(), "provider.example");
        // The path is split while still encoded, since decoding %2F first could turn the password
        // into two segments. The leading empty piece comes from the slash that opens the path.
        EXPECT_EQ(url.path(QUrl::FullyEncoded).split(u'/'),
                  QStringList({"", kinds[i], "jean%20dupont", "a%2Fb%23c%3Fd", files[i]}))
            << i;
    }
}

TEST(PlayerQueue, EntriesReadFromQml)
{
    LiveChannel channel;
    channel.streamId = 3;
    channel.name = QStringLiteral("[UK] BBC One");
    channel.streamIcon = QStringLiteral("bbc.png");
    const PlayerItem live = PlayerQueue::live(api(), {channel})[0];
    const PlayerItem ep = PlayerQueue::episodes(api(), series(), {{{}, {episode("5", 2, 4)}}})[0];

    // toScriptValue exposes the entry as script sees it, so a renamed or missing property shows up
    // here even though the C++ getters still compile.
    QQmlEngine engine;
    const QJSValue liveValue = engine.toScriptValue(live);
    EXPECT_EQ(liveValue.property("displayTitle").toString(), "BBC One");
    EXPECT_EQ(liveValue.property("image").toString(), "bbc.png");
    EXPECT_TRUE(liveValue.property("isLive").toBool());
    EXPECT_EQ(liveValue.property("favoriteId").toInt(), 3);
    EXPECT_EQ(liveValue.property("favoriteKind").toInt(), int(FavoriteKind::live));
    // An unset optional has to reach QML as an empty string; an undefined property would read as
    // "undefined".
    EXPECT_EQ(liveValue.property("seriesName").toString(), "");

    const QJSValue epValue = engine.toScriptValue(ep);
    EXPECT_EQ(epValue.property("title").toString(), QStringLiteral("S2E4 \u00B7 Pilote"));
    EXPECT_EQ(epValue.property("seriesName").toString(), "Dark");
    EXPECT_EQ(epValue.property("group").toString(), "S2");
    EXPECT_FALSE(epValue.property("isLive").toBool());
    EXPECT_EQ(epValue.property("favoriteKind").toInt(), int(FavoriteKind::series));
    EXPECT_EQ(epValue.property("favoriteIcon").toString(), "cover.jpg");
    EXPECT_EQ(liveValue.property("favoriteIcon").toString(), "bbc.png");
}

TEST(EcranLecteur, CountsTheViewFromBeforeItsSetUpUntilAfterItsTearDown)
{
    // The count is static and shared with whatever ran before, so it is cleared before absolute
    // values are compared.
    LecteursOuverts::resetForTests();
    // Base constructors run before the derived constructor's body and base destructors after the
    // derived destructor's body. Counting in the EcranLecteur base therefore covers the view's
    // whole set-up and tear-down.
    struct CountedView : QObject, EcranLecteur
    {
        int duringSetUp = -1;
        int *duringTearDown;
        explicit CountedView(int *tearDown) : duringTearDown(tearDown) { duringSetUp = LecteursOuverts::nombre(); }
        ~CountedView() override { *duringTearDown = LecteursOuverts::nombre(); }
    };

    // Lives outside the views because it is read after they are gone; -1 would mean that no
    // destructor wrote it.
    int duringTearDown = -1;
    {
        CountedView first(&duringTearDown);
        EXPECT_EQ(first.duringSetUp, 1);
        {
            CountedView second(&duringTearDown);
            EXPECT_EQ(LecteursOuverts::nombre(), 2);
        }
        // The second view still counted itself while being torn down, hence 2; the base destructor
        // then brought the count to 1.
        EXPECT_EQ(duringTearDown, 2);
        EXPECT_EQ(LecteursOuverts::nombre(), 1);
    }
    EXPECT_EQ(duringTearDown, 1);
    EXPECT_EQ(LecteursOuverts::nombre(), 0);
}
