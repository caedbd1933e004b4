/*
 * Exercises the live channel grid without a real provider: which channels it shows, in what order,
 * with which stars, and what a drag or a tap does. The fixture gives each of its tests fresh
 * services and its own preferences file, because that state is shared by the whole process. A test
 * usually writes a catalogue into the disk cache, starts a screen state on a category and reads
 * the rows back from its model. Stars live in the stored fav_live list, so a change made there or
 * through FavoritesService reaches the grid later, which is why many checks wait instead of
 * comparing at once.
 */
#include "screens/live/live_channels_screen.h"

#include "fresh_services.h"
#include "http_test_server.h"
#include "player_capture.h"
#include "records.h"
#include "services/catalog_sort.h"
#include "services/epg_service.h"
#include "test_support.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

constexpr qint64 kChannelsAccount = 9;

QList<LiveChannel> abcd()
{
    return {test::channel(1, "A", "1"), test::channel(2, "B", "1"), test::channel(3, "C", "1"),
            test::channel(4, "D", "1")};
}

QList<qint64> idsOf(const QList<LiveChannel> &list)
{
    QList<qint64> out;
    for (const LiveChannel &c : list)
        out.append(c.streamId);
    return out;
}

QList<qint64> idsOf(const LiveChannelsModel &model)
{
    return idsOf(*model.channels());
}

class LiveChannelsScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        CatalogSortService::resetForTests();
        EpgService::resetForTests();
        // The server is a fixture member, so it already has its address when SetUp runs, and it
        // gets a new one for the next test. The variable therefore has to be written again each
        // time.
        qputenv("ZUVEX_SERVICE_URL", m_service.baseUrl().toUtf8());
    }

    // The account's disk cache holds the catalogue: served without a
    // provider connection.
    void seed(const QList<LiveChannel> &all)
    {
        test::await(CatalogCache::ecrire(kChannelsAccount, CatalogKind::liveCategories,
                                         QList<XtCategory>{{"1", "Infos", 0}}, QString()));
        // The same list goes under the all-channels key and under category "1", so a screen finds
        // its rows whichever of the two it asks for.
        test::await(CatalogCache::ecrire(kChannelsAccount, CatalogKind::liveChannels, all, ContentProvider::kAllId));
        test::await(CatalogCache::ecrire(kChannelsAccount, CatalogKind::liveChannels, all, QStringLiteral("1")));
        // The account becomes active only after the three writes have been awaited, so nothing
        // loaded for it can meet a half-filled cache.
        ContentProvider::instance()->setActiveAccount(kChannelsAccount);
    }

    void favourites(const QStringList &ids)
    {
        // This writes the list behind the service's back, so the revision has to be bumped by hand
        // for an open screen to notice. The reload comes later: callers wait for the row count.
        Preferences::instance().setStringList("fav_live", ids);
        FavoritesService::bumpRevision();
    }

    void start(LiveChannelsScreenState &state, const QString &categoryId)
    {
        // The category must be known before start, since that is what gets loaded.
        state.setCategory({categoryId, QStringLiteral("Infos"), 0});
        state.start();
        // Waits for the load to end, not to succeed, so the failure test can use this helper too.
        // ASSERT_TRUE returns from this helper only; the calling test carries on after a timeout.
        ASSERT_TRUE(test::waitUntil([&] { return !state.loading(); }, 5000));
        // Awaited so that the stars are settled before the test looks at any card.
        test::await(state.loadFavorites());
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_service;
};

} // namespace

TEST(LiveChannelsDrop, TheDraggedChannelTakesTheTargetsPlace)
{
    const struct
    {
        qint64 dragged;
        qint64 target;
        std::optional<QList<qint64>> expected;
    } cases[] = {
        {1, 3, QList<qint64>{2, 3, 1, 4}}, // onto a later card: just after it
        {4, 2, QList<qint64>{1, 4, 2, 3}}, // onto an earlier card: just before it
        {2, 2, std::nullopt},              // onto itself
        {9, 2, std::nullopt},              // not in the list
        {2, 9, std::nullopt},
    };
    for (const auto &c : cases) {
        // In both directions the dragged channel ends at the index the target had. Dragging 1 onto
        // 3 leaves 2, 3, 4 and inserts at index 2, giving 2, 3, 1, 4; dragging 4 onto 2 leaves 1,
        // 2, 3 and inserts at index 1, giving 1, 4, 2, 3.
        const auto result = listAfterDrop(abcd(), c.dragged, c.target);
        // Must stop here on a mismatch, because the comparison below dereferences the expected
        // list.
        ASSERT_EQ(result.has_value(), c.expected.has_value()) << c.dragged << "->" << c.target;
        if (result) {
            EXPECT_EQ(idsOf(*result), *c.expected) << c.dragged << "->" << c.target;
        }
    }
}

