// The touch home shell: its tab guard, the tab asked for by a
// notification, and its background synchronisation.
#include "screens/home/home_shell.h"

#include "frame/notification_router.h"
#include "fresh_services.h"
#include "http_test_server.h"
#include "log_capture.h"
#include "memory_secure_store.h"
#include "services/auth_service.h"
#include "services/playback_progress_service.h"
#include "services/playlist_identity.h"
#include "services/sync_identity.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const XtreamCredentials kHomeLogin{QStringLiteral("Salon"), QStringLiteral("jean"), QStringLiteral("http://a.example"),
                               QStringLiteral("pw")};

// Fixture for the shell's state object. The services it touches are process-wide, so SetUp() and
// TearDown() put them into a known state around each test.
class HomeShellTest : public ::testing::Test
{
protected:
    // Also called by hand between the cases of a table test, so it must stay repeatable and must
    // hand over whatever m_store points to at that moment.
    void SetUp() override
    {
        test::resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        NotificationRouter::resetForTests();
        CredentialsStore::setStorage(m_store);
        // Sends the calls meant for the service to the local test server, whose list of requests
        // the tests inspect.
        qputenv("ZUVEX_SERVICE_URL", m_service.baseUrl().toUtf8());
        // With an hour between ticks none falls within a test, so the runs counted are those the
        // test itself causes.
        HomeShellState::setSyncIntervalForTests(1h);
        device(false);
    }
    void TearDown() override
    {
        // The interval and the timeout are static and outlive the state object. Tests lower them
        // to 20 ms and 50 ms, which would otherwise carry over into later tests.
        HomeShellState::setSyncIntervalForTests(30s);
        HomeShellState::setAccountLookupTimeoutForTests(12s);
        CredentialsStore::resetForTests();
        NotificationRouter::resetForTests();
        AuthService::resetForTests();
    }

    // Replaces the detection with a fixed answer and waits until it has been taken in, so the code
    // that follows sees the chosen kind of device at once.
    static void device(bool tv)
    {
        DeviceType::resetForTests([tv]() -> QCoro::Task<bool> { co_return tv; });
        test::await(DeviceType::ensureInitialized());
    }
    // Only emits the signal; the state stored in the application object does not change. The shell
    // therefore has to go by the signal's argument for these tests to work.
    static void setApplicationState(Qt::ApplicationState state)
    {
        emit qGuiApp->applicationStateChanged(state);
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_service;
    std::shared_ptr<test::MemorySecureStore> m_store = std::make_shared<test::MemorySecureStore>();
};

} // namespace

TEST_F(HomeShellTest, WithoutACloudUserNoRunSendsAnything)
{
    // A device identity from an earlier pairing does not count on the touch
    // interface: the cloud user there is the signed-in one, never present.
    device(true);
    test::await(SyncIdentity::poserTv(42, QStringLiteral("u1"), SyncIdentity::signOutEpoch()));
    device(false);
    // The subscription check would go to the provider, not to the service.
    test::HttpTestServer provider;
    // A copy of the login pointing at a second local server, so that requests to the provider can
    // be told from requests to the service.
    XtreamCredentials login = kHomeLogin;
    login.host = provider.baseUrl();
    ContentProvider::instance()->setCredentials(login);
    // The route would answer with success, so a look-up made by mistake would show both as a
    // request and in accountLookupStarted().
    m_service.route(QStringLiteral("/api/accounts-list.php"),
                    test::HttpResponse::json(R"({"success":true,"accounts":[]})"));

    HomeShellState state;
    QSignalSpy runs(&state, &HomeShellState::synchronisationStarted);
    state.start(0);
    emit AccountsService::instance()->revisionChanged();
    setApplicationState(Qt::ApplicationActive);
    test::await(state._synchroniserDonnees());
    // The absence of a request cannot be waited for; this gives the runs started above time to
    // send one.
    QTest::qWait(200);
    // Four triggers, so at least four runs: start(), the accounts' revision, the return to the
    // foreground and the direct call. Without this check the empty request lists could simply mean
    // that nothing ran.
    EXPECT_GE(runs.count(), 4);
    EXPECT_TRUE(m_service.requests().isEmpty());
    EXPECT_TRUE(provider.requests().isEmpty());
    EXPECT_FALSE(state.accountLookupStarted());
}

