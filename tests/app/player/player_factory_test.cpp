#include "core/preferences.h"
#include "log_capture.h"
#include "player/player_factory.h"
#include "player/video_controller.h"
#include "services/player_prefs_service.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <iostream>
#include <memory>

namespace {

using Writes = MpvOptions;

QString valueOf(const MpvOptions &options, const QString &key)
{
    for (const auto &[k, v] : options)
        if (k == key)
            return v;
    return QStringLiteral("<absent>");
}

class PlayerFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::reloadForTests(m_dir.filePath(QStringLiteral("preferences.json")));
        PlayerPrefsService::resetForTests();
        PlayerFactory::setTestOptions({{QStringLiteral("ao"), QStringLiteral("null")}});
    }

    QTemporaryDir m_dir;
};

// Sets a locale that writes numbers with a comma, for both Qt and the C
// library when one is installed.
class CommaLocale
{
public:
    CommaLocale()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        for (const char *name : {"fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR", "de_DE"})
            if (std::setlocale(LC_ALL, name)) {
                m_cLocale = true;
                break;
            }
    }
    ~CommaLocale()
    {
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, "C");
    }
    bool hasCLocale() const { return m_cLocale; }

private:
    bool m_cLocale = false;
};

// Without a video output the player keeps the factory's writes waiting;
// they fail when it goes, and report it. Disposed here, they fail within
// the test that made the player, not in a later test's log: their failures
// come back through the event loop in order, so once a call queued after
// them has run, they all have.
void settle(MpvPlayer &player)
{
    player.dispose();
    QEventLoop loop;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
}

} // namespace

TEST_F(PlayerFactoryTest, LiveAndFilmWriteTheirOwnSettingsInOrder)
{
    PlayerPrefsService::setVolume(50);
    EXPECT_EQ(PlayerFactory::mpvOptions(PlaybackKind::live),
              Writes({{"volume-max", "200"},
                      {"volume", "158.7"},
                      {"hwdec", "auto-safe"},
                      {"profile", "low-latency"},
                      {"demuxer-readahead-secs", "2"},
                      {"cache-secs", "5"},
                      {"network-timeout", "8"},
                      {"demuxer-lavf-o", "fflags=+nobuffer,seg_max_retry=5,strict=experimental,"
                                         "protocol_whitelist=[http,https,tcp,tls,crypto]"}}));

    PlayerPrefsService::setVolume(100);
    PlayerPrefsService::setHardwareDecoding(false);
    EXPECT_EQ(PlayerFactory::mpvOptions(PlaybackKind::vod), Writes({{"volume-max", "200"},
                                                                  {"volume", "200.0"},
                                                                  {"hwdec", "no"},
                                                                  {"demuxer-readahead-secs", "20"},
                                                                  {"cache-secs", "60"},
                                                                  {"network-timeout", "20"}}));

    PlayerPrefsService::setVolume(0);
    EXPECT_EQ(valueOf(PlayerFactory::mpvOptions(PlaybackKind::vod), "volume"), "0.0");

    EXPECT_EQ(valueOf(PlayerFactory::startOptions(PlaybackKind::live), "demuxer-max-bytes"), "4194304");
    EXPECT_EQ(valueOf(PlayerFactory::startOptions(PlaybackKind::live), "demuxer-max-back-bytes"), "4194304");
    EXPECT_EQ(valueOf(PlayerFactory::startOptions(PlaybackKind::vod), "demuxer-max-bytes"), "33554432");
    EXPECT_EQ(valueOf(PlayerFactory::startOptions(PlaybackKind::vod), "demuxer-max-back-bytes"), "33554432");
}

TEST_F(PlayerFactoryTest, VolumeTextIgnoresACommaLocale)
{
    CommaLocale comma;
    if (!comma.hasCLocale())
        std::cout << "no comma locale installed for the C library; checking Qt's default locale only\n";
    PlayerPrefsService::setVolume(50);
    EXPECT_EQ(valueOf(PlayerFactory::mpvOptions(PlaybackKind::vod), "volume"), "158.7");
    PlayerPrefsService::setVolume(25);
    EXPECT_EQ(valueOf(PlayerFactory::mpvOptions(PlaybackKind::live), "volume"), "126.0");
}

// The demuxer's option list in force once a player of `kind` has its
// settings: each write of the list replaces the whole list.
QString demuxerOptionsInForce(PlaybackKind kind)
{
    QString lavf = valueOf(PlayerFactory::startOptions(kind), "demuxer-lavf-o");
    for (const auto &[key, value] : PlayerFactory::mpvOptions(kind))
        if (key == QLatin1String("demuxer-lavf-o"))
            lavf = value;
    return lavf;
}