TEST(LiveChannelsColumns, WindowWidthBreakpoints)
{
    // The limits 600, 900 and 1200 belong to the wider layout: 1199 still has 6 columns and 1200
    // has 7. A width of 0, as before any layout, still gives 3.
    const std::pair<double, int> cases[] = {{1600, 7}, {1200, 7}, {1199, 6}, {900, 6}, {899, 4},
                                            {600, 4},  {599, 3},  {0, 3}};
    for (const auto &[width, columns] : cases)
        EXPECT_EQ(LiveChannelsScreenState::gridColumns(width), columns) << width;
}

TEST_F(LiveChannelsScreenTest, AnOrdinaryCategoryFiltersSortsAndStars)
{
    seed({test::channel(11, "FR: Sport 2", "1"), test::channel(12, "Info Sport", "1"),
          test::channel(13, "Sport 1", "1"), test::channel(14, "Cinéma", "1")});
    LiveChannelsScreenState state;
    // In Fatal mode the tester aborts as soon as the model breaks Qt's rules for rows, indexes or
    // change signals, so every later step of the test is watched as well.
    QAbstractItemModelTester tester(state.channels(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    start(state, QStringLiteral("1"));
    EXPECT_EQ(state.title(), "Infos");
    EXPECT_FALSE(state.noFavorites());
    EXPECT_EQ(state.arrangeHint(), QString());
    EXPECT_FALSE(state.arrangeable());
    EXPECT_EQ(idsOf(state.model()), (QList<qint64>{11, 12, 13, 14}));
    // The name shown on the card loses its leading "FR: " tag.
    EXPECT_EQ(state.model().data(state.model().index(0), LiveChannelsModel::NameRole), "Sport 2");

    // Best matches first (names start with the query, leading tags
    // ignored), in the provider's order within a rank; by name with A to Z.
    state.setQuery(QStringLiteral("sport"));
    // 11 and 13 both start with the query once the tag is ignored and keep the provider's order;
    // 12 only contains it, so it comes last, and 14 does not match.
    EXPECT_EQ(idsOf(state.model()), (QList<qint64>{11, 13, 12}));
    test::await(CatalogSortService::next());
    ASSERT_EQ(CatalogSortService::mode(), CatalogSortService::CatalogSort::az);
    // A to Z drops the ranks and sorts on the name without its tag: Info Sport, Sport 1, Sport 2.
    // With the tag counted, "FR: Sport 2" would come first.
    EXPECT_EQ(idsOf(state.model()), (QList<qint64>{12, 13, 11}));

    // A star here only turns the card's star; the card stays.
    state.setQuery(QString());
    test::await(state._toggleFav(test::channel(12, "Info Sport", "1")));
    EXPECT_TRUE(state.favoriteIds().contains(12));
    // The A to Z order is still on, so the row is looked up by id instead of being assumed.
    EXPECT_TRUE(state.model().data(state.model().index(state.model().rowOf(12)), LiveChannelsModel::FavoriteRole).toBool());
    test::await(state._toggleFav(test::channel(12, "Info Sport", "1")));
    EXPECT_FALSE(state.favoriteIds().contains(12));
    EXPECT_EQ(state.model().rowCount(), 4);
}

// A channel starred or unstarred elsewhere (the player over this grid) shows
// its stored state on its card here, without the category opened again; the
// cards stay.
TEST_F(LiveChannelsScreenTest, AnOrdinaryCategoryFollowsStarsChangedElsewhere)
{
    seed({test::channel(11, "Sport 1", "1"), test::channel(12, "Info Sport", "1")});
    LiveChannelsScreenState state;
    start(state, QStringLiteral("1"));
    const auto starred = [&state](qint64 id) {
        return state.model().data(state.model().index(state.model().rowOf(id)), LiveChannelsModel::FavoriteRole).toBool();
    };
    ASSERT_FALSE(starred(12));
    for (const bool expected : {true, false}) {
        // Goes through the service and not the screen state, as another page would. The same call
        // stars on the first pass and unstars on the second.
        test::await(FavoritesService::toggleLive(12, QStringLiteral("Info Sport")));
        EXPECT_TRUE(test::waitUntil([&] { return starred(12) == expected; }, 5000)) << "starred elsewhere: " << expected;
        EXPECT_FALSE(starred(11));
        EXPECT_EQ(state.model().rowCount(), 2);
    }
}

TEST_F(LiveChannelsScreenTest, TheFavouritesFolderArrangesOnlyInTheProvidersOrderWithoutAQuery)
{
    seed(abcd());
    LiveChannelsScreenState state;
    QAbstractItemModelTester tester(state.channels(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    start(state, XtCategory::favoritesId);
    // The folder has its own title: the name "Infos" that start passes in is not used.
    EXPECT_EQ(state.title(), "Favoris");
    EXPECT_TRUE(state.noFavorites());
    EXPECT_EQ(state.arrangeHint(), QString());

    favourites({"1"});
    ASSERT_TRUE(test::waitUntil([&] { return state.model().rowCount() == 1; }, 5000));
    EXPECT_FALSE(state.noFavorites());
    EXPECT_EQ(state.arrangeHint(), QString()); // one channel: nothing to arrange

    favourites({"1", "2", "3", "4"});
    ASSERT_TRUE(test::waitUntil([&] { return state.model().rowCount() == 4; }, 5000));
    EXPECT_TRUE(state.arrangeable());
    EXPECT_EQ(state.arrangeHint(), "Appui long sur une chaîne pour la déplacer");

    // A onto C: the grid moves its rows at once, the stored order follows
    // and the reload keeps it.
    QSignalSpy reset(state.channels(), &QAbstractItemModel::modelReset);
    state.drop(1, 3);
    // Checked without running the event loop, so the new order cannot come from a reload.
    EXPECT_EQ(idsOf(state.model()), (QList<qint64>{2, 3, 1, 4}));
    ASSERT_TRUE(test::waitUntil([] { return Preferences::instance().getStringList("fav_live").value_or(QStringList()) == QStringList{"2", "3", "1", "4"}; }, 5000));
    // Lets a reload caused by the save run before the rows are compared again.
    QCoreApplication::processEvents();
    EXPECT_EQ(idsOf(state.model()), (QList<qint64>{2, 3, 1, 4}));
    // The rows were moved, not reset; a reset would make a view rebuild its cards and lose its
    // place.
    EXPECT_TRUE(reset.isEmpty());

    // A query or the A to Z order stops the dragging.
    state.setQuery(QStringLiteral("  a "));
    EXPECT_FALSE(state.arrangeable());
    EXPECT_EQ(state.arrangeHint(), "Pour ranger tes favoris, choisis l'ordre d'origine");
    // If this drop were accepted the stored order would become 3, 1, 4, 2. The check on the
    // preferences further down covers this drop and the one made under A to Z.
    state.drop(2, 4);
    state.setQuery(QString());
    EXPECT_TRUE(state.arrangeable());
    test::await(CatalogSortService::next());
    EXPECT_FALSE(state.arrangeable());
    state.drop(2, 4);
    // Gives a save that had been started by mistake the chance to show before the stored list is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Preferences::instance().getStringList("fav_live").value_or(QStringList()), (QStringList{"2", "3", "1", "4"}));

    // Unstarring in the folder takes the card away.
    test::await(state._toggleFav(test::channel(3, "C", "1")));
    ASSERT_TRUE(test::waitUntil([&] { return state.model().rowCount() == 3; }, 5000));
    EXPECT_EQ(state.model().rowOf(3), -1);
}

TEST_F(LiveChannelsScreenTest, AnArrangeThatCannotBeSavedFlipsBackAndSaysSo)
{
    seed(abcd());
    ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
    test::await(SyncIdentity::poserTv(7, QStringLiteral("uid-1"), SyncIdentity::signOutEpoch()));
    // Both favourites routes answer 500 while an identity is set, so the new order cannot be
    // saved.
    m_service.route("/api/favorites-get.php", test::HttpResponse::json("{}", 500));
    m_service.route("/api/favorites-set.php", test::HttpResponse::json("{}", 500));
    favourites({"1", "2", "3", "4"});
    LiveChannelsScreenState state;
    start(state, XtCategory::favoritesId);
    ASSERT_EQ(idsOf(state.model()), (QList<qint64>{1, 2, 3, 4}));

    QSignalSpy messages(&state, &LiveChannelsScreenState::messageRequested);
    // Awaits the save itself instead of calling drop, so the message has already been sent when it
    // is counted. The attempted order is 1, 4, 2, 3.
    test::await(state._deposer(abcd(), 4, 2));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().first().toString(), "Rangement non enregistré, vérifie ta connexion");
    ASSERT_TRUE(test::waitUntil([&] { return idsOf(state.model()) == QList<qint64>{1, 2, 3, 4}; }, 5000));
    // The stored list has to go back too, or the refused order would return at the next load.
    EXPECT_EQ(Preferences::instance().getStringList("fav_live").value_or(QStringList()), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(LiveChannelsScreenTest, AFailedLoadShowsTheErrorAndATapPlaysTheShownList)
{
    // No cache and no provider: the load fails.
    LiveChannelsScreenState failed;
    start(failed, QStringLiteral("1"));
    EXPECT_FALSE(failed.error().isEmpty());
    EXPECT_EQ(failed.model().rowCount(), 0);

    seed({test::channel(11, "Sport 1", "1"), test::channel(12, "Info", "1"), test::channel(13, "Sport 2", "1")});
    // Must exist before open is called, in order to catch the playback request.
    test::PlayerCapture played;
    ContentProvider::instance()->setCredentials({QStringLiteral("Liste"), QStringLiteral("u"),
                                                 QStringLiteral("http://127.0.0.1:1"), QStringLiteral("p")});
    ContentProvider::instance()->setActiveAccount(kChannelsAccount);
    LiveChannelsScreenState state;
    start(state, QStringLiteral("1"));
    state.setQuery(QStringLiteral("sport"));
    // The index counts in the filtered list, where only 11 and 13 remain, so 1 means channel 13.
    // The queue holds those two and not the whole category of three.
    state.open(1);
    ASSERT_TRUE(test::waitUntil([&] { return played.start >= 0; }, 5000));
    EXPECT_EQ(played.queue.size(), 2);
    EXPECT_EQ(played.start, 1);
    EXPECT_EQ(played.title, "Infos");
}
