/*
 * Drives the television home's synchronisation pass against a local HTTP server, with preferences
 * in a temporary folder and the login in a memory store. A test usually pairs a device through
 * paired(), sets the service's reply through answer(), runs one pass, then compares what was
 * stored, cached, requested and logged. The services are process-wide, so they are reset before
 * each test, and again inside the loops that need several installations. The sign-out tests let a
 * pass or an answer overlap a sign-out and check that nothing of the account left behind is
 * written again.
 */
#include "screens/tv/tv_home_screen.h"

#include "screens/tv/tv_settings_screen.h"
#include "services/playback_progress_service.h"
#include "services/playlist_identity.h"
#include "services/sync_identity.h"
#include "services/tv_device_service.h"

#include "fresh_services.h"
#include "http_test_server.h"
#include "log_capture.h"
#include "memory_secure_store.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace std::chrono_literals;

namespace {

// The two logins differ in every field, so a check against one of them cannot pass on a leftover
// of the other.
const XtreamCredentials kLoginA{QStringLiteral("Salon"), QStringLiteral("jean"), QStringLiteral("http://a.example:8080"),
                                QStringLiteral("pw")};
const XtreamCredentials kLoginB{QStringLiteral("Chambre"), QStringLiteral("marie"), QStringLiteral("http://b.example"),
                                QStringLiteral("pw2")};
// Only the presence of this list in the cache counts: cached() does not look at what it holds.
const QList<XtCategory> kHomeCategories{{QStringLiteral("1"), QStringLiteral("Action"), 0}};

// Builds the body of a successful tv-sync reply. An empty uid, an absent login and a false m3u
// leave their keys out of the object altogether, so a row can show how a pass treats an absent
// field.
QByteArray syncAnswer(qint64 account, const QString &uid, const std::optional<XtreamCredentials> &login,
                      bool m3u = false)
{
    QJsonObject answer{{QStringLiteral("success"), true}, {QStringLiteral("account_id"), account}};
    if (!uid.isEmpty())
        answer.insert(QStringLiteral("firebase_uid"), uid);
    if (m3u)
        answer.insert(QStringLiteral("status"), QStringLiteral("m3u_unsupported"));
    // The host travels under the key serverUrl; the other three keys bear the names of the fields.
    if (login)
        answer.insert(QStringLiteral("credentials"),
                      QJsonObject{{QStringLiteral("playlistName"), login->playlistName},
                                  {QStringLiteral("username"), login->username},
                                  {QStringLiteral("serverUrl"), login->host},
                                  {QStringLiteral("password"), login->password}});
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// The folder that holds the preference file. Taken away (a file stands in
// its place), every write of the preferences to disk fails until it is
// given back, as on a disk that refuses writes.
class PreferenceFolder
{
public:
    explicit PreferenceFolder(QString path)
        : m_path(std::move(path))
    {
    }
    QString file() const { return m_path + QStringLiteral("/preferences.json"); }
    void takeAway() const
    {
        // Pending writes land before the folder moves, so what was set earlier is kept in the
        // moved folder and only later writes meet the blocker. The rename needs the folder to
        // exist on disk already.
        test::await(Preferences::instance().flush());
        ASSERT_TRUE(QDir().rename(m_path, m_path + QStringLiteral("-away")));
        // Opening for writing creates the file, and a folder of the same name cannot be made while
        // it stands there.
        QFile blocker(m_path);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    void giveBack() const
    {
        // The reverse order of takeAway(): the blocking file must go first, because the folder
        // cannot return to a path that is still occupied.
        ASSERT_TRUE(QFile::remove(m_path));
        ASSERT_TRUE(QDir().rename(m_path + QStringLiteral("-away"), m_path));
    }

private:
    // Kept without a trailing slash, since both the file name and the "-away" suffix are appended
    // straight to it.
    QString m_path;
};

// Each test starts on an empty preference file with its own server and secure store. Passes run
// when a test calls runPass() or starts a state, not because a timer happened to fire.
class TvHomeScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
        CredentialsStore::setStorage(m_store);
        // Sends the service calls to the local server, whose base address is known only once it
        // exists.
        qputenv("ZUVEX_SERVICE_URL", m_service.baseUrl().toUtf8());
        // With an hour between ticks no second pass can slip in and change the request counts or
        // the refresh counter during a test.
        TvHomeScreenState::setSyncIntervalForTests(1h);
    }
    void TearDown() override
    {
        // The interval is static and outlives the test, so the value set in SetUp or in a test
        // body must not leak into the next one.
        TvHomeScreenState::setSyncIntervalForTests(30s);
        CredentialsStore::resetForTests();
    }

    // A device paired with `account` on `login`, its catalogue cached.
    void paired(std::optional<qint64> account, const XtreamCredentials &login)
    {
        // The login goes to the secure store, while the mode, the playlist signature and the
        // account id go to the preferences. A pass compares its answer with these, so all of them
        // must agree before it runs.
        ASSERT_TRUE(test::await(CredentialsStore::ecrireXtream(login)));
        Preferences::instance().setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
        test::await(PlaylistIdentity::reconcilier(login));
        // Without an account the device has a login but no id, no cached list and no active
        // account, as in the "no account stored" row below.
        if (account) {
            // The sign-out epoch is read at the moment of the call, so the id counts as stored
            // after the latest sign-out and is kept.
            test::await(TvDeviceService::memoriserCompte(*account, SyncIdentity::signOutEpoch()));
            test::await(CatalogCache::ecrire(*account, CatalogKind::liveCategories, kHomeCategories, QString()));
            ContentProvider::instance()->setActiveAccount(*account);
        }
        ContentProvider::instance()->setCredentials(login);
    }
    // Sets the reply to the tv-sync requests that follow. A status such as 500 plays a failing
    // service.
    void answer(const QByteArray &body, int status = 200)
    {
        m_service.route(QStringLiteral("/api/tv-sync.php"), test::HttpResponse::json(body, status));
    }
    // Waits for the whole pass, user data included, so the checks after it see its final result.
    void runPass(TvHomeScreenState &state) { test::await(state._synchroniser()); }
    // The user-data requests made, in order.
    QStringList dataRequests() const
    {
        // Keeps the last part of each path, "/api/hidden-get.php" giving "hidden-get.php". The
        // tv-sync call is left out, so an empty list means that the pass stopped at the answer.
        QStringList out;
        for (const test::HttpRequest &r : m_service.requests())
            if (!r.path.endsWith(QStringLiteral("tv-sync.php")))
                out << r.path.section(u'/', -1);
        return out;
    }
    static bool cached(qint64 account)
    {
        return test::await(CatalogCache::lire<XtCategory>(account, CatalogKind::liveCategories, QString()))
            .has_value();
    }

    // Declared first, so destroyed last: the folder is still there while the server and the store
    // go.
    QTemporaryDir m_dir;
    test::HttpTestServer m_service;
    // Shared with CredentialsStore, so a test can flip `failing` or `deferred` on the very store
    // in use.
    std::shared_ptr<test::MemorySecureStore> m_store = std::make_shared<test::MemorySecureStore>();
};

} // namespace

