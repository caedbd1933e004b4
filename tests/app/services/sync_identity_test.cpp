#include "services/sync_identity.h"

#include "core/preferences.h"
#include "services/accounts_service.h"
#include "services/auth_service.h"
#include "services/tv_device_service.h"
#include "utils/device_type.h"

#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

class SyncIdentityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::reloadForTests(dir.filePath("preferences.json"));
        SyncIdentity::resetForTests();
        AccountsService::resetForTests();
        AuthService::resetForTests();
        DeviceType::resetForTests();
    }
    static void becomeTv() { ASSERT_TRUE(test::await(DeviceType::ensureInitialized())); }

    QTemporaryDir dir;
};

TEST_F(SyncIdentityTest, IdentityThatCannotBeWrittenIsLoggedAndUsedForTheRun)
{
    becomeTv();
    Preferences::reloadForTests(test::unwritablePath(QStringLiteral("preferences.json")));
    test::LogCapture log;

    test::await(SyncIdentity::poserTv(12, "uid-1", SyncIdentity::signOutEpoch()));

    const QStringList lines = log.linesStartingWith("SyncIdentity:");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("SyncIdentity: écriture impossible ("))) << lines[0].toStdString();
    EXPECT_EQ(SyncIdentity::firebaseUid(), "uid-1");
    EXPECT_EQ(SyncIdentity::accountId(), 12);
}

TEST_F(SyncIdentityTest, TvIdentityComesFromTheDeviceSyncAndIsKept)
{
    becomeTv();
    test::await(SyncIdentity::chargerCache());
    EXPECT_EQ(SyncIdentity::firebaseUid(), std::nullopt);
    EXPECT_EQ(SyncIdentity::accountId(), std::nullopt);

    test::await(SyncIdentity::poserTv(12, "uid-1", SyncIdentity::signOutEpoch()));
    EXPECT_EQ(SyncIdentity::firebaseUid(), "uid-1");
    EXPECT_EQ(SyncIdentity::accountId(), 12);
    EXPECT_EQ(Preferences::instance().getString("sync_tv_uid"), "uid-1");
    EXPECT_EQ(Preferences::instance().getInt("sync_tv_account_id"), 12);

    // Ignored: no user id, no account, or the same identity again.
    QSignalSpy writes(&Preferences::instance(), &Preferences::changed);
    test::await(SyncIdentity::poserTv(13, "", SyncIdentity::signOutEpoch()));
    test::await(SyncIdentity::poserTv(0, "uid-2", SyncIdentity::signOutEpoch()));
    test::await(SyncIdentity::poserTv(12, "uid-1", SyncIdentity::signOutEpoch()));
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(SyncIdentity::firebaseUid(), "uid-1");

    // Next run.
    test::await(Preferences::instance().flush());
    Preferences::reloadForTests(dir.filePath("preferences.json"));
    SyncIdentity::resetForTests();
    test::await(SyncIdentity::chargerCache());
    EXPECT_EQ(SyncIdentity::firebaseUid(), "uid-1");
    EXPECT_EQ(SyncIdentity::accountId(), 12);

    test::await(SyncIdentity::oublierTv());
    EXPECT_EQ(SyncIdentity::firebaseUid(), std::nullopt);
    EXPECT_EQ(SyncIdentity::accountId(), std::nullopt);
    EXPECT_FALSE(Preferences::instance().containsKey("sync_tv_uid"));
    EXPECT_FALSE(Preferences::instance().containsKey("sync_tv_account_id"));
}

TEST_F(SyncIdentityTest, UnreadableStoredIdentityIsLogged)
{
    becomeTv();
    Preferences::instance().setString("sync_tv_uid", "u");
    Preferences::instance().setString("sync_tv_account_id", "12");
    test::LogCapture log;
    test::await(SyncIdentity::chargerCache());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith("SyncIdentity: cache illisible (")) << log.lines()[0].toStdString();
    EXPECT_EQ(SyncIdentity::accountId(), std::nullopt);
}

TEST_F(SyncIdentityTest, WithoutTheTvFlagTheServerAccountAndCloudSignInAnswer)
{
    Preferences::instance().setString("sync_tv_uid", "u");
    Preferences::instance().setInt("sync_tv_account_id", 12);
    test::await(SyncIdentity::chargerCache());
    test::await(SyncIdentity::poserTv(3, "x", SyncIdentity::signOutEpoch()));
    EXPECT_EQ(SyncIdentity::tvUid(), std::nullopt);
    EXPECT_EQ(Preferences::instance().getString("sync_tv_uid"), "u");

    AccountsService::setActiveAccountIdForTests(9);
    EXPECT_EQ(SyncIdentity::accountId(), 9);

    test::LogCapture log;
    EXPECT_EQ(SyncIdentity::firebaseUid(), std::nullopt);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith("SyncIdentity: currentUser inaccessible (")) << log.lines()[0].toStdString();
}

// What the device synchronisation brings is stored only while no sign-out
// runs, nor went through, since the work that brought it started, whoever
// calls; a sign-out that stopped part way leaves the user signed in.
TEST_F(SyncIdentityTest, AnAnswerNotedBeforeASignOutStoresNoAccount)
{
    becomeTv();
    const quint64 noted = SyncIdentity::signOutEpoch();
    ASSERT_TRUE(SyncIdentity::beginSignOut());
    // A second one is refused while the first runs.
    EXPECT_FALSE(SyncIdentity::beginSignOut());

    test::await(SyncIdentity::poserTv(12, "uid-1", noted));
    test::await(TvDeviceService::memoriserCompte(12, noted));
    EXPECT_EQ(SyncIdentity::tvAccountId(), std::nullopt);
    EXPECT_EQ(Preferences::instance().keys(), QStringList());

    // The sign-out stopped part way: the user is still signed in.
    SyncIdentity::abandonSignOut();
    test::await(SyncIdentity::poserTv(12, "uid-1", noted));
    test::await(TvDeviceService::memoriserCompte(12, noted));
    EXPECT_EQ(SyncIdentity::tvAccountId(), 12);
    EXPECT_EQ(Preferences::instance().getInt("tv_account_id"), 12);

    // One that goes through ends what was noted before it and while it ran.
    ASSERT_TRUE(SyncIdentity::beginSignOut());
    const quint64 during = SyncIdentity::signOutEpoch();
    SyncIdentity::finishSignOut();
    EXPECT_FALSE(SyncIdentity::epochHolds(noted));
    EXPECT_FALSE(SyncIdentity::epochHolds(during));
    EXPECT_TRUE(SyncIdentity::epochHolds(SyncIdentity::signOutEpoch()));
}
