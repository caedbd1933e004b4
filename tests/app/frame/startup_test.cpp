/*
 * Drives the start of the application with short time limits and checks the log, the flags and the
 * route that result. The boot steps run in sequence, each with a limit, and end by setting
 * bootstrapDone; the splash timer sets lancementVu on its own. AuthRouterState leaves the splash
 * when both flags are set and reads the TV flag at that point. The services keep process-wide
 * state, so the fixture resets them before each test.
 */
#include "frame/startup.h"

#include "core/preferences.h"
#include "frame/auth_router_state.h"
#include "frame/locale_provider.h"
#include "services/accounts_service.h"
#include "services/auth_service.h"
#include "services/catalog_sort.h"
#include "services/player_prefs_service.h"
#include "services/sync_identity.h"
#include "services/windows_update_service.h"
#include "utils/device_type.h"

#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QCoroSignal>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// Holds a detection back until the test lets it end.
class Hold : public QObject
{
    Q_OBJECT
signals:
    void release();
};

// Only the splash time varies between tests. A long one keeps the splash from ending during the
// test, a short one lets it end almost at once. The 100 ms limit of a boot step returns in the
// expected timeout message.
Startup::Delays shortDelays(std::chrono::milliseconds splash)
{
    Startup::Delays d;
    d.splash = splash;
    d.bootStep = 100ms;
    d.locale = 100ms;
    d.playerPrefs = 100ms;
    d.catalogueSort = 100ms;
    return d;
}

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first, so that the services reset below start again with an empty preferences file
        // of this test.
        Preferences::reloadForTests(m_dir.filePath(QStringLiteral("preferences.json")));
        DeviceType::resetForTests();
        AuthService::resetForTests();
        AccountsService::resetForTests();
        SyncIdentity::resetForTests();
        LocaleProvider::resetForTests();
        PlayerPrefsService::resetForTests();
        CatalogSortService::resetForTests();
        WindowsUpdateService::resetForTests();
        Startup::resetForTests();
    }
    void TearDown() override
    {
        Startup::resetForTests();
        // The detection set by a test may hold a pointer to a Hold local to that test, so it is
        // replaced before the next one starts.
        DeviceType::resetForTests();
    }

    // A detection that ends only when `hold` says so.
    static void heldDetection(Hold *hold)
    {
        // The coroutine suspends on the signal, so the device type stays undecided until the test
        // emits release(), and then it reports a TV.
        DeviceType::resetForTests([hold]() -> QCoro::Task<bool> {
            co_await qCoro(hold, &Hold::release);
            co_return true;
        });
    }

    QTemporaryDir m_dir;
};

// Gives the position of the first line with this start, or -1 when there is none. Positions let
// the test compare the order of messages whose ends vary.
qsizetype indexStartingWith(const QStringList &lines, const QString &start)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(start))
            return i;
    }
    return -1;
}

TEST_F(StartupTest, FailedOrHangingStepsAreLoggedAndTheSequenceGoesOn)
{
    Hold hold;
    heldDetection(&hold);
    // Values of the wrong type make these loads fail.
    Preferences::instance().setInt(QStringLiteral("profile_display_name"), 5);
    Preferences::instance().setInt(QStringLiteral("lang"), 3);
    Preferences::instance().setInt(QStringLiteral("tri_catalogue"), 2);
    // With a splash of 60 seconds, the sequence below is seen to end on its own account.
    Startup::setDelaysForTests(shortDelays(60s));

    test::LogCapture journal;
    bool lineBeforeTheEnd = false;
    // Declared after the journal and the flag, so it is destroyed before them. That cuts the
    // connection to the long-lived Startup object before the lambda's captures go away.
    QObject context;
    QObject::connect(Startup::instance(), &Startup::bootstrapDoneChanged, &context,
                     [&] { lineBeforeTheEnd = journal.anyContains(QStringLiteral("Firebase non initialisé")); });
    test::await(Startup::_initializeServicesInBackground());

    EXPECT_TRUE(Startup::bootstrapDone());
    EXPECT_TRUE(lineBeforeTheEnd);
    const QStringList lines = journal.lines();
    // The held detection never ends by itself, so this step runs into its limit of 100 ms. The
    // exact text is known here, unlike that of the failed loads, which are matched by their start.
    const qsizetype deviceType = lines.indexOf(
        QStringLiteral("Boot step \"DeviceType\" failed/timeout (non bloquant): TimeoutException après 100 ms"));
    const qsizetype profile = indexStartingWith(lines, QStringLiteral("Boot step \"ProfileCache\" failed/timeout (non bloquant): "));
    const qsizetype language = indexStartingWith(lines, QStringLiteral("Locale load failed/timeout: "));
    const qsizetype sort = indexStartingWith(lines, QStringLiteral("Catalog sort load failed/timeout: "));
    const qsizetype platform = lines.indexOf(QStringLiteral(
        "PlatformInfo: os=linux phone=false tv=false desktop=true firebase=false push=false — Firebase non initialisé"));
    EXPECT_GE(deviceType, 0) << lines.join('\n').toStdString();
    // The growing positions prove both that each message exists and that the steps ran in this
    // order, since a missing line has position -1 and could not be greater than the one before.
    EXPECT_GT(profile, deviceType);
    EXPECT_GT(language, profile);
    EXPECT_GT(sort, language);
    EXPECT_GT(platform, sort);
    EXPECT_TRUE(lines.at(profile).contains(QStringLiteral("profile_display_name")));
    // Steps that did not fail leave no line.
    EXPECT_EQ(indexStartingWith(lines, QStringLiteral("Boot step \"Comptes\"")), -1);
    EXPECT_EQ(indexStartingWith(lines, QStringLiteral("Boot step \"Identité sync\"")), -1);
    EXPECT_EQ(indexStartingWith(lines, QStringLiteral("Player prefs load failed/timeout: ")), -1);

    // The abandoned detection still sets the TV flag when it ends.
    EXPECT_FALSE(DeviceType::isTv());
    // The timeout gave up waiting but did not cancel the detection, so releasing it now still
    // changes the flag.
    emit hold.release();
    QTRY_VERIFY(DeviceType::isTv());
}