TEST_F(TvHomeScreenTest, PassDecidesBetweenDataSyncIgnoringAndApplying)
{
    // One row per decision: `stored` is the account id on the device before the pass, with login A
    // in place in every row. `applied` expects exactly one rebuild of the sections, `dataSynced`
    // at least one request beyond tv-sync.
    struct Case
    {
        const char *name;
        std::optional<qint64> stored;
        QByteArray answer;
        bool applied;
        bool dataSynced;
    };
    // A new password alone does not make another playlist: its row expects the user data to
    // synchronise without any rebuild.
    XtreamCredentials newPassword = kLoginA;
    newPassword.password = QStringLiteral("changed");
    // Another host does make another playlist, even under the same account: 42 stays 42 and the
    // answer is still applied.
    XtreamCredentials otherServer = kLoginA;
    otherServer.host = QStringLiteral("http://c.example");
    const Case cases[] = {
        {"same account and playlist", 42, syncAnswer(42, "u1", kLoginA), false, true},
        {"only the password changed", 42, syncAnswer(42, "u1", newPassword), false, true},
        {"same account, static M3U", 42, syncAnswer(42, "u1", std::nullopt, true), false, true},
        {"other account, static M3U", 42, syncAnswer(43, "u1", std::nullopt, true), false, false},
        {"same account, other server", 42, syncAnswer(42, "u1", otherServer), true, true},
        {"no account stored, same login", std::nullopt, syncAnswer(42, "u1", kLoginA), true, true},
        {"other account", 42, syncAnswer(43, "u1", kLoginB), true, true},
        {"no cloud user known", 42, syncAnswer(42, "", kLoginA), false, false},
        {"service fails", 42, "<html>", false, false},
    };
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh installation each time.
        test::resetServices(m_dir.filePath(QStringLiteral("preferences-%1.json").arg(++run)));
        ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
        CredentialsStore::setStorage(m_store);
        // The secure store is shared by all rows, so login A is written again over whatever an
        // applied row left there.
        paired(c.stored, kLoginA);
        // The checks on requests must count those of this row alone.
        m_service.clearRequests();
        answer(c.answer);
        test::LogCapture log;

        TvHomeScreenState state;
        QSignalSpy rebuilt(&state, &TvHomeScreenState::sectionKeysChanged);
        // Taken before the pass, to tell afterwards which keys changed.
        const QStringList keys = state.sectionKeys();
        runPass(state);

        EXPECT_EQ(rebuilt.size(), c.applied ? 1 : 0);
        EXPECT_EQ(state.refreshCounter(), c.applied ? 1 : 0);
        EXPECT_EQ(dataRequests().isEmpty(), !c.dataSynced) << dataRequests().join(u',').toStdString();
        // Expected in one row and no other, so the check also fails when the line is logged for an
        // answer that was not ignored for that reason.
        EXPECT_EQ(log.anyContains(QStringLiteral("tv-sync: compte actif en M3U statique, changement ignoré")),
                  QString::fromUtf8(c.name) == QLatin1String("other account, static M3U"));
        if (c.applied) {
            // An applied account changes only some keys. With the counter at 1, entries 0 and 4
            // end in "-1" and entry 1 differs from before, while entry 5 keeps its key and so its
            // section.
            EXPECT_NE(state.sectionKeys().at(1), keys.at(1));
            EXPECT_EQ(state.sectionKeys().at(0), QStringLiteral("accueil-1"));
            EXPECT_EQ(state.sectionKeys().at(4), QStringLiteral("favoris-1"));
            EXPECT_EQ(state.sectionKeys().at(5), keys.at(5));
        } else {
            EXPECT_EQ(state.sectionKeys(), keys);
            EXPECT_EQ(ContentProvider::instance()->api()->credentials(), kLoginA);
        }
    }
}

