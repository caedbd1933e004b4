/*
 * Runs the favourites service against a local HTTP server and a preferences file in a temporary
 * directory, after checking its two list functions, merge and reorder, on their own. A pass reads
 * the service's lists, merges each with the local list and the last confirmed reference, stores
 * the result, sends it back as a replace, and updates the references once that is accepted.
 * Toggles, reordering and catalogue updates change the same stored lists and the shared display
 * record. The services are process-wide singletons, so the fixture resets them before each test.
 * Tests that need the network pair first and set their routes before starting a pass.
 */
#include "services/favorites_service.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "services/accounts_service.h"
#include "services/app_database.h"
#include "services/catalog_cache.h"
#include "services/favorites_merge.h"
#include "services/playback_progress_service.h"
#include "services/playlist_identity.h"
#include "services/sync_identity.h"
#include "utils/device_type.h"
#include "http_test_server.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Favourite ids are stored as decimal strings, so ids({5, 6}) gives {"5", "6"}, the form found in
// the preferences.
QStringList ids(std::initializer_list<int> values)
{
    QStringList out;
    for (int v : values)
        out << QString::number(v);
    return out;
}

// An absent key reads as an empty list here. Tests that must tell "never written" from "written
// empty" use containsKey instead.
QStringList storedFavorites(const QString &key)
{
    return Preferences::instance().getStringList(key).value_or(QStringList());
}

// An absent or unparsable record gives an empty object. Comparing QJsonObjects ignores the order
// of members, so tests that care about order compare the raw string instead.
QJsonObject meta()
{
    return QJsonDocument::fromJson(Preferences::instance().getString("fav_meta").value_or(QString()).toUtf8()).object();
}

QJsonObject display(const char *name, const char *icon)
{
    return QJsonObject{{"name", name}, {"icon", icon}};
}

// The argument is spliced in as raw JSON, not quoted or escaped, so a caller can pass an object,
// an array or any other shape the service has to cope with.
QByteArray favoritesAnswer(const QByteArray &favorites)
{
    return R"({"success":true,"favorites":)" + favorites + "}";
}

const QByteArray kSetOk = R"({"success":true})";

class FavoritesServiceTest : public ::testing::Test
{
protected:
    // Without these resets, lists, identity and the revision counter would carry over from the
    // previous test, and the absolute revision values expected below would be wrong. The service
    // address has to be in the environment before a test makes its first request, because the
    // server's address differs from one fixture to the next.
    void SetUp() override
    {
        Preferences::reloadForTests(m_dir.filePath("preferences.json"));
        AccountsService::resetForTests();
        SyncIdentity::resetForTests();
        FavoritesService::resetForTests();
        qputenv("ZUVEX_SERVICE_URL", m_server.baseUrl().toUtf8());
    }

    // Gives the screen an identity, user uid-1 with account 7, the two values expected in the
    // request bodies. The device type is initialised first. A failed ASSERT only leaves this
    // helper, not the test that called it, so the test would go on unpaired.
    void pair()
    {
        ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
        test::await(SyncIdentity::poserTv(7, QStringLiteral("uid-1"), SyncIdentity::signOutEpoch()));
    }

    // Reads the most recent replace, so a test that loops over cases sees the one sent by its
    // current case. With no replace recorded the result is an empty object, which makes an items
    // comparison fail rather than crash.
    QJsonObject lastSetBody() const
    {
        const auto sets = m_server.requestsTo("/api/favorites-set.php");
        return sets.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sets.last().body).object();
    }

    // GoogleTest builds a new fixture object for each test, so each one has its own directory and
    // server. Members are destroyed in reverse order: the server goes first, then the directory.
    QTemporaryDir m_dir;
    test::HttpTestServer m_server;
};

} // namespace