TEST_F(HomeShellTest, WithACloudUserARunSynchronisesTheUserData)
{
    // The contrast to the test above: the same run with a cloud user talks
    // to the maker's service.
    device(true);
    // The device stays a TV here, so the paired identity counts as the cloud user.
    test::await(SyncIdentity::poserTv(42, QStringLiteral("u1"), SyncIdentity::signOutEpoch()));
    HomeShellState state;
    test::await(state._synchroniserDonnees());
    EXPECT_FALSE(m_service.requests().isEmpty());
}

// As on the TV home: a pass waiting on the service when the user signs out
// runs no later step for the old account and brings none of its resume
// positions back.
TEST_F(HomeShellTest, ARunWaitingDuringASignOutBringsNothingOfTheOldAccountBack)
{
    // Each round holds back a different service call, so the sign-out falls in each of the three
    // steps in turn.
    for (const char *waiting : {"/api/favorites-get.php", "/api/hidden-get.php", "/api/progress-get.php"}) {
        SCOPED_TRACE(waiting);
        device(true);
        test::await(SyncIdentity::poserTv(42, QStringLiteral("u1"), SyncIdentity::signOutEpoch()));
        for (const char *path : {"/api/favorites-get.php", "/api/hidden-get.php", "/api/progress-get.php"}) {
            // Only the progress route has something to bring back: film 8 at 600 of 5400 seconds.
            // The other two answer 500, and the run must go on past them for the third round to
            // see its request.
            test::HttpResponse response = QByteArray(path) == "/api/progress-get.php"
                ? test::HttpResponse::json(R"({"success":true,"progress":[{"type":"movie","stream_id":8,)"
                                           R"("position_sec":600,"duration_sec":5400,"updated_at":"2024-05-01T10:00:00Z"}]})")
                : test::HttpResponse::json("{}", 500);
            // Keeps the run waiting long enough for both identities to be forgotten below before
            // the answer arrives.
            if (QByteArray(path) == waiting)
                response.delayMs = 400;
            m_service.route(QString::fromLatin1(path), response);
        }
        // The server is shared by the three rounds, and the wait below expects a count of exactly
        // 1.
        m_service.clearRequests();

        HomeShellState state;
        // Held and not awaited: the run goes on by itself up to the delayed call, and the sign-out
        // happens while it is pending.
        QCoro::Task<> run = state._synchroniserDonnees();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_service.requestCount(QString::fromLatin1(waiting)) == 1; }));
        // Taken once the delayed request has arrived, so any request beyond this number comes from
        // a later step of the run.
        const qsizetype sentBefore = m_service.requests().size();
        test::await(PlaylistIdentity::oublier());
        test::await(SyncIdentity::oublierTv());
        test::await(std::move(run));

        EXPECT_EQ(m_service.requests().size(), sentBefore);
        // Account 42 and film 8 are those of the prepared answer. In the third round that answer
        // arrives after the sign-out and must be dropped, not stored.
        EXPECT_FALSE(test::await(PlaybackProgressService::lire(42, 8, QStringLiteral("movie"))).has_value());
    }
}