TEST_F(TvHomeScreenTest, UserDataSynchronisesInItsOrderWithTheSyncIdentity)
{
    paired(42, kLoginA);
    answer(syncAnswer(42, "u1", kLoginA));
    TvHomeScreenState state;
    runPass(state);
    // The identity comes from the answer: paired() stored the account but no uid.
    EXPECT_EQ(SyncIdentity::firebaseUid(), QStringLiteral("u1"));
    EXPECT_EQ(SyncIdentity::accountId(), 42);
    const QStringList requests = dataRequests();
    // Stops here on a shorter list, since first() on an empty one is undefined.
    ASSERT_GE(requests.size(), 3);
    EXPECT_EQ(requests.first(), QStringLiteral("favorites-get.php"));
    EXPECT_LT(requests.indexOf(QStringLiteral("hidden-get.php")), requests.indexOf(QStringLiteral("progress-get.php")));
    // indexOf gives -1 for an absent request, which would pass the comparison above; a position
    // over 0 proves that the hidden categories were asked for, after the favourites.
    EXPECT_GT(requests.indexOf(QStringLiteral("hidden-get.php")), 0);
}

TEST_F(TvHomeScreenTest, NewAccountIsStoredThenTheOldCacheGoesAndTheSectionsRebuild)
{
    paired(7, kLoginA);
    // Shows that the old cache exists, so that its absence after the pass means it was removed.
    ASSERT_TRUE(cached(7));
    answer(syncAnswer(43, "u2", kLoginB));
    test::LogCapture log;
    TvHomeScreenState state;
    runPass(state);

    EXPECT_EQ(test::await(CredentialsStore::lireXtream()), kLoginB);
    Preferences &prefs = Preferences::instance();
    EXPECT_EQ(prefs.getString(QStringLiteral("login_mode")), QStringLiteral("xtream"));
    EXPECT_EQ(prefs.getInt(QStringLiteral("tv_account_id")), 43);
    // The signature must follow the login, or the next pass would compare its answer with the old
    // playlist.
    EXPECT_EQ(prefs.getString(QStringLiteral("playlist_signature")), PlaylistIdentity::empreinte(kLoginB));
    EXPECT_FALSE(cached(7));
    EXPECT_EQ(ContentProvider::instance()->compteActif(), 43);
    EXPECT_EQ(ContentProvider::instance()->api()->credentials(), kLoginB);
    EXPECT_EQ(state.playlistName(), QStringLiteral("Chambre"));
    EXPECT_EQ(state.refreshCounter(), 1);
    EXPECT_TRUE(log.anyContains(QStringLiteral("tv-sync: compte 43 appliqué, listes rechargées")));
    // The user data goes to the new account.
    const QList<test::HttpRequest> gets = m_service.requestsTo(QStringLiteral("/api/favorites-get.php"));
    // A single request, carrying 43, shows that the user data waited for the new account to be in
    // place and was not asked for 7 first.
    ASSERT_EQ(gets.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(gets.first().body).object().value(QStringLiteral("account_id")).toInt(), 43);

    // The next pass finds everything in place: data only.
    m_service.clearRequests();
    // The service still answers 43 with login B, which now equals what is stored, so the counter
    // stays at 1.
    runPass(state);
    EXPECT_EQ(state.refreshCounter(), 1);
    EXPECT_FALSE(dataRequests().isEmpty());
}