TEST(FavoritesSyncMerge, WorkedCases)
{
    // An id in the reference but gone from one side was removed there and is dropped. An id
    // outside the reference was added and is kept. In "removed here", 2 is in the reference but
    // not in the local list, so it goes although the service still lists it, while 4 is new on the
    // service and stays: {1, 3, 4}.
    const struct
    {
        const char *name;
        // The local order wins only if it differs from the reference. {3, 1, 2} against {1, 2, 3}
        // was moved here, so it leads and the service's new 4 follows. Where only 5 was added
        // here, the service's order {2, 1, 3} leads and 5 goes to the end.
        QStringList local, reference, server, expected;
    } cases[] = {
        {"first synchronisation", ids({5, 6}), {}, ids({6, 7}), ids({6, 7, 5})},
        {"reordered on the phone, added here", ids({1, 2, 3, 5}), ids({1, 2, 3}), ids({2, 1, 3}), ids({2, 1, 3, 5})},
        {"moved up here, added elsewhere", ids({3, 1, 2}), ids({1, 2, 3}), ids({1, 2, 3, 4}), ids({3, 1, 2, 4})},
        {"removed here", ids({1, 3}), ids({1, 2, 3}), ids({1, 2, 3, 4}), ids({1, 3, 4})},
        {"removed elsewhere", ids({1, 2, 3}), ids({1, 2, 3}), ids({1, 3}), ids({1, 3})},
        {"the service holds an empty list", ids({8}), ids({8}), {}, {}},
    };
    for (const auto &c : cases) {
        // Adds the case name to any failure in the row, since the expectation's line is the same
        // for all of them.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(favorites::merge(c.local, c.reference, c.server), c.expected);
    }
}

TEST(FavoritesSyncMerge, ReorderRule)
{
    // The ids named in the order share out the positions they already hold, and the others do not
    // move. For {5, 3, 9, 7} with order {42, 7, 5}, 42 is not in the list and is ignored; 7 and 5
    // hold positions 0 and 3 and fill them in that order, giving {7, 3, 9, 5}. An order that names
    // an id twice, or is empty, leaves the list as it was.
    const struct
    {
        QStringList list, order, expected;
    } cases[] = {
        {ids({5, 3, 9, 7}), ids({9, 5, 3}), ids({9, 5, 3, 7})},
        {ids({5, 3, 9, 7}), ids({42, 7, 5}), ids({7, 3, 9, 5})},
        {ids({5, 3, 9, 7}), ids({9, 5, 9}), ids({5, 3, 9, 7})},
        {ids({5, 3}), {}, ids({5, 3})},
    };
    for (const auto &c : cases)
        EXPECT_EQ(favorites::reorder(c.list, c.order), c.expected) << c.order.join(',').toStdString();
}

