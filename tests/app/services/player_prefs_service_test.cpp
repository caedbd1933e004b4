#include "core/preferences.h"
#include "services/player_prefs_service.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

class PlayerPrefsServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::reloadForTests(m_dir.filePath(QStringLiteral("preferences.json")));
        PlayerPrefsService::resetForTests();
    }

    Preferences &prefs() { return Preferences::instance(); }

    // The store as the next run sees it.
    void restart()
    {
        test::await(prefs().flush());
        Preferences::reloadForTests(m_dir.filePath(QStringLiteral("preferences.json")));
        PlayerPrefsService::resetForTests();
        test::await(PlayerPrefsService::load());
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PlayerPrefsServiceTest, NothingStoredLoadsTheDefaults)
{
    test::await(PlayerPrefsService::load());
    EXPECT_TRUE(PlayerPrefsService::hardwareDecoding());
    EXPECT_EQ(PlayerPrefsService::volume(), 100.0);
    EXPECT_EQ(PlayerPrefsService::aspectRatio(), PlayerFit::original);
    EXPECT_TRUE(prefs().keys().isEmpty());
}

TEST_F(PlayerPrefsServiceTest, StoredValuesAreClampedAndUnknownFitsFallBack)
{
    struct Case
    {
        double storedVolume;
        QString storedFit;
        double volume;
        PlayerFit fit;
    } cases[] = {
        {150, QStringLiteral("zoom"), 100, PlayerFit::original},
        {-3, QStringLiteral("fill"), 0, PlayerFit::fill},
        {37.5, QStringLiteral("ratio4_3"), 37.5, PlayerFit::ratio4_3},
        {80, QStringLiteral("Ratio16_9"), 80, PlayerFit::original},
        {80, QStringLiteral("PlayerFit::fill"), 80, PlayerFit::original},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.storedFit.toStdString());
        PlayerPrefsService::resetForTests();
        prefs().setBool(QStringLiteral("player_hardware_decoding"), false);
        prefs().setDouble(QStringLiteral("player_volume"), c.storedVolume);
        prefs().setString(QStringLiteral("player_aspect_ratio"), c.storedFit);
        test::await(PlayerPrefsService::load());
        EXPECT_FALSE(PlayerPrefsService::hardwareDecoding());
        EXPECT_EQ(PlayerPrefsService::volume(), c.volume);
        EXPECT_EQ(PlayerPrefsService::aspectRatio(), c.fit);
    }
}

TEST_F(PlayerPrefsServiceTest, AValueOfAnotherTypeEndsTheLoadQuietly)
{
    // Read in order: decoding, volume, fit. The bad volume stops the load
    // after decoding; the fit keeps its value.
    prefs().setBool(QStringLiteral("player_hardware_decoding"), false);
    prefs().setString(QStringLiteral("player_volume"), QStringLiteral("50"));
    prefs().setString(QStringLiteral("player_aspect_ratio"), QStringLiteral("fill"));
    EXPECT_NO_THROW(test::await(PlayerPrefsService::load()));
    EXPECT_FALSE(PlayerPrefsService::hardwareDecoding());
    EXPECT_EQ(PlayerPrefsService::volume(), 100.0);
    EXPECT_EQ(PlayerPrefsService::aspectRatio(), PlayerFit::original);

    // A fit that is not stored keeps the value in force.
    PlayerPrefsService::setAspectRatio(PlayerFit::ratio4_3);
    prefs().remove(QStringLiteral("player_aspect_ratio"));
    prefs().setDouble(QStringLiteral("player_volume"), 20);
    test::await(PlayerPrefsService::load());
    EXPECT_EQ(PlayerPrefsService::volume(), 20.0);
    EXPECT_EQ(PlayerPrefsService::aspectRatio(), PlayerFit::ratio4_3);
}

TEST_F(PlayerPrefsServiceTest, SettersNotifyOnChangeOnlyAndStoreForTheNextRun)
{
    PlayerPrefsService *service = PlayerPrefsService::instance();
    QSignalSpy volume(service, &PlayerPrefsService::volumeChanged);
    QSignalSpy fit(service, &PlayerPrefsService::aspectRatioChanged);
    QSignalSpy decoding(service, &PlayerPrefsService::hardwareDecodingChanged);

    PlayerPrefsService::setVolume(-5);
    EXPECT_EQ(PlayerPrefsService::volume(), 0.0);
    EXPECT_EQ(prefs().getDouble(QStringLiteral("player_volume")), 0.0);
    PlayerPrefsService::setVolume(-1); // still 0: no news
    PlayerPrefsService::setVolume(64, false);
    EXPECT_EQ(PlayerPrefsService::volume(), 64.0);
    EXPECT_EQ(prefs().getDouble(QStringLiteral("player_volume")), 0.0);
    PlayerPrefsService::setVolume(120);
    EXPECT_EQ(volume.count(), 3);
    EXPECT_EQ(volume.last().at(0).toDouble(), 100.0);

    PlayerPrefsService::setAspectRatio(PlayerFit::ratio16_9);
    PlayerPrefsService::setAspectRatio(PlayerFit::ratio16_9);
    EXPECT_EQ(fit.count(), 1);
    EXPECT_EQ(prefs().getString(QStringLiteral("player_aspect_ratio")), QStringLiteral("ratio16_9"));

    PlayerPrefsService::setHardwareDecoding(false);
    PlayerPrefsService::setHardwareDecoding(false);
    EXPECT_EQ(decoding.count(), 1);

    restart();
    EXPECT_FALSE(PlayerPrefsService::hardwareDecoding());
    EXPECT_EQ(PlayerPrefsService::volume(), 100.0);
    EXPECT_EQ(PlayerPrefsService::aspectRatio(), PlayerFit::ratio16_9);
}

TEST(PlayerPrefsServiceVolume, EngineVolumeFollowsACubeRootUpTo200)
{
    const struct
    {
        double setting;
        double engine;
    } cases[] = {{0, 0},       {1, 43.09},  {10, 92.83},  {25, 125.99},
                 {50, 158.74}, {100, 200},  {150, 200},   {-5, 0}};
    for (const auto &c : cases)
        EXPECT_NEAR(PlayerPrefsService::volumeLecteur(c.setting), c.engine, 0.005) << c.setting;
}