TEST_F(TvHomeScreenTest, AFailedLoginWriteLeavesTheAccountAndPlaylistAsTheyWere)
{
    paired(7, kLoginA);
    // Read before the pass for comparison. value() throws if paired() stored no signature, so the
    // test cannot go on without one.
    const QString signature = Preferences::instance().getString(QStringLiteral("playlist_signature")).value();
    answer(syncAnswer(43, "u2", kLoginB));
    // The login is the first thing a pass has to store. When that write fails, the account id, the
    // signature, the cache and the provider must all stay on account 7, or the device would pair a
    // new account with an old login.
    m_store->failing = true;
    test::LogCapture log;
    TvHomeScreenState state;
    runPass(state);
    // Writes work again from here on, which the second pass below relies on.
    m_store->failing = false;

    EXPECT_EQ(test::await(CredentialsStore::lireXtream()), kLoginA);
    EXPECT_EQ(Preferences::instance().getInt(QStringLiteral("tv_account_id")), 7);
    EXPECT_EQ(Preferences::instance().getString(QStringLiteral("playlist_signature")), signature);
    EXPECT_TRUE(cached(7));
    EXPECT_EQ(ContentProvider::instance()->compteActif(), 7);
    EXPECT_EQ(ContentProvider::instance()->api()->credentials(), kLoginA);
    EXPECT_EQ(state.refreshCounter(), 0);
    EXPECT_TRUE(log.anyContains(QStringLiteral("tv-sync: identifiants non enregistrés, compte 43 non appliqué")));

    // The next pass applies it.
    runPass(state);
    EXPECT_EQ(state.refreshCounter(), 1);
    EXPECT_EQ(Preferences::instance().getInt(QStringLiteral("tv_account_id")), 43);
}