// No reference is stored, so nothing can count as removed: local {5, 6} and service {6, 7} become
// the service's order followed by the local addition, {6, 7, 5}.
TEST_F(FavoritesServiceTest, FirstSynchronisationMergesSendsEverythingAndConfirms)
{
    pair();
    Preferences &prefs = Preferences::instance();
    prefs.setStringList("fav_live", ids({5, 6}));
    prefs.setStringList("fav_movies", ids({10}));
    // live:99 is in no favourites list; it is there to be pruned. The empty name of live:6 and the
    // empty icon of movie:10 are the gaps the service's data should fill.
    prefs.setString("fav_meta", R"({"live:5":{"name":"Five","icon":""},"live:6":{"name":"","icon":"i6"},)"
                                R"("movie:10":{"name":"Ten","icon":""},"live:99":{"name":"Gone","icon":""}})");
    // Ids may come as strings or as numbers. Zero, an entry that is not an object and a text that
    // is not a number are skipped, while "007" is read as 7. That repeats the earlier 7, so the
    // list holds it once and its name becomes "Sept".
    m_server.route("/api/favorites-get.php",
                   test::HttpResponse::json(favoritesAnswer(
                       R"({"live":[{"stream_id":"6","name":"Six","icon":"x"},{"stream_id":7,"name":"Seven"},)"
                       R"({"stream_id":"0"},"junk",{"stream_id":"abc"},{"stream_id":"007","name":"Sept"}],)"
                       R"("movie":[{"stream_id":10,"name":"Dix","icon":"t.png"}],"series":[]})")));
    m_server.route("/api/favorites-set.php", test::HttpResponse::json(kSetOk));

    EXPECT_TRUE(test::await(FavoritesService::synchroniser(SyncIdentity::signOutEpoch())));

    EXPECT_EQ(storedFavorites("fav_live"), ids({6, 7, 5}));
    EXPECT_EQ(storedFavorites("fav_live_ref"), ids({6, 7, 5}));
    EXPECT_EQ(storedFavorites("fav_movies"), ids({10}));
    EXPECT_EQ(storedFavorites("fav_movies_ref"), ids({10}));
    EXPECT_EQ(storedFavorites("fav_series_ref"), QStringList());
    // The live list changed and the movie list did not; the whole pass raises the revision by one.
    EXPECT_EQ(FavoritesService::revision(), 1);
    // Empty values are filled from the service, stored ones stay; members of
    // ids outside the lists are pruned; an id listed twice takes its last data.
    EXPECT_EQ(meta(), (QJsonObject{{"live:5", display("Five", "")},
                                   {"live:6", display("Six", "i6")},
                                   {"live:7", display("Sept", "")},
                                   {"movie:10", display("Ten", "t.png")}}));

    const QJsonObject body = lastSetBody();
    EXPECT_EQ(body.value("firebase_uid"), "uid-1");
    EXPECT_EQ(body.value("account_id"), 7);
    EXPECT_EQ(body.value("action"), "replace");
    EXPECT_EQ(body.value("ordre"), true);
    // Items are grouped by kind, live before movie, each in merged order, with stream_id as a
    // number even where the service gave a string. Object comparison ignores member order, which
    // is why the raw body is compared further down as well.
    const QJsonArray expectedItems{
        QJsonObject{{"type", "live"}, {"stream_id", 6}, {"name", "Six"}, {"icon", "i6"}},
        QJsonObject{{"type", "live"}, {"stream_id", 7}, {"name", "Sept"}, {"icon", ""}},
        QJsonObject{{"type", "live"}, {"stream_id", 5}, {"name", "Five"}, {"icon", ""}},
        QJsonObject{{"type", "movie"}, {"stream_id", 10}, {"name", "Ten"}, {"icon", "t.png"}},
    };
    EXPECT_EQ(body.value("items").toArray(), expectedItems);
    // The members go out in the service's order, not sorted by name.
    EXPECT_EQ(m_server.requestsTo("/api/favorites-get.php")[0].body, R"({"firebase_uid":"uid-1","account_id":7})");
    EXPECT_EQ(m_server.requestsTo("/api/favorites-set.php")[0].body,
              R"({"firebase_uid":"uid-1","account_id":7,"action":"replace","ordre":true,"items":[)"
              R"({"type":"live","stream_id":6,"name":"Six","icon":"i6"},)"
              R"({"type":"live","stream_id":7,"name":"Sept","icon":""},)"
              R"({"type":"live","stream_id":5,"name":"Five","icon":""},)"
              R"({"type":"movie","stream_id":10,"name":"Ten","icon":"t.png"}]})");
    // A new member goes to the end of the display record, a changed one keeps its place.
    EXPECT_EQ(Preferences::instance().getString("fav_meta"),
              R"({"live:5":{"name":"Five","icon":""},"live:6":{"name":"Six","icon":"i6"},)"
              R"("movie:10":{"name":"Ten","icon":"t.png"},"live:7":{"name":"Sept","icon":""}})");
}