TEST_F(PlayerFactoryTest, DemuxerOpensOnlyNetworkProtocols)
{
    EXPECT_TRUE(demuxerOptionsInForce(PlaybackKind::live).startsWith("fflags=+nobuffer,"));
    for (PlaybackKind kind : {PlaybackKind::live, PlaybackKind::vod}) {
        const QString lavf = demuxerOptionsInForce(kind);
        EXPECT_TRUE(lavf.contains("protocol_whitelist=[http,https,tcp,tls,crypto]")) << lavf.toStdString();
        EXPECT_FALSE(lavf.contains("file")) << lavf.toStdString();
        EXPECT_FALSE(lavf.contains("data")) << lavf.toStdString();
        EXPECT_FALSE(lavf.contains("allowed_extensions")) << lavf.toStdString();
    }
}

// Only stream addresses reach the engine: nothing local, no other protocol.
TEST_F(PlayerFactoryTest, PlayersOpenOnlyHttpAddresses)
{
    const struct
    {
        const char *url;
        const char *opened; // nullptr: refused
    } cases[] = {
        {"http://srv.example:8080/live/u/p/42.ts", "http://srv.example:8080/live/u/p/42.ts"},
        {"https://srv.example/movie/u/p/7.mkv", "https://srv.example/movie/u/p/7.mkv"},
        {"HTTP://srv.example/live/u/p/1.m3u8", "http://srv.example/live/u/p/1.m3u8"},
        {"file:///home/jean/film.mkv", nullptr},
        {"/home/jean/film.mkv", nullptr},
        {"film.mkv", nullptr},
        {" http://srv.example/x.ts", nullptr},
        {"http:/etc/passwd", nullptr},
        {"http://", nullptr},
        {"ftp://srv.example/x.ts", nullptr},
        {"av://lavfi:testsrc", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<QString> opened = MpvPlayer::streamAddress(QString::fromUtf8(c.url));
        EXPECT_EQ(opened, c.opened ? std::optional<QString>(QString::fromUtf8(c.opened)) : std::nullopt) << c.url;
    }

    // Refused at once with a clear error, before the engine sees anything.
    std::unique_ptr<MpvPlayer> player(PlayerFactory::create(PlaybackKind::vod));
    ASSERT_TRUE(player->isRunning());
    for (const char *url : {"file:///etc/passwd", "/etc/passwd"}) {
        try {
            test::await(player->open(QString::fromUtf8(url)));
            ADD_FAILURE() << "opened " << url;
        } catch (const MediaEngineException &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8("adresse refusée : seules les adresses http et https sont lues"));
        }
    }
    settle(*player);
}

TEST_F(PlayerFactoryTest, WritesToADisposedPlayerAreReportedAndSkipped)
{
    test::LogCapture log;
    std::unique_ptr<MpvPlayer> player(PlayerFactory::create(PlaybackKind::vod));
    ASSERT_TRUE(player->isRunning());
    player->dispose();
    ASSERT_TRUE(QTest::qWaitFor([&log] { return log.linesStartingWith("PlayerFactory: ").size() == 6; }));
    EXPECT_EQ(log.linesStartingWith("PlayerFactory: "),
              QStringList({"PlayerFactory: volume-max=200 refusé (lecteur libéré)",
                           "PlayerFactory: volume=200.0 refusé (lecteur libéré)",
                           "PlayerFactory: hwdec=auto-safe refusé (lecteur libéré)",
                           "PlayerFactory: demuxer-readahead-secs=20 refusé (lecteur libéré)",
                           "PlayerFactory: cache-secs=60 refusé (lecteur libéré)",
                           "PlayerFactory: network-timeout=20 refusé (lecteur libéré)"}));
}

TEST_F(PlayerFactoryTest, OutputFollowsTheHardwareDecodingPreference)
{
    std::unique_ptr<MpvPlayer> player(PlayerFactory::create(PlaybackKind::live));
    EXPECT_TRUE(PlayerFactory::controller(player.get())->hardwareDecoding());
    PlayerPrefsService::setHardwareDecoding(false);
    VideoController *output = PlayerFactory::controller(player.get());
    EXPECT_FALSE(output->hardwareDecoding());
    EXPECT_EQ(output->parent(), player.get());
    settle(*player);
}

TEST(MpvPlayerErrors, AddressesKeepOnlySchemeAndHost)
{
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"Failed to open http://srv.example:8080/live/jean/s3cret/42.ts.", "Failed to open http://srv.example:8080/…"},
        {"http://jean:s3cret@srv.example/get.php?username=jean", "http://srv.example/…"},
        {"hls: Error when loading first segment 'file:///home/jean/x.ts'", "hls: Error when loading first segment 'file:///…"},
        {"loading failed", "loading failed"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MpvPlayer::maskAddresses(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
}