TEST_F(HomeShellTest, CatalogueTabsNeedAProviderOrAStoredPlaylist)
{
    struct Case
    {
        const char *name;
        int tab;
        bool provider;
        bool stored;
        bool opens;
    };
    // Tabs 1 to 3 are the guarded ones and need a live provider or a stored playlist; either is
    // enough. Tabs 0 and 4 open with neither.
    const Case cases[] = {
        {"films, nothing at all", 2, false, false, false},
        {"live, nothing at all", 1, false, false, false},
        {"series, stored playlist only", 3, false, true, true},
        {"films, provider only", 2, true, false, true},
        {"home, nothing at all", 0, false, false, true},
        {"settings, nothing at all", 4, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The new store has to be in place before SetUp() hands it over; otherwise a login stored
        // by an earlier case would open the tab in a later one.
        m_store = std::make_shared<test::MemorySecureStore>();
        SetUp();
        if (c.stored) {
            // As the playlist form leaves it.
            ASSERT_TRUE(test::await(CredentialsStore::ecrireXtream(kHomeLogin)));
            Preferences::instance().setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
        }
        if (c.provider)
            ContentProvider::instance()->setCredentials(kHomeLogin);
        HomeShellState state;
        QObject locale;
        state.setLocaleProvider(&locale);
        // Starts on a tab other than the one asked for, so that opening it shows as a change: the
        // home case starts on 4, the others on 0.
        state.start(c.tab == 0 ? 4 : 0);
        const int before = state.currentTab();
        QSignalSpy pushed(&state, &HomeShellState::pageRequested);
        test::await(state._allerA(c.tab));
        EXPECT_EQ(state.currentTab(), c.opens ? c.tab : before);
        // An assertion that ends the test, because the arguments of the first request are read
        // right after it. A refused tab asks for the login form exactly once and leaves the
        // current tab alone.
        ASSERT_EQ(pushed.count(), c.opens ? 0 : 1);
        if (!c.opens) {
            EXPECT_EQ(pushed[0][0].toUrl(), QUrl("qrc:/Zuvex/screens/credentials/CredentialsScreen.qml"));
            const QVariantMap props = pushed[0][1].toMap();
            EXPECT_EQ(props.value("localeProvider").value<QObject *>(), &locale);
            EXPECT_EQ(props.value("prefill"), QVariant(false));
        }
        // A tab opened on the stored playlist has its catalogue, after a
        // restart as well.
        if (c.opens && (c.stored || c.provider) && c.tab >= 1 && c.tab <= 3) {
            // In the stored-only case the test sets no credentials itself, so the client found
            // here was made from the stored login.
            ASSERT_TRUE(ContentProvider::instance()->api().has_value());
            EXPECT_EQ(ContentProvider::instance()->api()->credentials(), kHomeLogin);
        }
    }
}

TEST_F(HomeShellTest, APendingTabFromZeroToFourOpensWithoutTheGuardAndIsCleared)
{
    // No login is set in this test, so tabs 3 and 1 would be refused if they went through the
    // guard.
    NotificationRouter::setPendingNotificationTab(3);
    HomeShellState state;
    state.start(0);
    // Read after the first frame only.
    EXPECT_EQ(state.currentTab(), 0);
    // This makes the router ready and takes the waiting tab; start() alone left it where it was.
    state.firstFrameDrawn();
    EXPECT_TRUE(NotificationRouter::prete());
    EXPECT_EQ(state.currentTab(), 3);
    EXPECT_FALSE(NotificationRouter::pendingNotificationTab().has_value());

    // 7 is not a tab: it is neither opened nor cleared. The 1 set next replaces it and opens at
    // once, because the shell is now listening.
    NotificationRouter::setPendingNotificationTab(7);
    EXPECT_EQ(state.currentTab(), 3);
    EXPECT_EQ(NotificationRouter::pendingNotificationTab(), 7);
    NotificationRouter::setPendingNotificationTab(1);
    EXPECT_EQ(state.currentTab(), 1);
}

TEST_F(HomeShellTest, TheAccountLookUpIsRetriedAfterAFailureOnlyAndNeverAfterASuccess)
{
    // The look-up needs a signed-in cloud user, which only a test has.
    AuthService::resetForTests(CloudUser{"cloud-1"});
    const QString path = QStringLiteral("/api/accounts-list.php");
    HomeShellState state;
    test::LogCapture journal;
    // The answer stays a failure for two calls. Both must send a request, which makes 2, and
    // accountLookupStarted() must stay false so that the next call tries again.
    m_service.route(path, test::HttpResponse::json(R"({"success":false})", 500));
    test::await(state._resoudreCompte());
    EXPECT_FALSE(state.accountLookupStarted());
    EXPECT_EQ(journal.linesStartingWith(QStringLiteral("Compte serveur introuvable pour l'instant (")).size(), 1);
    test::await(state._resoudreCompte());
    EXPECT_EQ(m_service.requestCount(path), 2);

    // An empty account list is still a successful answer. This call brings the count to 3, and the
    // one after it sends nothing.
    m_service.route(path, test::HttpResponse::json(R"({"success":true,"accounts":[]})"));
    test::await(state._resoudreCompte());
    EXPECT_TRUE(state.accountLookupStarted());
    test::await(state._resoudreCompte());
    EXPECT_EQ(m_service.requestCount(path), 3);
}

TEST_F(HomeShellTest, ALookUpThatTakesTooLongCountsAsFailed)
{
    AuthService::resetForTests(CloudUser{"cloud-1"});
    HomeShellState::setAccountLookupTimeoutForTests(50ms);
    test::HttpResponse slow = test::HttpResponse::json(R"({"success":true,"accounts":[]})");
    // The answer would be a success if it came, so only the 50 ms limit can make this look-up
    // fail.
    slow.hang = true;
    m_service.route(QStringLiteral("/api/accounts-list.php"), slow);
    HomeShellState state;
    test::LogCapture journal;
    test::await(state._resoudreCompte());
    EXPECT_FALSE(state.accountLookupStarted());
    EXPECT_EQ(journal.linesStartingWith(QStringLiteral("Compte serveur introuvable pour l'instant (TimeoutException)"))
                  .size(),
              1);
}

TEST_F(HomeShellTest, TheBackgroundStopsTheTicksAndTheForegroundRunsAndRestartsThem)
{
    HomeShellState state;
    QSignalSpy runs(&state, &HomeShellState::synchronisationStarted);
    state.start(0);
    EXPECT_EQ(runs.count(), 1);
    EXPECT_TRUE(state.syncTimerActive());

    setApplicationState(Qt::ApplicationSuspended);
    EXPECT_FALSE(state.syncTimerActive());
    // Going from suspended to inactive is not a return to the foreground: no run, no timer.
    setApplicationState(Qt::ApplicationInactive);
    EXPECT_FALSE(state.syncTimerActive());
    EXPECT_EQ(runs.count(), 1);

    // Coming back runs once immediately instead of waiting for the next tick, and starts the timer
    // again.
    setApplicationState(Qt::ApplicationActive);
    EXPECT_EQ(runs.count(), 2);
    EXPECT_TRUE(state.syncTimerActive());

    emit AccountsService::instance()->revisionChanged();
    EXPECT_EQ(runs.count(), 3);

    HomeShellState::setSyncIntervalForTests(20ms);
    // Becoming active again puts the 20 ms interval to use. That run is the fourth, so reaching 6
    // takes at least two runs from the timer.
    setApplicationState(Qt::ApplicationActive);
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs.count() >= 6; }, 10000));
    setApplicationState(Qt::ApplicationHidden);
    // Counted after the timer was stopped; the 150 ms that follow would hold about seven ticks if
    // it were still running.
    const int stopped = runs.count();
    QTest::qWait(150);
    EXPECT_EQ(runs.count(), stopped);
}

TEST_F(HomeShellTest, TheApplicationIsUnavailableOnceTheShellGoes)
{
    {
        // The inner scope destroys the shell before the last check, which is what has to make the
        // router unready again.
        HomeShellState state;
        state.start(0);
        state.firstFrameDrawn();
        EXPECT_TRUE(NotificationRouter::prete());
    }
    EXPECT_FALSE(NotificationRouter::prete());
}
