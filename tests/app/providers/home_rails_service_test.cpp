/*
 * Checks how the home rails are put together and how folder previews are picked. The fixture
 * resets preferences, services and the progress database, then points the shared ContentProvider
 * at a local HTTP server that answers by the request's action parameter. A rails test sets the
 * server answers, the favourites and the saved positions first, then awaits
 * HomeRailsService::charger and compares ids, log lines and request counts. The last two tests use
 * no fixture: they call apercusParDossier on plain lists and watch its cache.
 */
#include "providers/home_rails_service.h"

#include "core/preferences.h"
#include "providers/content_provider.h"
#include "services/accounts_service.h"
#include "services/app_database.h"
#include "services/catalog_cache.h"
#include "services/favorites_service.h"
#include "services/hidden_categories_service.h"
#include "services/playback_progress_service.h"
#include "services/sync_identity.h"
#include "utils/apercus_dossiers.h"

#include "http_test_server.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr qint64 kRailsAccount = 7;

// Built with the model's own listToJson, so the answer has the shape the provider parses. The
// order of ids becomes the catalogue order.
QByteArray channelsAnswer(std::initializer_list<qint64> ids)
{
    QList<LiveChannel> out;
    for (qint64 id : ids)
        out.append(LiveChannel{id, QStringLiteral("Chaîne %1").arg(id), QStringLiteral("http://i/%1.png").arg(id),
                               QStringLiteral("1"), std::nullopt, std::nullopt, std::nullopt});
    return LiveChannel::listToJson(out);
}

QByteArray filmsAnswer(std::initializer_list<qint64> ids)
{
    QList<Movie> out;
    for (qint64 id : ids) {
        Movie m;
        m.streamId = id;
        m.name = QStringLiteral("Film %1").arg(id);
        m.containerExtension = QStringLiteral("mkv");
        m.categoryId = QStringLiteral("2");
        out.append(m);
    }
    return Movie::listToJson(out);
}

QByteArray series(std::initializer_list<qint64> ids)
{
    QList<Series> out;
    for (qint64 id : ids) {
        Series s;
        s.seriesId = id;
        s.name = QStringLiteral("Série %1").arg(id);
        s.categoryId = QStringLiteral("3");
        out.append(s);
    }
    return Series::listToJson(out);
}

// The id accessor is passed in because the item types differ: LiveChannel has a streamId field,
// PlaybackProgress a streamId() method.
template<typename T, typename IdOf>
QList<qint64> idsOf(const QList<T> &items, IdOf idOf)
{
    QList<qint64> out;
    for (const T &item : items)
        out.append(idOf(item));
    return out;
}

// An in-memory position at 600 of 6000; nothing is written to the database. For an episode,
// parentId carries the series id.
PlaybackProgress position(const QString &type, qint64 streamId, qint64 parentId)
{
    return PlaybackProgress(type, streamId, parentId, 600, 6000, {}, {}, QDateTime::currentDateTime());
}

class HomeRailsServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::reloadForTests(m_dir.filePath(QStringLiteral("preferences.json")));
        AccountsService::resetForTests();
        SyncIdentity::resetForTests();
        FavoritesService::resetForTests();
        HiddenCategoriesService::resetForTests();
        PlaybackProgressService::resetForTests();
        AppDatabase::resetForTests();
        CatalogCache::resetForTests();
        // The services were reset above, so the file can go before ensureInitialized opens a new
        // one. The empty suffix is the database itself; SQLite keeps recent writes in "-wal" and
        // its index in "-shm", so rows could survive if those stayed behind.
        const QString progression = test::await(AppDatabase::chemin(QStringLiteral("zuvex_progression.db")));
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(progression + QLatin1String(suffix));
        AppDatabase::ensureInitialized();
        // Nothing here may reach the maker's service.
        qputenv("ZUVEX_SERVICE_URL", m_service.baseUrl().toUtf8());
        // Reset first, then fetch the instance, so m_provider points at the provider that this
        // test configures.
        ContentProvider::resetForTests();
        m_provider = ContentProvider::instance();
        // The handler looks in m_answers on each request, so a test can change an answer between
        // two loads. An action without an answer gets a 404.
        m_catalogue.route(QStringLiteral("/player_api.php"), [this](const test::HttpRequest &request) {
            return m_answers.value(request.query.queryItemValue(QStringLiteral("action")),
                                   test::HttpResponse::text("no such action", 404));
        });
        m_provider->setCredentials({QStringLiteral("Salon"), QStringLiteral("u"), m_catalogue.baseUrl(),
                                    QStringLiteral("p")});
    }
    // Runs before the fixture's members are destroyed, so the provider is reset while m_catalogue
    // still exists.
    void TearDown() override { ContentProvider::resetForTests(); }

    void answer(const QString &action, const test::HttpResponse &response) { m_answers.insert(action, response); }
    void answer(const QString &action, const QByteArray &body) { answer(action, test::HttpResponse::json(body)); }
    // Counts the requests the catalogue server received for one action, which shows whether a list
    // was fetched at all and how often.
    int count(const QString &action) const
    {
        int n = 0;
        for (const test::HttpRequest &r : m_catalogue.requests())
            n += r.query.queryItemValue(QStringLiteral("action")) == action ? 1 : 0;
        return n;
    }
    // Writes the stored id list directly, so a test can also store ids that no catalogue has or
    // that are not numbers.
    void favourites(const QString &key, const QStringList &ids) { Preferences::instance().setStringList(key, ids); }

    QTemporaryDir m_dir;
    test::HttpTestServer m_service;
    test::HttpTestServer m_catalogue;
    QHash<QString, test::HttpResponse> m_answers;
    ContentProvider *m_provider = nullptr;
};

} // namespace

TEST_F(HomeRailsServiceTest, RailsFollowTheFavouriteOrderAndLoadOnlyKindsWithFavourites)
{
    answer("get_live_streams", channelsAnswer({1, 2, 3}));
    answer("get_vod_streams", filmsAnswer({100, 101, 102}));
    // The order differs from the catalogue's 1, 2, 3 on purpose: the rail must come out as 3, 1,
    // with 99 dropped because no channel has that id.
    favourites("fav_live", {"3", "99", "1"});
    favourites("fav_movies", {"101", "100"});
    m_provider->setActiveAccount(kRailsAccount);
    // Of these three positions one survives: 100 is at 600 of 6000, 101 at just 10 of 6000, and
    // 102 belongs to account 8 instead of 7.
    test::await(PlaybackProgressService::enregistrer(kRailsAccount, "movie", 100, 0, 600, 6000, "Film 100", ""));
    test::await(PlaybackProgressService::enregistrer(kRailsAccount, "movie", 101, 0, 10, 6000, "Too short", ""));
    test::await(PlaybackProgressService::enregistrer(kRailsAccount + 1, "movie", 102, 0, 600, 6000, "Elsewhere", ""));

    const HomeRailsData data = test::await(HomeRailsService::charger(m_provider));

    EXPECT_EQ(idsOf(data.chaines, [](const LiveChannel &c) { return c.streamId; }), QList<qint64>({3, 1}));
    EXPECT_EQ(idsOf(data.films, [](const Movie &m) { return m.streamId; }), QList<qint64>({101, 100}));
    EXPECT_TRUE(data.series.isEmpty());
    EXPECT_EQ(idsOf(data.reprises, [](const PlaybackProgress &p) { return p.streamId(); }), QList<qint64>({100}));
    EXPECT_FALSE(data.estVide());
    // Channel 99 is not in the list: the rails miss a favourite.
    EXPECT_FALSE(data.complete);
    EXPECT_EQ(count("get_live_streams"), 1);
    EXPECT_EQ(count("get_vod_streams"), 1);
    // No series is a favourite, so the series list is not even requested.
    EXPECT_EQ(count("get_series"), 0);

    // The favourites' current names are recorded on the side.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return Preferences::instance().getString("fav_meta").value_or(QString()).contains("Chaîne 3"); }, 5000));
}