TEST_F(StartupTest, BootStepsNeverLetAnErrorOut)
{
    test::LogCapture journal;
    test::await(Startup::_safeBootStep(QStringLiteral("Essai"), []() -> QCoro::Task<> {
        throw std::runtime_error("panne");
        // Never reached, but it makes the lambda a coroutine. The exception is then stored in the
        // task and rethrown when awaited; a plain function would throw at the call itself.
        co_return;
    }));
    test::await(Startup::_safeBootStep(QStringLiteral("Calme"), []() -> QCoro::Task<> { co_return; }));
    // The comparison covers the whole list, so it also shows that the quiet second step logged
    // nothing.
    EXPECT_EQ(journal.linesStartingWith(QStringLiteral("Boot step")),
              QStringList{QStringLiteral("Boot step \"Essai\" failed/timeout (non bloquant): panne")});
}

TEST_F(StartupTest, TheGateWaitsForBothFlagsAndReadsTheTvFlagWhenItOpens)
{
    using Route = AuthRouterState::Route;
    // Of the eight combinations, the two with both flags set leave the splash; the TV value then
    // picks between the two routes.
    for (bool settled : {false, true}) {
        for (bool shown : {false, true}) {
            EXPECT_EQ(AuthRouterState::routeFor(settled, shown, true), settled && shown ? Route::TvRouter : Route::Splash);
            EXPECT_EQ(AuthRouterState::routeFor(settled, shown, false), settled && shown ? Route::Landing : Route::Splash);
        }
    }

    // The boot steps end first: the splash stays for the rest of its time.
    Startup::setDelaysForTests(shortDelays(60s));
    AuthRouterState gate;
    Startup::startSplashTimer();
    test::await(Startup::_initializeServicesInBackground());
    EXPECT_TRUE(Startup::bootstrapDone());
    EXPECT_FALSE(Startup::lancementVu());
    EXPECT_EQ(gate.route(), Route::Splash);

    // The splash time ends first: the gate waits for the boot steps.
    Startup::resetForTests();
    DeviceType::resetForTests();
    Startup::setDelaysForTests(shortDelays(10ms));
    QSignalSpy shown(Startup::instance(), &Startup::lancementVuChanged);
    Startup::startSplashTimer();
    ASSERT_TRUE(shown.wait(10000));
    EXPECT_EQ(gate.route(), Route::Splash);
    test::await(Startup::_initializeServicesInBackground());
    // The splash flag was already up, so the end of the boot steps opens the gate. The detection
    // was not held back this time and has its answer by then, hence the TV route.
    EXPECT_EQ(gate.route(), Route::TvRouter);
}

TEST_F(StartupTest, ADeviceTypeStillUnresolvedWhenTheGateOpensGivesTheLandingPage)
{
    Hold hold;
    heldDetection(&hold);
    Startup::setDelaysForTests(shortDelays(10ms));
    AuthRouterState gate;
    QSignalSpy shown(Startup::instance(), &Startup::lancementVuChanged);
    Startup::startSplashTimer();
    test::await(Startup::_initializeServicesInBackground());
    // The splash may have ended while the boot steps were awaited. Waiting on the spy is right
    // only if the flag is still down, because a signal already sent would not come again.
    if (!Startup::lancementVu()) {
        ASSERT_TRUE(shown.wait(10000));
    }
    EXPECT_EQ(gate.route(), AuthRouterState::Route::Landing);

    // The flag set later counts from the next rebuild of the root only.
    emit hold.release();
    QTRY_VERIFY(DeviceType::isTv());
    // The gate keeps the route it opened with, so a late answer does not pull the landing page
    // away from the user.
    EXPECT_EQ(gate.route(), AuthRouterState::Route::Landing);
    gate.rebuild();
    EXPECT_EQ(gate.route(), AuthRouterState::Route::TvRouter);
}

TEST_F(StartupTest, TheFirstScreenIsLoggedOnce)
{
    test::LogCapture journal;
    Startup::firstScreenShown(nullptr, QStringLiteral("TVPairingScreen"));
    // The second call must leave no line, and the check on the name below shows that the first
    // screen is the one kept.
    Startup::firstScreenShown(nullptr, QStringLiteral("TvHomeScreen"));
    const QStringList lines = journal.linesStartingWith(QStringLiteral("ZUVEX_PERF: premier_ecran_ms="));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral(" ecran=TVPairingScreen")));
    EXPECT_GE(Startup::msSinceProcessStart(), 0);
}

} // namespace

#include "startup_test.moc"
