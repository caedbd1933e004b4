// The TV settings' sign-out while the TV home's device synchronisation is
// still waiting on the maker's service, with the login kept by a real Secret
// Service (gnome-keyring on this test's own session bus) reached through the
// secure-storage plug-in served in process.
#include "frame/tv_router_state.h"
#include "screens/tv/tv_home_screen.h"
#include "screens/tv/tv_settings_screen.h"
#include "services/playlist_identity.h"

#include "fake_maker_service.h"
#include "fresh_services.h"
#include "keyring_lock.h"
#include "log_capture.h"
#include "plugin_test_host.h"
#include "secure_storage.h"
#include "test_support.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

const test::FakeMakerService::Account kOldAccount{
    41, QStringLiteral("uid-41"), QStringLiteral("Salon"), QStringLiteral("http://old.example:8080"),
    QStringLiteral("jean"), QStringLiteral("pw-41")};
const XtreamCredentials kOldLogin{kOldAccount.playlistName, kOldAccount.user, kOldAccount.server,
                                  kOldAccount.password};
const QList<XtCategory> kCategories{{QStringLiteral("1"), QStringLiteral("Action"), 0}};

// What the Secret Service holds, asked by another program than ours.
std::optional<QString> keyring()
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("key"),
                                               QStringLiteral("xtream_creds")});
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(tool.readAllStandardOutput());
}

class TvSignOutKeyring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.registerPlugin("secure_storage", &zuvexRegisterSecureStorage);
        qputenv("ZUVEX_SERVICE_URL", m_service.baseUrl().toUtf8());
        TvHomeScreenState::setSyncIntervalForTests(std::chrono::hours(1));
    }
    void TearDown() override
    {
        TvHomeScreenState::setSyncIntervalForTests(std::chrono::seconds(30));
        CredentialsStore::resetForTests();
    }

    // A fresh installation paired with the old account: its login in the
    // keyring, its identity, catalogue, favourites, hidden categories and a
    // resume position; the service still binds the device to that account
    // and keeps its lists.
    void signedInToTheOldAccount(int run)
    {
        test::resetServices(m_dir.filePath(QStringLiteral("preferences-%1.json").arg(run)));
        ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
        test::await(CredentialsStore::oublierXtream());
        ASSERT_TRUE(test::await(CredentialsStore::ecrireXtream(kOldLogin)));
        ASSERT_EQ(keyring(), QString::fromUtf8(kOldLogin.toJson()));
        Preferences::instance().setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
        test::await(TvDeviceService::memoriserCompte(kOldAccount.id, SyncIdentity::signOutEpoch()));
        test::await(SyncIdentity::poserTv(kOldAccount.id, kOldAccount.uid, SyncIdentity::signOutEpoch()));
        test::await(PlaylistIdentity::reconcilier(kOldLogin));
        test::await(CatalogCache::ecrire(kOldAccount.id, CatalogKind::liveCategories, kCategories, QString()));
        test::await(FavoritesService::toggleLive(5, QStringLiteral("TF1")));
        test::await(HiddenCategoriesService::toggleMovies(QStringLiteral("12")));
        test::await(PlaybackProgressService::enregistrer(kOldAccount.id, QStringLiteral("movie"), 42, 0, 600, 5400,
                                                         QStringLiteral("Film"), QString()));
        ContentProvider::instance()->setActiveAccount(kOldAccount.id);
        ContentProvider::instance()->setCredentials(kOldLogin);

        m_service.pair(kOldAccount);
        m_service.setFavorites(kOldAccount.id, QJsonArray{QJsonObject{
                                                   {"type", "live"}, {"stream_id", 6}, {"name", "Six"}, {"icon", ""}}});
        m_service.server().route(QStringLiteral("/api/hidden-get.php"),
                                 test::HttpResponse::json(R"({"success":true,"hidden":{"movie":["12"]},"names":{}})"));
        m_service.server().route(
            QStringLiteral("/api/progress-get.php"),
            test::HttpResponse::json(R"({"success":true,"progress":[{"type":"movie","stream_id":8,)"
                                     R"("position_sec":600,"duration_sec":5400,"updated_at":"2024-05-01T10:00:00Z"}]})"));
        m_service.server().clearRequests();
    }

    QTemporaryDir m_dir;
    test::PluginTestHost m_host;
    test::FakeMakerService m_service;
};

} // namespace