// Resume positions belong to the catalogue holder's account, else the active
// server account; without either there are none.
TEST_F(HomeRailsServiceTest, WithoutFavouritesNothingIsLoaded)
{
    // Stored under account 7 while no account is active yet, so the first load below must not find
    // it.
    test::await(PlaybackProgressService::enregistrer(kRailsAccount, "episode", 500, 4, 600, 6000, "Ep", ""));

    HomeRailsData data = test::await(HomeRailsService::charger(m_provider));
    EXPECT_TRUE(data.estVide());

    AccountsService::setActiveAccountIdForTests(kRailsAccount);
    data = test::await(HomeRailsService::charger(m_provider));
    ASSERT_EQ(data.reprises.size(), 1);
    EXPECT_FALSE(data.estVide());
    // With no favourites stored none can be missing, so the rails count as complete.
    EXPECT_TRUE(data.complete);

    // Now the other source alone: no active server account, but the provider's own account is 7.
    AccountsService::setActiveAccountIdForTests(std::nullopt);
    m_provider->setActiveAccount(kRailsAccount);
    EXPECT_EQ(test::await(HomeRailsService::charger(m_provider)).reprises.size(), 1);
    // Covers all three loads: resume positions come from the local database and need no catalogue
    // request.
    EXPECT_TRUE(m_catalogue.requests().isEmpty());
}

TEST_F(HomeRailsServiceTest, OneFailingLoadEmptiesEveryRail)
{
    // Channels and films load and a position is stored, so an empty result can only come from the
    // series failure clearing the other rails too.
    answer("get_live_streams", channelsAnswer({1}));
    answer("get_vod_streams", filmsAnswer({100}));
    answer("get_series", test::HttpResponse::text("boom", 500));
    favourites("fav_live", {"1"});
    favourites("fav_movies", {"100"});
    favourites("fav_series", {"4"});
    m_provider->setActiveAccount(kRailsAccount);
    test::await(PlaybackProgressService::enregistrer(kRailsAccount, "movie", 100, 0, 600, 6000, "Film 100", ""));
    test::LogCapture log;

    const HomeRailsData data = test::await(HomeRailsService::charger(m_provider));
    EXPECT_TRUE(data.estVide());
    EXPECT_FALSE(data.complete);
    // The log line names the kind of exception, not the server's text "boom".
    EXPECT_EQ(log.linesStartingWith("Accueil"), QStringList{"Accueil: rangées indisponibles (XtreamException)"});

    // A stored favourite id that is not a number fails the same way.
    log.clear();
    // The series list answers properly now, which leaves the id "x" as the one cause of failure,
    // although "4" beside it is valid.
    answer("get_series", series({4}));
    favourites("fav_series", {"4", "x"});
    EXPECT_TRUE(test::await(HomeRailsService::charger(m_provider)).estVide());
    EXPECT_EQ(log.linesStartingWith("Accueil"), QStringList{"Accueil: rangées indisponibles (FormatException)"});
}

TEST_F(HomeRailsServiceTest, WorkOfAResumePosition)
{
    answer("get_vod_streams", filmsAnswer({100, 101}));
    answer("get_series", series({4, 5}));

    // A parent id of 0 means no series is known: the answer is none, and the count below shows
    // that no list was requested.
    EXPECT_EQ(test::await(HomeRailsService::serieDeLaReprise(m_provider, position("episode", 500, 0))), std::nullopt);
    EXPECT_EQ(count("get_series"), 0);
    // The series is found by the parent id 5, not by the episode's own id 500. The next line asks
    // for 9, which is not in the list, and gets none.
    EXPECT_EQ(test::await(HomeRailsService::serieDeLaReprise(m_provider, position("episode", 500, 5)))->seriesId, 5);
    EXPECT_EQ(test::await(HomeRailsService::serieDeLaReprise(m_provider, position("episode", 500, 9))), std::nullopt);
    // A film is found by its own stream id; its parent id plays no part.
    EXPECT_EQ(test::await(HomeRailsService::filmDeLaReprise(m_provider, position("movie", 101, 0)))->streamId, 101);
    EXPECT_EQ(test::await(HomeRailsService::filmDeLaReprise(m_provider, position("movie", 7, 0))), std::nullopt);

    // Without a provider to load from: none, nothing thrown.
    m_provider->clear();
    // The film list now fails as well, so 101 cannot be found again by a new request.
    answer("get_vod_streams", test::HttpResponse::text("boom", 500));
    EXPECT_EQ(test::await(HomeRailsService::filmDeLaReprise(m_provider, position("movie", 101, 0))), std::nullopt);
    EXPECT_EQ(test::await(HomeRailsService::serieDeLaReprise(nullptr, position("episode", 500, 5))), std::nullopt);
}

