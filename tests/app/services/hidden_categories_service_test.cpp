/*
 * Checks the hidden categories service in the same way, with a local HTTP server and preferences
 * in a temporary directory. A run fetches the hidden ids and names, merges each kind with the
 * local list and its reference, stores the result and sends the full set back; the reference
 * follows only when that is accepted. The lists are treated as sets, so order alone is not a
 * change. Toggles and catalogue remapping work on the same keys. The fixture resets the singletons
 * and installs an accepting replace route, which tests override before starting a run.
 */
#include "services/hidden_categories_service.h"

#include "core/preferences.h"
#include "services/accounts_service.h"
#include "services/app_database.h"
#include "services/catalog_cache.h"
#include "services/playback_progress_service.h"
#include "services/playlist_identity.h"
#include "services/sync_identity.h"
#include "utils/device_type.h"
#include "http_test_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An absent key also reads as an empty list, so tests for "never written" check containsKey.
QStringList storedHidden(const QString &key)
{
    return Preferences::instance().getStringList(key).value_or(QStringList());
}

// Unlike the favourites record, each member maps "kind:id" straight to a name, for example
// "live:10" to "Sport".
QJsonObject storedNames()
{
    return QJsonDocument::fromJson(Preferences::instance().getString("hidden_meta").value_or(QString()).toUtf8())
        .object();
}

// Both arguments go in as raw JSON, so tests can pass malformed shapes. Without names the answer
// carries an empty object.
QByteArray hiddenAnswer(const QByteArray &hidden, const QByteArray &names = "{}")
{
    return R"({"success":true,"hidden":)" + hidden + R"(,"names":)" + names + "}";
}

class HiddenCategoriesServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::reloadForTests(m_dir.filePath("preferences.json"));
        AccountsService::resetForTests();
        SyncIdentity::resetForTests();
        HiddenCategoriesService::resetForTests();
        qputenv("ZUVEX_SERVICE_URL", m_server.baseUrl().toUtf8());
        // Accepts replaces by default. A test that needs another answer sets the same path again,
        // and the later route takes over.
        m_server.route("/api/hidden-set.php", test::HttpResponse::json(R"({"success":true})"));
    }

    // Runs without an identity send nothing, so each test that expects a request calls this first.
    // The user and account set here reappear in the request bodies.
    void pair()
    {
        ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
        test::await(SyncIdentity::poserTv(7, QStringLiteral("uid-1"), SyncIdentity::signOutEpoch()));
    }

    // Items of the latest replace, or an empty array if none was sent.
    QJsonArray sentItems() const
    {
        const auto sets = m_server.requestsTo("/api/hidden-set.php");
        return sets.isEmpty() ? QJsonArray() : QJsonDocument::fromJson(sets.last().body).object().value("items").toArray();
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_server;
};

// The name defaults to empty because an id whose name is unknown is still sent, with an empty
// name.
QJsonObject item(const char *type, const char *id, const char *name = "")
{
    return QJsonObject{{"type", type}, {"category_id", id}, {"name", name}};
}

} // namespace