// A pass still waiting on the service when the user signs out (or another
// user takes the screen) belongs to the previous owner: it must write back
// none of its lists, display record or references, and send nothing more.
TEST_F(FavoritesServiceTest, PassWaitingDuringASignOutWritesNothingBack)
{
    AppDatabase::resetForTests();
    CatalogCache::resetForTests();
    PlaybackProgressService::resetForTests();
    AppDatabase::ensureInitialized();
    const QByteArray favorites = favoritesAnswer(R"({"live":[{"stream_id":3,"name":"Trois"}],"movie":[],"series":[]})");
    using Change = std::function<QCoro::Task<>()>;
    // Each change is a function that makes a task, not a task itself: QCoro tasks start running
    // when called, so a stored task would sign out before its case had begun.
    const struct
    {
        const char *name;
        const char *waitingOn;
        Change change;
    } cases[] = {
        {"sign-out during the get", "/api/favorites-get.php",
         []() -> QCoro::Task<> {
             co_await PlaylistIdentity::oublier();
             co_await SyncIdentity::oublierTv();
         }},
        {"sign-out during the replace", "/api/favorites-set.php",
         []() -> QCoro::Task<> {
             co_await PlaylistIdentity::oublier();
             co_await SyncIdentity::oublierTv();
         }},
        {"another user during the get", "/api/favorites-get.php",
         []() -> QCoro::Task<> {
             co_await SyncIdentity::poserTv(8, QStringLiteral("uid-2"), SyncIdentity::signOutEpoch());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pair();
        Preferences::instance().setStringList("fav_live", ids({5}));
        Preferences::instance().setString("fav_meta", R"({"live:5":{"name":"Cinq","icon":""}})");
        // Going through QByteArray compares the text; comparing the two char pointers directly
        // would compare addresses.
        const bool duringGet = QByteArray(c.waitingOn) == "/api/favorites-get.php";
        test::HttpResponse slow = test::HttpResponse::json(duringGet ? favorites : kSetOk);
        // The delay holds the pass in its suspended state long enough for the change below to
        // complete before the answer arrives. Only the awaited request is slow; the other route
        // answers at once.
        slow.delayMs = 400;
        m_server.route("/api/favorites-get.php", duringGet ? slow : test::HttpResponse::json(favorites));
        m_server.route("/api/favorites-set.php", duringGet ? test::HttpResponse::json(kSetOk) : slow);
        // Drops the requests of earlier cases, as the wait and the final count both rely on
        // starting from zero.
        m_server.clearRequests();

        // The pass is started but not awaited. The epoch is read here, before the change, so it
        // belongs to the owner who is about to leave.
        QCoro::Task<bool> pass = FavoritesService::synchroniser(SyncIdentity::signOutEpoch());
        // The change may only start once the request has reached the server; earlier, the pass
        // might not yet be waiting where the case says it is.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.requestCount(c.waitingOn) == 1; }));
        test::await(c.change());
        // What the signed-out user leaves behind: nothing, or the lists as they were.
        const QStringList liveAfterChange = storedFavorites("fav_live");
        // Kept as an optional, so that a record removed by the sign-out and one rewritten as an
        // empty text do not compare equal.
        const std::optional<QString> metaAfterChange = Preferences::instance().getString("fav_meta");
        EXPECT_FALSE(test::await(std::move(pass)));

        EXPECT_EQ(storedFavorites("fav_live"), liveAfterChange);
        EXPECT_EQ(Preferences::instance().getString("fav_meta"), metaAfterChange);
        EXPECT_FALSE(Preferences::instance().containsKey("fav_live_ref"));
        EXPECT_FALSE(Preferences::instance().containsKey("fav_movies_ref"));
        // During the get, the pass must stop before its replace. During the replace, that one
        // request has already gone out, and no second may follow.
        EXPECT_EQ(m_server.requestCount("/api/favorites-set.php"), duringGet ? 0 : 1);
        // Leaves the next case without an identity or stored keys. A leftover reference, for
        // instance, would make its containsKey checks fail.
        test::await(SyncIdentity::oublierTv());
        for (const QString &key : Preferences::instance().keys())
            Preferences::instance().remove(key);
    }
}

// The test does not pair. A pass with no identity has nothing to do and reports success, not
// failure.
TEST_F(FavoritesServiceTest, WithoutIdentityNothingIsSent)
{
    EXPECT_TRUE(test::await(FavoritesService::synchroniser(SyncIdentity::signOutEpoch())));
    EXPECT_TRUE(m_server.requests().isEmpty());
}

// A kind that the favoritesAnswer leaves out, or gives as something else than an
// array, says nothing about that kind: it must not count as "everything was
// removed elsewhere". Only an explicit empty array empties the list.
TEST_F(FavoritesServiceTest, KindMissingFromTheAnswerIsKeptAndSentBack)
{
    pair();
    // The first three rows differ only in how the series list is unusable, and must all keep
    // series 8. In the last row the service really answers with no series, so 8 is taken as
    // removed elsewhere.
    const struct
    {
        const char *name;
        QByteArray favorites;
        QStringList expectedSeries;
    } cases[] = {
        {"member missing", R"({"live":[],"movie":[]})", ids({8})},
        {"member not an array", R"({"live":[],"movie":[],"series":{"0":8}})", ids({8})},
        {"member null", R"({"live":[],"movie":[],"series":null})", ids({8})},
        {"explicit empty array", R"({"live":[],"movie":[],"series":[]})", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The id is in both the list and the reference. This is the state in which an empty
        // service list means a removal, so treating an unusable member as empty would lose it.
        // Both keys are written again for each case because the pass changes them.
        Preferences::instance().setStringList("fav_series", ids({8}));
        Preferences::instance().setStringList("fav_series_ref", ids({8}));
        m_server.route("/api/favorites-get.php", test::HttpResponse::json(favoritesAnswer(c.favorites)));
        m_server.route("/api/favorites-set.php", test::HttpResponse::json(kSetOk));

        EXPECT_TRUE(test::await(FavoritesService::synchroniser(SyncIdentity::signOutEpoch())));

        EXPECT_EQ(storedFavorites("fav_series"), c.expectedSeries);
        EXPECT_EQ(storedFavorites("fav_series_ref"), c.expectedSeries);
        // The replace must name the kept id too, otherwise the service would be sent a full set
        // without it.
        QStringList sent;
        for (const QJsonValue &item : lastSetBody().value("items").toArray())
            if (item["type"] == "series")
                sent << QString::number(item["stream_id"].toInteger());
        EXPECT_EQ(sent, c.expectedSeries);
    }
}

// The merged list is stored before the replace is sent, but the reference moves only once the
// replace is accepted. With 2 removed elsewhere, the local list becomes {1, 3} while the reference
// stays {1, 2, 3}, so the next pass still compares against the last state both sides agreed on.
TEST_F(FavoritesServiceTest, RefusedReplaceKeepsMergedListAndOldReference)
{
    pair();
    Preferences::instance().setStringList("fav_live", ids({1, 2, 3}));
    Preferences::instance().setStringList("fav_live_ref", ids({1, 2, 3}));
    m_server.route("/api/favorites-get.php", test::HttpResponse::json(favoritesAnswer(R"({"live":[{"stream_id":1},{"stream_id":3}]})")));
    // The body says success but the status is 500, and the status alone is enough to refuse the
    // replace.
    m_server.route("/api/favorites-set.php", test::HttpResponse::json(kSetOk, 500));

    EXPECT_FALSE(test::await(FavoritesService::synchroniser(SyncIdentity::signOutEpoch())));

    EXPECT_EQ(storedFavorites("fav_live"), ids({1, 3}));
    EXPECT_EQ(storedFavorites("fav_live_ref"), ids({1, 2, 3}));
    EXPECT_EQ(FavoritesService::revision(), 1);
}

// The answer is valid JSON and claims success, but favorites is an array where an object is
// needed. The pass fails before merging, so neither the display record nor a reference is created.
TEST_F(FavoritesServiceTest, AnswerWithoutFavoritesObjectWritesNothing)
{
    pair();
    Preferences::instance().setStringList("fav_live", ids({1}));
    m_server.route("/api/favorites-get.php", test::HttpResponse::json(R"({"success":true,"favorites":[]})"));

    EXPECT_FALSE(test::await(FavoritesService::synchroniser(SyncIdentity::signOutEpoch())));

    EXPECT_EQ(m_server.requestCount("/api/favorites-set.php"), 0);
    EXPECT_FALSE(Preferences::instance().containsKey("fav_meta"));
    EXPECT_FALSE(Preferences::instance().containsKey("fav_live_ref"));
}

// Calls made while a pass runs share a single follow-up pass, however many there are, and each
// caller gets the result of the last pass. Here three calls make two gets.
TEST_F(FavoritesServiceTest, CallsDuringAPassGiveExactlyOneMorePass)
{
    pair();
    int gets = 0;
    m_server.route("/api/favorites-get.php", [&gets](const test::HttpRequest &) {
        // The second pass fails, so the result every caller gets shows which
        // pass it came from.
        return ++gets == 1 ? test::HttpResponse::json(favoritesAnswer("{}")) : test::HttpResponse::json("{}", 500);
    });
    m_server.route("/api/favorites-set.php", test::HttpResponse::json(kSetOk));

    // The first call runs until it waits on the network, so the next two find a pass in progress.
    QCoro::Task<bool> first = FavoritesService::synchroniser(SyncIdentity::signOutEpoch());
    QCoro::Task<bool> second = FavoritesService::synchroniser(SyncIdentity::signOutEpoch());
    QCoro::Task<bool> third = FavoritesService::synchroniser(SyncIdentity::signOutEpoch());

    // False even though the first pass itself succeeded: this caller also waits for the follow-up
    // pass and gets its result.
    EXPECT_FALSE(test::await(std::move(first)));
    EXPECT_FALSE(test::await(std::move(second)));
    EXPECT_FALSE(test::await(std::move(third)));
    EXPECT_EQ(gets, 2);
    // Only the first pass reaches the replace; the second stops at its failed get.
    EXPECT_EQ(m_server.requestCount("/api/favorites-set.php"), 1);

    // Idle again: the next call runs one pass of its own.
    EXPECT_FALSE(test::await(FavoritesService::synchroniser(SyncIdentity::signOutEpoch())));
    EXPECT_EQ(gets, 3);
}

// The new order is applied to the stored list, then a pass confirms it. The service lists no live
// favourites, but without a reference the four local ids count as additions and keep their new
// order. The pass therefore changes nothing more, and the revision rises only for the reordering.
TEST_F(FavoritesServiceTest, RangerStoresTheNewOrderWhenConfirmed)
{
    pair();
    Preferences::instance().setStringList("fav_live", ids({5, 3, 9, 7}));
    m_server.route("/api/favorites-get.php", test::HttpResponse::json(favoritesAnswer(R"({"live":[]})")));
    m_server.route("/api/favorites-set.php", test::HttpResponse::json(kSetOk));

    EXPECT_TRUE(test::await(FavoritesService::ranger(QList<qint64>{9, 5, 3})));

    EXPECT_EQ(storedFavorites("fav_live"), ids({9, 5, 3, 7}));
    EXPECT_EQ(storedFavorites("fav_live_ref"), ids({9, 5, 3, 7}));
    EXPECT_EQ(FavoritesService::revision(), 1);
}

// The new order is stored before the pass, so a failed pass has to put the old one back. The
// revision counts both steps, 1 for the new order and 2 for the undo, so that listeners read the
// list again after each.
TEST_F(FavoritesServiceTest, RangerUndoesTheOrderWhenTheSynchronisationFails)
{
    pair();
    Preferences::instance().setStringList("fav_live", ids({5, 3, 9, 7}));
    m_server.route("/api/favorites-get.php", test::HttpResponse::json("{}", 500));

    EXPECT_FALSE(test::await(FavoritesService::ranger(QStringList{"9", "5", "3"})));

    EXPECT_EQ(storedFavorites("fav_live"), ids({5, 3, 9, 7}));
    EXPECT_EQ(FavoritesService::revision(), 2);
}

// The first order is the one already stored; the second names 9 twice and so is not applied. Both
// count as success without a request or a revision.
TEST_F(FavoritesServiceTest, RangerWithoutChangeStartsNothing)
{
    pair();
    Preferences::instance().setStringList("fav_live", ids({5, 3, 9, 7}));

    EXPECT_TRUE(test::await(FavoritesService::ranger(QStringList{"5", "3", "9"})));
    EXPECT_TRUE(test::await(FavoritesService::ranger(QStringList{"9", "5", "9"})));

    EXPECT_EQ(storedFavorites("fav_live"), ids({5, 3, 9, 7}));
    EXPECT_EQ(FavoritesService::revision(), 0);
    EXPECT_TRUE(m_server.requests().isEmpty());
}

// Each toggle suspends between reading its list and writing it (it waits for
// the display record to reach the disk); a second toggle of the same kind
// must not write back a list that lacks the first one's change.
TEST_F(FavoritesServiceTest, OverlappingTogglesOfOneKindKeepBothChanges)
{
    // The spy has to exist before the first toggle, because the toggles start running as soon as
    // they are called.
    QSignalSpy revisions(FavoritesService::instance(), &FavoritesService::revisionChanged);
    QCoro::Task<> first = FavoritesService::toggleLive(1, "One", "1.png");
    QCoro::Task<> second = FavoritesService::toggleLive(2, "Two");
    // A toggle of another kind has its own list but shares the display record with the other two,
    // so all three members must survive in it.
    QCoro::Task<> third = FavoritesService::toggleMovie(3, "Three");
    test::await(std::move(first));
    test::await(std::move(second));
    test::await(std::move(third));

    EXPECT_EQ(storedFavorites("fav_live"), ids({1, 2}));
    EXPECT_EQ(storedFavorites("fav_movies"), ids({3}));
    EXPECT_EQ(meta(), (QJsonObject{{"live:1", display("One", "1.png")},
                                   {"live:2", display("Two", "")},
                                   {"movie:3", display("Three", "")}}));
    EXPECT_EQ(FavoritesService::revision(), 3);
    EXPECT_EQ(revisions.count(), 3);
    EXPECT_EQ(test::await(FavoritesService::getLiveIds()), (QList<qint64>{1, 2}));
}

// Stored display data wins over what the toggle brings: "Kept" stays although "Other" is passed,
// and only the empty icon is filled with c.png. Removing a favourite leaves its member in the
// record, so the name is still there if it is added again.
TEST_F(FavoritesServiceTest, ToggleAddsAtTheEndAndRemovesKeepingTheDisplayMember)
{
    Preferences::instance().setStringList("fav_series", ids({4, 5}));
    Preferences::instance().setString("fav_meta", R"({"series:6":{"name":"Kept","icon":""}})");

    test::await(FavoritesService::toggleSeries(6, "Other", "c.png"));
    EXPECT_EQ(storedFavorites("fav_series"), ids({4, 5, 6}));
    EXPECT_EQ(meta().value("series:6"), display("Kept", "c.png"));

    test::await(FavoritesService::toggleSeries(4));
    EXPECT_EQ(storedFavorites("fav_series"), ids({5, 6}));
    test::await(FavoritesService::toggleSeries(6));
    EXPECT_EQ(storedFavorites("fav_series"), ids({5}));
    EXPECT_EQ(meta().value("series:6"), display("Kept", "c.png"));
    EXPECT_EQ(FavoritesService::revision(), 3);
}

// A stored id that cannot be parsed makes the getter throw instead of being skipped, and the
// exception reaches the caller through the awaited task. The other kinds are read from their own
// keys and are not affected.
TEST_F(FavoritesServiceTest, StoredIdThatIsNotANumberFailsTheGetter)
{
    Preferences::instance().setStringList("fav_movies", {"12", "abc"});
    EXPECT_THROW(test::await(FavoritesService::getMoviesIds()), FormatException);
    EXPECT_TRUE(test::await(FavoritesService::getSeriesIds()).isEmpty());
}

TEST_F(FavoritesServiceTest, MemoriserOverwritesWithNonEmptyValuesOnly)
{
    pair();
    // The changed record starts a pass. The failing get ends it before it can prune: none of these
    // members belongs to a stored favourites list.
    m_server.route("/api/favorites-get.php", test::HttpResponse::json("{}", 500));
    Preferences::instance().setString("fav_meta",
                                      R"({"series:9":{"name":"Nine","icon":""},"live:1":{"name":"Old","icon":"old.png"}})");

    // The channel's icon is left unset, so only its name may replace the stored one and old.png
    // must remain.
    LiveChannel channel;
    channel.streamId = 1;
    channel.name = "New";
    Series series;
    series.seriesId = 2;
    series.name = "Show";
    series.cover = "cover.png";
    test::await(FavoritesService::memoriserDepuisCatalogue({channel}, {}, {series}));

    // The changed member keeps its place, the new one goes to the end.
    EXPECT_EQ(Preferences::instance().getString("fav_meta"),
              R"({"series:9":{"name":"Nine","icon":""},"live:1":{"name":"New","icon":"old.png"},)"
              R"("series:2":{"name":"Show","icon":"cover.png"}})");
    // The pass runs in the background and is not part of the awaited task, so its request has to
    // be waited for.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_server.requestCount("/api/favorites-get.php") == 1; }));

    // The same data again changes nothing and starts no synchronisation;
    // nothing at all reads the store for empty lists.
    m_server.clearRequests();
    test::await(FavoritesService::memoriserDepuisCatalogue({channel}, {}, {series}));
    test::await(FavoritesService::memoriserDepuisCatalogue({}, {}, {}));
    // Changes to the display record alone do not raise the revision, which follows the lists.
    EXPECT_EQ(FavoritesService::revision(), 0);
    EXPECT_EQ(m_server.requestCount("/api/favorites-get.php"), 0);
}

// The catalogue still has 55, so it stays. 101 is gone, but its stored name "Canal Été" matches
// "Canal Ete" with accents ignored, so 201 takes its position and its icon. 77 is gone too and has
// no match; it is kept instead of being dropped.
TEST_F(FavoritesServiceTest, RemapperCarriesFavouritesOverToNewIds)
{
    Preferences::instance().setStringList("fav_live", ids({55, 101, 77}));
    Preferences::instance().setString("fav_meta", R"({"live:101":{"name":"Canal Été","icon":"old.png"},)"
                                                  R"("live:77":{"name":"Lost","icon":""}})");

    test::await(FavoritesService::remapperDepuisCatalogue(
        "live", CatalogueNames{{"55", "Foo"}, {"201", "Canal Ete"}, {"300", "Other"}}));

    EXPECT_EQ(storedFavorites("fav_live"), ids({55, 201, 77}));
    EXPECT_EQ(meta(), (QJsonObject{{"live:77", display("Lost", "")},
                                   {"live:55", display("Foo", "")},
                                   {"live:201", display("Canal Ete", "old.png")}}));
    EXPECT_EQ(FavoritesService::revision(), 1);
}

// With no id to replace, the list and revision stay untouched. The stored name "Mine" is not
// overwritten, and only the empty entry for 2 is filled. The unknown kind "nope" is ignored and
// adds no member to the record.
TEST_F(FavoritesServiceTest, RemapperWithEveryIdStillPresentOnlyFillsNames)
{
    Preferences::instance().setStringList("fav_movies", ids({1, 2}));
    Preferences::instance().setString("fav_meta", R"({"movie:1":{"name":"Mine","icon":""}})");

    test::await(FavoritesService::remapperDepuisCatalogue("movie", CatalogueNames{{"1", "Theirs"}, {"2", "Two"}}));
    test::await(FavoritesService::remapperDepuisCatalogue("nope", CatalogueNames{{"1", "X"}}));

    EXPECT_EQ(storedFavorites("fav_movies"), ids({1, 2}));
    EXPECT_EQ(meta(), (QJsonObject{{"movie:1", display("Mine", "")}, {"movie:2", display("Two", "")}}));
    EXPECT_EQ(FavoritesService::revision(), 0);
}

TEST_F(FavoritesServiceTest, KeysFollowTheActiveServerAccount)
{
    // An active account adds the suffix _a12 to the list and display keys, so each account has its
    // own favourites. It must be set before the toggle, which picks its keys from it.
    AccountsService::setActiveAccountIdForTests(12);
    test::await(FavoritesService::toggleMovie(3, "Three"));

    EXPECT_EQ(storedFavorites("fav_movies_a12"), ids({3}));
    EXPECT_FALSE(Preferences::instance().containsKey("fav_movies"));
    EXPECT_TRUE(Preferences::instance().containsKey("fav_meta_a12"));
}