TEST(ApercusParDossier, UpToSixWebImagesPerFolderInCatalogueOrder)
{
    struct Item
    {
        QString folder;
        std::optional<QString> image;
    };
    QList<Item> items;
    // Ten images for one folder against a limit of six: a0 to a5 are expected, a6 to a9 dropped.
    for (int i = 0; i < 10; ++i)
        items.append({"a", QStringLiteral("http://i/a%1.png").arg(i)});
    // Surrounding spaces and the tab are trimmed. Of folder b this is the one image kept: null,
    // missing, upper-case scheme, file address and local path are all passed over.
    items.append({"b", QStringLiteral("  https://i/b.png\t")});
    items.append({"b", QString()});
    items.append({"b", std::nullopt});
    items.append({"b", QStringLiteral("HTTP://i/upper.png")});
    items.append({"b", QStringLiteral("file:///etc/passwd")});
    items.append({"b", QStringLiteral("/home/u/b.png")});
    // Its sole image is not a web address, so folder c gets no entry at all, not an empty list.
    items.append({"c", QStringLiteral(" ftp://i/c.png")});
    const auto list = std::make_shared<const QList<Item>>(items);
    const auto folder = [](const Item &item) { return item.folder; };
    const auto image = [](const Item &item) { return item.image; };

    const auto previews = apercusParDossier(list, folder, image);
    QStringList firstSix;
    for (int i = 0; i < 6; ++i)
        firstSix << QStringLiteral("http://i/a%1.png").arg(i);
    EXPECT_EQ(*previews, FolderPreviews({{"a", firstSix}, {"b", {"https://i/b.png"}}}));

    // Computed once per list object, whatever is asked the second time; an
    // equal list that is another object is computed anew.
    EXPECT_EQ(apercusParDossier(list, folder, [](const Item &) { return QStringLiteral("http://x"); }), previews);
    // The results are pointers: the first comparison below is about identity, the second about
    // content.
    const auto copy = std::make_shared<const QList<Item>>(items);
    const auto other = apercusParDossier(copy, folder, image);
    EXPECT_NE(other, previews);
    EXPECT_EQ(*other, *previews);
    // A null list is accepted and gives an empty result, not a null pointer.
    EXPECT_TRUE(apercusParDossier(SharedList<Item>(), folder, image)->isEmpty());

    // Addresses held as UTF-8 (the filmsAnswer') give the same previews, spaces
    // outside ASCII included.
    const auto asBytes = [](const Item &item) {
        // A missing image stays missing instead of turning into an empty byte array.
        return item.image ? std::optional(item.image->toUtf8()) : std::nullopt;
    };
    // A new list object is needed here, since the cache would otherwise return the previews
    // already computed for list.
    EXPECT_EQ(*apercusParDossier(std::make_shared<const QList<Item>>(items), folder, asBytes), *previews);
    // In UTF-8 these two spaces take two and three bytes, so trimming single ASCII bytes would
    // leave them in place. The é inside the second address must come through unchanged.
    const auto unicodeSpaces = std::make_shared<const QList<Item>>(
        QList<Item>{{"d", QStringLiteral("\u00a0http://i/d.png\u3000")}, {"d", QStringLiteral("http://i/é.png")}});
    EXPECT_EQ(*apercusParDossier(unicodeSpaces, folder, asBytes),
              FolderPreviews({{"d", {"http://i/d.png", QStringLiteral("http://i/é.png")}}}));
}

TEST(ApercusParDossier, EntriesGoWithTheirLists)
{
    // The cache is shared by the whole process, so the checks are relative to what it held before.
    const qsizetype before = folder_previews_detail::cachedEntries();
    {
        // This is the one owner of the list. Leaving the block destroys it, and its cache entry
        // must go at the same time.
        const auto list = std::make_shared<const QList<Movie>>(QList<Movie>{Movie{}});
        apercusParDossier(list, [](const Movie &m) { return m.categoryId; }, [](const Movie &m) { return m.streamIcon; });
        EXPECT_EQ(folder_previews_detail::cachedEntries(), before + 1);
    }
    EXPECT_EQ(folder_previews_detail::cachedEntries(), before);
}