TEST_F(TvHomeScreenTest, StoredAccountReachesTheCatalogueBeforeTheSectionsMayLoad)
{
    paired(42, kLoginA);
    // Drops the active account that paired() set, so it can only come back from the stored id.
    ContentProvider::resetForTests();
    // The service fails, so the account cannot come from an answer either.
    answer("{}", 500);
    TvHomeScreenState state;
    std::optional<qint64> accountWhenReady;
    // The account is noted inside the signal: read after the wait, it could have been set later
    // than the moment the sections were allowed to load.
    QObject::connect(&state, &TvHomeScreenState::sectionsReadyChanged,
                     [&] { accountWhenReady = ContentProvider::instance()->compteActif(); });
    EXPECT_FALSE(state.sectionsReady());
    state.start();
    QTRY_VERIFY_WITH_TIMEOUT(state.sectionsReady(), 5000);
    EXPECT_EQ(accountWhenReady, 42);

    // A stored id that cannot be read does not keep the sections waiting.
    Preferences::instance().setString(QStringLiteral("tv_account_id"), QStringLiteral("42"));
    TvHomeScreenState other;
    other.start();
    QTRY_VERIFY_WITH_TIMEOUT(other.sectionsReady(), 5000);
}

// A pass still waiting on the service when the user signs out belongs to
// the account it started for: no later step of it may run, and none of that
// account's resume positions may come back, whichever step was waiting.
TEST_F(TvHomeScreenTest, APassWaitingDuringASignOutBringsNothingOfTheOldAccountBack)
{
    // A complete resume position, 600 seconds into a film of 5400. If the pass stored it, both
    // reads at the end of the loop would find it.
    const QByteArray positions =
        R"({"success":true,"progress":[{"type":"movie","stream_id":8,"position_sec":600,"duration_sec":5400,)"
        R"("updated_at":"2024-05-01T10:00:00Z"}]})";
    int run = 0;
    // Each run delays one of the three user-data requests, so the sign-out falls in a different
    // step every time.
    for (const char *waiting : {"/api/favorites-get.php", "/api/hidden-get.php", "/api/progress-get.php"}) {
        SCOPED_TRACE(waiting);
        test::resetServices(m_dir.filePath(QStringLiteral("sign-out-%1.json").arg(++run)));
        ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
        CredentialsStore::setStorage(m_store);
        paired(42, kLoginA);
        answer(syncAnswer(42, "u1", kLoginA));
        const auto route = [&](const char *path, const QByteArray &body, int status) {
            test::HttpResponse response = test::HttpResponse::json(body, status);
            // QByteArray compares the text of the paths; two plain char pointers would compare
            // addresses. The 400 ms leave time for the sign-out steps to finish before the reply.
            if (QByteArray(path) == waiting)
                response.delayMs = 400;
            m_service.route(QString::fromLatin1(path), response);
        };
        // Both fail, yet the pass goes on to the next step: the third run depends on it reaching
        // the progress request.
        route("/api/favorites-get.php", "{}", 500);
        route("/api/hidden-get.php", "{}", 500);
        route("/api/progress-get.php", positions, 200);
        m_service.clearRequests();

        TvHomeScreenState state;
        // The task starts running when it is called and is kept without being awaited, so the
        // sign-out can take place beside it.
        QCoro::Task<> pass = state._synchroniser();
        // Once the server has the request, the pass is known to be suspended on that very step.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_service.requestCount(QString::fromLatin1(waiting)) == 1; }));
        const qsizetype sentBefore = m_service.requests().size();
        test::await(TvDeviceService::oublierCompte());
        test::await(PlaylistIdentity::oublier());
        test::await(SyncIdentity::oublierTv());
        // The pass runs to its end before anything is checked, so a late step would have had its
        // chance, and it ends before `state` is destroyed.
        test::await(std::move(pass));

        // An unchanged count means that no step after the waiting one sent its request.
        EXPECT_EQ(m_service.requests().size(), sentBefore) << dataRequests().join(u',').toStdString();
        EXPECT_TRUE(test::await(PlaybackProgressService::reprises(42)).isEmpty());
        EXPECT_FALSE(test::await(PlaybackProgressService::lire(42, 8, QStringLiteral("movie"))).has_value());
    }
}