// A user who signs out on a shared TV stays signed out, however late the
// device synchronisation that was waiting at that moment gets its answer,
// and even when the old home still lives then (it stays during the page
// stack's replacement, and longer on a loaded machine).
TEST_F(TvSignOutKeyring, ASynchronisationAnsweringAroundTheSignOutBringsNothingBack)
{
    // The sign-out takes a few milliseconds with this keyring: answered
    // while it still clears, inside the page stack's 280 ms pause after it,
    // and long after (a home kept on a loaded machine).
    const int answerDelaysMs[] = {0, 100, 200, 2500};
    int run = 0;
    for (const int delayMs : answerDelaysMs) {
        SCOPED_TRACE(delayMs);
        signedInToTheOldAccount(++run);
        m_service.setDelayMs(QStringLiteral("/api/tv-sync.php"), delayMs);
        test::LogCapture log;

        auto home = std::make_unique<TvHomeScreenState>();
        auto settings = std::make_unique<TvSettingsScreenState>();
        QSignalSpy signedOut(settings.get(), &TvSettingsScreenState::signedOut);
        // The user confirms the sign-out as soon as the service has the
        // request; its answer comes `delayMs` later.
        bool signingOut = false;
        const QMetaObject::Connection confirm = QObject::connect(
            &m_service.server(), &test::HttpTestServer::requestReceived, settings.get(), [&](const QString &path) {
                if (signingOut || path != QLatin1String("/api/tv-sync.php"))
                    return;
                signingOut = true;
                settings->_confirmDisconnect();
                settings->answerConfirmation(true);
            });
        test::await(home->_synchroniser());
        ASSERT_TRUE(signingOut);
        if (signedOut.isEmpty()) {
            ASSERT_TRUE(signedOut.wait(20000));
        }
        QObject::disconnect(confirm);
        // A tick of the old home's timer in the meantime runs a pass of its own.
        test::await(home->_synchroniser());
        // The service's answer reached the pass.
        EXPECT_TRUE(log.linesStartingWith(QStringLiteral("tv-sync: échec")).isEmpty());
        EXPECT_TRUE(log.linesStartingWith(QStringLiteral("tv-sync: HTTP")).isEmpty());
        // The old home went only once its pass had ended, so each answer
        // reached a home that still lived.
        home.reset();
        settings.reset();

        EXPECT_FALSE(log.anyContains(QStringLiteral("tv-sync: compte 41 appliqué, listes rechargées")));
        EXPECT_EQ(keyring(), std::nullopt);
        test::await(Preferences::instance().flush());
        EXPECT_EQ(Preferences::instance().keys().join(u','), QStringLiteral("tv_device_id"));
        EXPECT_EQ(SyncIdentity::tvUid(), std::nullopt);
        EXPECT_EQ(SyncIdentity::tvAccountId(), std::nullopt);
        EXPECT_FALSE(ContentProvider::instance()->hasCredentials());
        EXPECT_TRUE(test::await(PlaybackProgressService::reprises(kOldAccount.id)).isEmpty());
        EXPECT_FALSE(test::await(CatalogCache::lire<XtCategory>(kOldAccount.id, CatalogKind::liveCategories, QString()))
                         .has_value());

        // The next start opens the pairing screen.
        TVRouterState router;
        router.charger();
        ASSERT_TRUE(test::waitUntil([&] { return router.stage() != TVRouterState::Stage::Loading; }, 20000));
        EXPECT_EQ(router.screenName(), QStringLiteral("TVPairingScreen"));
    }
}

// A keyring whose collection is locked at the moment of the sign-out cannot
// erase the login: that is a failed sign-out, not a finished one. The user
// stays signed in on the settings, and the log says why.
TEST_F(TvSignOutKeyring, ALockedKeyringFailsTheSignOut)
{
    signedInToTheOldAccount(1);
    ASSERT_TRUE(test::lockKeyring());
    TvSettingsScreenState settings;
    QSignalSpy signedOut(&settings, &TvSettingsScreenState::signedOut);
    test::LogCapture log;

    EXPECT_FALSE(test::await(TvSettingsScreenState::signOut(&settings)));

    EXPECT_TRUE(signedOut.isEmpty());
    const QStringList lines = log.linesStartingWith(QStringLiteral("CredentialsStore: effacement chiffré impossible ("));
    ASSERT_EQ(lines.size(), 1) << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("locked"))) << lines.first().toStdString();
    EXPECT_EQ(Preferences::instance().getString(QStringLiteral("login_mode")), QStringLiteral("xtream"));
    EXPECT_EQ(Preferences::instance().getInt(QStringLiteral("tv_account_id")), kOldAccount.id);
    EXPECT_EQ(SyncIdentity::tvAccountId(), kOldAccount.id);
    EXPECT_TRUE(ContentProvider::instance()->hasCredentials());
    ASSERT_TRUE(test::unlockKeyring());
    EXPECT_EQ(keyring(), QString::fromUtf8(kOldLogin.toJson()));
}