TEST(HiddenCategoriesMerge, ThreeWaySetMerge)
{
    // The service's entries come first, without those removed here, followed by the local
    // additions. For local {A, C}, reference {A, B} and service {A, B, D}: B was removed here and
    // goes, D was added elsewhere and stays, C was added here and goes last, giving {A, D, C}.
    const struct
    {
        const char *name;
        QStringList local, reference, server, expected;
    } cases[] = {
        {"first synchronisation", {"A"}, {}, {"B"}, {"B", "A"}},
        {"removed here", {}, {"A"}, {"A"}, {}},
        {"added elsewhere", {"A"}, {"A"}, {"A", "B"}, {"A", "B"}},
        {"removed elsewhere", {"A", "B"}, {"A", "B"}, {"B"}, {"B"}},
        {"removed elsewhere, added here", {"A", "C"}, {"A"}, {}, {"C"}},
        {"removed and added on both sides", {"A", "C"}, {"A", "B"}, {"A", "B", "D"}, {"A", "D", "C"}},
        {"same set in another order", {"A", "B"}, {"A", "B"}, {"B", "A"}, {"B", "A"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mergeHidden(c.local, c.reference, c.server), c.expected);
    }
}

// With no reference stored, the local A and S1 count as additions and survive, although the
// service lists neither.
TEST_F(HiddenCategoriesServiceTest, FirstSynchronisationMergesAndSendsEveryKind)
{
    pair();
    Preferences::instance().setStringList("hidden_live_cats", {"A"});
    Preferences::instance().setStringList("hidden_series_cats", {"S1"});
    Preferences::instance().setString("hidden_meta", R"({"series:S1":"Mine"})");
    // Category ids are texts: " B " is trimmed, the number 42 becomes "42", null and the empty
    // text are skipped, and the second B is a duplicate. That leaves {B, 42}, and the local A
    // follows. A name given as a number, 7, is turned into text as well.
    m_server.route("/api/hidden-get.php",
                   test::HttpResponse::json(hiddenAnswer(R"({"live":[" B ",null,"",42,"B"],"series":[]})",
                                                   R"({"live":{"B":"Bee","42":7},"series":{"S1":"Theirs"}})")));

    test::await(HiddenCategoriesService::synchroniser(SyncIdentity::signOutEpoch()));

    EXPECT_EQ(storedHidden("hidden_live_cats"), (QStringList{"B", "42", "A"}));
    EXPECT_EQ(storedHidden("hidden_live_cats_ref"), (QStringList{"B", "42", "A"}));
    // Hidden here since the last confirmed set: stays, even if the service lists none.
    EXPECT_EQ(storedHidden("hidden_series_cats"), QStringList{"S1"});
    EXPECT_EQ(HiddenCategoriesService::revision(), 1);
    // The stored "Mine" wins over the service's "Theirs". A has no name on either side, so it gets
    // no member here.
    EXPECT_EQ(storedNames(), (QJsonObject{{"series:S1", "Mine"}, {"live:B", "Bee"}, {"live:42", "7"}}));
    EXPECT_EQ(sentItems(), (QJsonArray{item("live", "B", "Bee"), item("live", "42", "7"), item("live", "A"),
                                       item("series", "S1", "Mine")}));
    // The members go out in the service's order, not sorted by name.
    EXPECT_EQ(m_server.requestsTo("/api/hidden-get.php")[0].body, R"({"firebase_uid":"uid-1","account_id":7})");
    EXPECT_EQ(m_server.requestsTo("/api/hidden-set.php")[0].body,
              R"({"firebase_uid":"uid-1","account_id":7,"action":"replace","items":[)"
              R"({"type":"live","category_id":"B","name":"Bee"},{"type":"live","category_id":"42","name":"7"},)"
              R"({"type":"live","category_id":"A","name":""},{"type":"series","category_id":"S1","name":"Mine"}]})");
}

// A run still waiting on the service when the user signs out (or another
// user takes the screen) belongs to the previous owner: it must write back
// none of its lists, names or references.
TEST_F(HiddenCategoriesServiceTest, RunWaitingDuringASignOutWritesNothingBack)
{
    AppDatabase::resetForTests();
    CatalogCache::resetForTests();
    PlaybackProgressService::resetForTests();
    AppDatabase::ensureInitialized();
    const QByteArray hidden = hiddenAnswer(R"({"live":["B"],"movie":[],"series":[]})", R"({"live":{"B":"Bee"}})");
    using Change = std::function<QCoro::Task<>()>;
    const struct
    {
        const char *name;
        // Selects which of the two requests is delayed, and so the point at which the run is
        // suspended when the owner changes.
        bool duringGet;
        Change change;
    } cases[] = {
        {"sign-out during the get", true,
         []() -> QCoro::Task<> {
             co_await PlaylistIdentity::oublier();
             co_await SyncIdentity::oublierTv();
         }},
        {"sign-out during the replace", false,
         []() -> QCoro::Task<> {
             co_await PlaylistIdentity::oublier();
             co_await SyncIdentity::oublierTv();
         }},
        {"another user during the get", true,
         []() -> QCoro::Task<> {
             co_await SyncIdentity::poserTv(8, QStringLiteral("uid-2"), SyncIdentity::signOutEpoch());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pair();
        Preferences::instance().setStringList("hidden_live_cats", {"A"});
        // Both answers are built anew for each case, so the delay set on one does not carry over
        // into the next.
        test::HttpResponse get = test::HttpResponse::json(hidden);
        test::HttpResponse set = test::HttpResponse::json(R"({"success":true})");
        (c.duringGet ? get : set).delayMs = 400;
        m_server.route("/api/hidden-get.php", get);
        m_server.route("/api/hidden-set.php", set);
        m_server.clearRequests();
        const char *waitingOn = c.duringGet ? "/api/hidden-get.php" : "/api/hidden-set.php";

        // Started without being awaited, with the epoch of the owner who is about to leave.
        QCoro::Task<> run = HiddenCategoriesService::synchroniser(SyncIdentity::signOutEpoch());
        // Waits until the chosen request has arrived, so the change lands while the run is
        // suspended on it and not before.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.requestCount(waitingOn) == 1; }));
        test::await(c.change());
        // Taken after the change and before the run resumes: any later difference can only come
        // from the old run.
        const QStringList liveAfterChange = storedHidden("hidden_live_cats");
        const std::optional<QString> namesAfterChange = Preferences::instance().getString("hidden_meta");
        test::await(std::move(run));

        EXPECT_EQ(storedHidden("hidden_live_cats"), liveAfterChange);
        EXPECT_EQ(Preferences::instance().getString("hidden_meta"), namesAfterChange);
        EXPECT_FALSE(Preferences::instance().containsKey("hidden_live_cats_ref"));
        // A run interrupted during its get must not go on to the replace. In the other case the
        // replace had already been sent when the owner changed.
        EXPECT_EQ(m_server.requestCount("/api/hidden-set.php"), c.duringGet ? 0 : 1);
        test::await(SyncIdentity::oublierTv());
        // Clears the stored keys so that the next case starts with no lists, names or references
        // from this one.
        for (const QString &key : Preferences::instance().keys())
            Preferences::instance().remove(key);
    }
}

// A kind that the hiddenAnswer leaves out, or gives as something else than an
// array, must not count as "the service holds none": that would unhide here,
// and on the service, everything hidden before.
TEST_F(HiddenCategoriesServiceTest, KindMissingFromTheAnswerIsKeptAndSentBack)
{
    pair();
    // C was hidden here after the last confirmed set {A}. An unusable live member keeps both ids.
    // An explicit empty array means A was unhidden elsewhere, so A goes, while C stays as a local
    // addition.
    const struct
    {
        const char *name;
        QByteArray hidden;
        QStringList expectedLive;
    } cases[] = {
        {"member missing", R"({"movie":[]})", {"A", "C"}},
        {"member not an array", R"({"live":"A"})", {"A", "C"}},
        {"explicit empty array", R"({"live":[]})", {"C"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::instance().setStringList("hidden_live_cats", {"A", "C"});
        Preferences::instance().setStringList("hidden_live_cats_ref", {"A"});
        m_server.route("/api/hidden-get.php", test::HttpResponse::json(hiddenAnswer(c.hidden)));

        test::await(HiddenCategoriesService::synchroniser(SyncIdentity::signOutEpoch()));

        EXPECT_EQ(storedHidden("hidden_live_cats"), c.expectedLive);
        EXPECT_EQ(storedHidden("hidden_live_cats_ref"), c.expectedLive);
        // The replace is checked along with the storage: it must carry the same ids, or the
        // service would be told to unhide the ones left out.
        QStringList sent;
        for (const QJsonValue &v : sentItems())
            sent << v["category_id"].toString();
        EXPECT_EQ(sent, c.expectedLive);
    }
}

// The merge gives the service's order {B, A}, but the set is the same, so the local list is not
// rewritten and the revision stays at 0. The reference is still confirmed, in the merged order.
TEST_F(HiddenCategoriesServiceTest, SameSetInAnotherOrderKeepsTheLocalOrder)
{
    pair();
    Preferences::instance().setStringList("hidden_movies_cats", {"A", "B"});
    Preferences::instance().setStringList("hidden_movies_cats_ref", {"A", "B"});
    m_server.route("/api/hidden-get.php", test::HttpResponse::json(hiddenAnswer(R"({"movie":["B","A"]})")));

    test::await(HiddenCategoriesService::synchroniser(SyncIdentity::signOutEpoch()));

    EXPECT_EQ(storedHidden("hidden_movies_cats"), (QStringList{"A", "B"}));
    EXPECT_EQ(storedHidden("hidden_movies_cats_ref"), (QStringList{"B", "A"}));
    EXPECT_EQ(HiddenCategoriesService::revision(), 0);
}

// Here the refusal is in the body, success false. The merged list {B, A} is already stored and has
// raised the revision, but no reference is written, so the next run does not take this set as
// agreed.
TEST_F(HiddenCategoriesServiceTest, RefusedReplaceLeavesTheReference)
{
    pair();
    Preferences::instance().setStringList("hidden_live_cats", {"A"});
    m_server.route("/api/hidden-get.php", test::HttpResponse::json(hiddenAnswer(R"({"live":["B"]})")));
    m_server.route("/api/hidden-set.php", test::HttpResponse::json(R"({"success":false})"));

    test::await(HiddenCategoriesService::synchroniser(SyncIdentity::signOutEpoch()));

    EXPECT_EQ(storedHidden("hidden_live_cats"), (QStringList{"B", "A"}));
    EXPECT_FALSE(Preferences::instance().containsKey("hidden_live_cats_ref"));
    EXPECT_EQ(HiddenCategoriesService::revision(), 1);
}

// Covers an error status and an answer whose hidden member is an array instead of an object. Both
// end the run before the merge, so nothing is sent back and no names record is created.
TEST_F(HiddenCategoriesServiceTest, FailedOrMalformedAnswerWritesNothing)
{
    pair();
    Preferences::instance().setStringList("hidden_live_cats", {"A"});
    for (const test::HttpResponse &response :
         {test::HttpResponse::json("{}", 500), test::HttpResponse::json(R"({"success":true,"hidden":["A"]})")}) {
        m_server.route("/api/hidden-get.php", response);
        test::await(HiddenCategoriesService::synchroniser(SyncIdentity::signOutEpoch()));
    }
    EXPECT_EQ(m_server.requestCount("/api/hidden-set.php"), 0);
    EXPECT_FALSE(Preferences::instance().containsKey("hidden_meta"));
}

// A second call is dropped, not queued: its task is complete at once, without waiting for the
// first run. The favourites service, by contrast, runs one more pass for such calls.
TEST_F(HiddenCategoriesServiceTest, CallDuringARunIsDropped)
{
    pair();
    m_server.route("/api/hidden-get.php", test::HttpResponse::json(hiddenAnswer("{}")));

    QCoro::Task<> first = HiddenCategoriesService::synchroniser(SyncIdentity::signOutEpoch());
    QCoro::Task<> second = HiddenCategoriesService::synchroniser(SyncIdentity::signOutEpoch());
    EXPECT_TRUE(second.isReady());
    test::await(std::move(second));
    test::await(std::move(first));

    EXPECT_EQ(m_server.requestCount("/api/hidden-get.php"), 1);
}

TEST_F(HiddenCategoriesServiceTest, WithoutIdentityNothingIsSent)
{
    test::await(HiddenCategoriesService::synchroniser(SyncIdentity::signOutEpoch()));
    EXPECT_TRUE(m_server.requests().isEmpty());
}

// Hiding adds the id at the end and toggling again removes it, so {1, 2} comes back in its old
// order. Each toggle raises the revision and emits the signal once. No name is passed, so no names
// record is created.
TEST_F(HiddenCategoriesServiceTest, ToggleTwiceRestoresTheList)
{
    Preferences::instance().setStringList("hidden_series_cats", {"1", "2"});
    QSignalSpy revisions(HiddenCategoriesService::instance(), &HiddenCategoriesService::revisionChanged);

    test::await(HiddenCategoriesService::toggleSeries("3"));
    EXPECT_EQ(test::await(HiddenCategoriesService::getSeriesHidden()), (QSet<QString>{"1", "2", "3"}));
    test::await(HiddenCategoriesService::toggleSeries("3"));

    EXPECT_EQ(storedHidden("hidden_series_cats"), (QStringList{"1", "2"}));
    EXPECT_EQ(HiddenCategoriesService::revision(), 2);
    EXPECT_EQ(revisions.count(), 2);
    EXPECT_FALSE(Preferences::instance().containsKey("hidden_meta"));
}

// The id is still in the catalogue, so only its name is refreshed: the catalogue's "Sports"
// replaces "Sport", whereas the favourites service keeps a stored name. The list is unchanged and
// the revision stays at 0.
TEST_F(HiddenCategoriesServiceTest, RemapperOfARenamedCategoryOnlyUpdatesItsName)
{
    pair();
    // The name change starts a run, which this failing answer ends before it can touch the stored
    // data.
    m_server.route("/api/hidden-get.php", test::HttpResponse::json("{}", 500));
    Preferences::instance().setStringList("hidden_live_cats", {"10"});
    Preferences::instance().setString("hidden_meta", R"({"live:10":"Sport"})");

    test::await(HiddenCategoriesService::remapperDepuisCatalogue("live", CatalogueNames{{"10", "Sports"}}));

    EXPECT_EQ(storedHidden("hidden_live_cats"), QStringList{"10"});
    EXPECT_EQ(storedNames(), (QJsonObject{{"live:10", "Sports"}}));
    EXPECT_EQ(HiddenCategoriesService::revision(), 0);
    // The run goes on in the background after the remapping has returned, so its request has to be
    // waited for.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_server.requestCount("/api/hidden-get.php") == 1; }));
}

// 5 is still in the catalogue and stays. 10 is gone, but its stored name "|FR| Action HD" matches
// the catalogue's "Action" despite the prefix and the quality tag, so 20 takes its position. Only
// one replacement is made, although 21 has a similar name.
TEST_F(HiddenCategoriesServiceTest, RemapperCarriesHiddenIdsOverToNewIds)
{
    Preferences::instance().setStringList("hidden_movies_cats", {"5", "10"});
    Preferences::instance().setString("hidden_meta", R"({"movie:10":"|FR| Action HD","movie:5":"Kids"})");

    test::await(HiddenCategoriesService::remapperDepuisCatalogue(
        "movie", CatalogueNames{{"5", "Kids"}, {"20", "Action"}, {"21", "FR: Action"}}));

    EXPECT_EQ(storedHidden("hidden_movies_cats"), (QStringList{"5", "20"}));
    // The member of the old id is removed and the new id takes the catalogue's name, not the
    // stored one.
    EXPECT_EQ(storedNames(), (QJsonObject{{"movie:5", "Kids"}, {"movie:20", "Action"}}));
    EXPECT_EQ(HiddenCategoriesService::revision(), 1);
}