// Whoever asks the device synchronisation, not only the home: an answer
// that lands after the user signed out stores nothing of the account left,
// neither its identity nor its account id, and no user data of it is asked
// for or kept.
TEST_F(TvHomeScreenTest, AnAnswerLandingAfterASignOutStoresNothingWhoeverAsked)
{
    paired(42, kLoginA);
    // The device knows its user before the request, so the checks on the identity show that it was
    // forgotten and not put back.
    test::await(SyncIdentity::poserTv(42, QStringLiteral("u1"), SyncIdentity::signOutEpoch()));
    // The three routes would return usable data, so any request that was still made would leave
    // something to find.
    m_service.route(QStringLiteral("/api/favorites-get.php"),
                    test::HttpResponse::json(R"({"success":true,"favorites":{"live":["6"]}})"));
    m_service.route(QStringLiteral("/api/hidden-get.php"),
                    test::HttpResponse::json(R"({"success":true,"hidden":{"movie":["12"]},"names":{}})"));
    m_service.route(QStringLiteral("/api/progress-get.php"),
                    test::HttpResponse::json(R"({"success":true,"progress":[{"type":"movie","stream_id":8,)"
                                             R"("position_sec":600,"duration_sec":5400,)"
                                             R"("updated_at":"2024-05-01T10:00:00Z"}]})"));
    // The user signs out while the request waits on the service, which
    // answers once the sign-out has ended.
    TvSettingsScreenState settings;
    std::optional<bool> signedOut;
    m_service.route(QStringLiteral("/api/tv-sync.php"), [&](const test::HttpRequest &) {
        // The sign-out runs inside the handler, so the reply cannot leave before it has ended. The
        // check lets only the first request sign out.
        if (!signedOut)
            signedOut = test::await(TvSettingsScreenState::signOut(&settings));
        return test::HttpResponse::json(syncAnswer(42, QStringLiteral("u1"), kLoginA));
    });

    // A caller of its own: the device synchronisation, what it brings
    // stored, then the user data synchronised, each with the sign-out epoch
    // that the answer carries.
    const auto secondCaller = []() -> QCoro::Task<> {
        const std::optional<TvSyncResult> answer = co_await TvDeviceService::synchroniser();
        if (!answer)
            co_return;
        // The epoch is the one carried by the answer. Read from SyncIdentity here, it would
        // already count the sign-out, and the writes below would pass for those of the current
        // session.
        const quint64 epoch = answer->signOutEpoch;
        co_await SyncIdentity::poserTv(answer->accountId, answer->firebaseUid, epoch);
        co_await TvDeviceService::memoriserCompte(answer->accountId, epoch);
        co_await FavoritesService::synchroniser(epoch);
        co_await HiddenCategoriesService::synchroniser(epoch);
        co_await PlaybackProgressService::synchroniser(answer->accountId, answer->firebaseUid, epoch);
    };
    test::await(secondCaller());

    // Comes first: if the handler had not run, or the sign-out had failed, the checks below would
    // prove nothing.
    ASSERT_EQ(signedOut, true);
    EXPECT_EQ(SyncIdentity::tvUid(), std::nullopt);
    EXPECT_EQ(SyncIdentity::tvAccountId(), std::nullopt);
    EXPECT_EQ(dataRequests().join(u',').toStdString(), "");
    test::await(Preferences::instance().flush());
    // The device id is the one key that outlives a sign-out; an account id or an identity stored
    // late would show up in this list.
    EXPECT_EQ(Preferences::instance().keys().join(u',').toStdString(), "tv_device_id");
    EXPECT_TRUE(test::await(PlaybackProgressService::reprises(42)).isEmpty());
    EXPECT_FALSE(test::await(PlaybackProgressService::lire(42, 8, QStringLiteral("movie"))).has_value());
}

TEST_F(TvHomeScreenTest, PassesRunAtOnceAndOnEveryTickUntilTheHomeGoes)
{
    TvHomeScreenState::setSyncIntervalForTests(100ms);
    // A failing reply shows as well that a failed pass does not stop the following ones.
    answer("{}", 500);
    // On the heap, so that the test can end its life while the timer is running.
    auto *state = new TvHomeScreenState;
    state->start();
    // One request comes from the start and at least two from ticks.
    QTRY_VERIFY_WITH_TIMEOUT(m_service.requestCount(QStringLiteral("/api/tv-sync.php")) >= 3, 5000);
    delete state;
    const int made = m_service.requestCount(QStringLiteral("/api/tv-sync.php"));
    // Longer than three intervals of 100 ms, so a timer that was still alive would exceed the
    // limit below.
    QTest::qWait(350);
    // One more is allowed, for a request already on its way when the state was deleted.
    EXPECT_LE(m_service.requestCount(QStringLiteral("/api/tv-sync.php")), made + 1);
}

TEST_F(TvHomeScreenTest, SwitchingTabsAndTheBackPolicyWithoutSections)
{
    TvHomeScreenState state;
    QSignalSpy tabs(&state, &TvHomeScreenState::currentTabChanged);
    QSignalSpy exit(&state, &TvHomeScreenState::exitRequested);
    QSignalSpy menu(&state, &TvHomeScreenState::menuFocusRequested);

    // Neither the tab already shown nor index 9 counts as a change, so no signal goes out.
    state._switchTo(0);
    state._switchTo(9);
    EXPECT_EQ(tabs.size(), 0);
    // On tab 0 there is nowhere to go back to, so the refused back asks to leave.
    state.backRefused();
    EXPECT_EQ(exit.size(), 1);

    state._switchTo(4);
    EXPECT_EQ(tabs.size(), 1);
    // From another tab the same call returns to tab 0 and moves the focus to the menu; the exit
    // count stays at the one request made earlier.
    state.backRefused();
    // Decided after the current event.
    EXPECT_EQ(state.currentTab(), 4);
    QTRY_COMPARE_WITH_TIMEOUT(state.currentTab(), 0, 2000);
    EXPECT_EQ(menu.size(), 1);
    EXPECT_EQ(exit.size(), 1);
}

// A sign-out that cannot finish leaves the user signed in on the same home:
// what the phone changes afterwards still reaches this computer. So does a
// sign-out confirmed twice in a row, whose second run does not go beside
// the first.
TEST_F(TvHomeScreenTest, ASignOutThatStopsPartWayLeavesTheHomeSynchronising)
{
    int run = 0;
    for (const int confirmations : {1, 2}) {
        SCOPED_TRACE(confirmations);
        // The preferences get a folder of their own, so that it can be moved without touching the
        // rest of the temporary directory.
        const PreferenceFolder folder(m_dir.filePath(QStringLiteral("store-%1").arg(++run)));
        test::resetServices(folder.file());
        ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
        CredentialsStore::setStorage(m_store);
        paired(7, kLoginA);
        answer(syncAnswer(43, "u2", kLoginB));
        test::LogCapture log;
        // Created before the sign-out and used after it: the same home must still be able to run a
        // pass.
        TvHomeScreenState home;
        TvSettingsScreenState settings;
        QSignalSpy signedOut(&settings, &TvSettingsScreenState::signedOut);

        // The login's keys cannot leave the disk. The keyring answers later:
        // the first run waits on it when the second one is asked for.
        folder.takeAway();
        m_store->deferred = true;
        // Both tasks are started before either is awaited; awaiting inside the first loop would
        // run them one after the other.
        std::vector<QCoro::Task<bool>> runs;
        for (int i = 0; i < confirmations; ++i)
            runs.push_back(TvSettingsScreenState::signOut(&settings));
        // The second confirmation reports failure too, although it does no run of its own.
        for (QCoro::Task<bool> &signOut : runs)
            EXPECT_FALSE(test::await(std::move(signOut)));
        // The keyring and the folder both work again before the pass, which has to write the login
        // and the new account.
        m_store->deferred = false;
        folder.giveBack();
        EXPECT_TRUE(signedOut.isEmpty());
        // Exactly one line even after two confirmations: the second did not start a sign-out
        // beside the first.
        EXPECT_EQ(log.linesStartingWith(QStringLiteral("TvSettingsScreen: déconnexion interrompue")).size(), 1);

        // The phone attached another playlist meanwhile: the next pass applies it.
        runPass(home);
        EXPECT_TRUE(log.anyContains(QStringLiteral("tv-sync: compte 43 appliqué, listes rechargées")));
        EXPECT_EQ(Preferences::instance().getInt(QStringLiteral("tv_account_id")), 43);
        // The identity also moves from 7 to 43, which a home that still took itself for signed out
        // would not store.
        EXPECT_EQ(SyncIdentity::tvAccountId(), 43);
        EXPECT_EQ(test::await(CredentialsStore::lireXtream()), kLoginB);
    }
}
