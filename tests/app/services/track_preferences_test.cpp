#include "core/errors.h"
#include "core/preferences.h"
#include "services/track_preferences.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>
#include <QCoroTimer>

namespace {

const QString kAudio = QStringLiteral("pistes_audio_langue");
const QString kSubtitles = QStringLiteral("pistes_sous_titres_langue");

MediaTrack track(const QString &id, const QString &language = {})
{
    return {id, {}, language};
}

// Records selections; each one completes a moment later, as the engine's do.
class FakeSwitcher : public TrackSwitcher
{
public:
    MediaTrack current = MediaTrack::none();
    QStringList calls;
    bool failAudio = false;

    MediaTrack currentAudioTrack() const override { return current; }
    QCoro::Task<> setAudioTrack(MediaTrack t) override { return select(QStringLiteral("aid=") + t.id, failAudio); }
    QCoro::Task<> setSubtitleTrack(MediaTrack t) override { return select(QStringLiteral("sid=") + t.id, false); }

private:
    QCoro::Task<> select(QString call, bool fail)
    {
        calls << call + QStringLiteral(" start");
        QTimer timer;
        timer.start(5);
        co_await timer;
        if (fail)
            throw MediaEngineException(QStringLiteral("lecteur libéré"));
        calls << call + QStringLiteral(" done");
    }
};

class TrackPreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override { Preferences::reloadForTests(m_dir.filePath(QStringLiteral("preferences.json"))); }

    Preferences &prefs() { return Preferences::instance(); }

    QStringList apply(const MediaTracks &tracks)
    {
        test::await(TrackPreferences::apply(&m_player, tracks));
        return m_player.calls;
    }

    QTemporaryDir m_dir;
    FakeSwitcher m_player;
};

MediaTracks sampleTracks()
{
    MediaTracks tracks;
    tracks.audio = {MediaTrack::automatic(), MediaTrack::none(), track("1", "eng"), track("2", "fre"),
                    track("3", "fra"), track("4", "XX ")};
    tracks.subtitle = {MediaTrack::automatic(), MediaTrack::none(), track("5", "ger"), track("6", "en"),
                       track("7", "eng")};
    return tracks;
}

} // namespace

TEST(TrackPreferencesNormaliser, CodesBecomeLanguageNames)
{
    const struct
    {
        std::optional<QString> code;
        std::optional<QString> name;
    } cases[] = {
        {QStringLiteral("FRE "), QStringLiteral("Français")},
        {QStringLiteral("fra"), QStringLiteral("Français")},
        {QStringLiteral(" eng"), QStringLiteral("English")},
        {QStringLiteral("zho"), QStringLiteral("中文")},
        {QStringLiteral("Hin"), QStringLiteral("हिन्दी")},
        {QStringLiteral("XX "), QStringLiteral("xx")},
        {QStringLiteral("und"), std::nullopt},
        {QStringLiteral(" UND "), std::nullopt},
        {QStringLiteral("  "), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrackPreferences::normaliser(c.code), c.name) << c.code.value_or(QStringLiteral("<none>")).toStdString();
}

TEST_F(TrackPreferencesTest, SavesTheNormalisedLanguageOrNothing)
{
    TrackPreferences::saveAudio(track("2", "FRE "));
    EXPECT_EQ(prefs().getString(kAudio), QStringLiteral("Français"));
    TrackPreferences::saveAudio(track("3", "und"));
    TrackPreferences::saveAudio(track("4"));
    EXPECT_EQ(prefs().getString(kAudio), QStringLiteral("Français"));

    TrackPreferences::saveSubtitle(track("5", "und"));
    EXPECT_FALSE(prefs().containsKey(kSubtitles));
    TrackPreferences::saveSubtitle(track("6", "XX"));
    EXPECT_EQ(prefs().getString(kSubtitles), QStringLiteral("xx"));
    TrackPreferences::saveSubtitle(MediaTrack::none());
    EXPECT_EQ(prefs().getString(kSubtitles), QStringLiteral("no"));
}

TEST_F(TrackPreferencesTest, SelectsTheFirstMatchingTrackOneAfterTheOther)
{
    prefs().setString(kAudio, QStringLiteral("Français"));
    prefs().setString(kSubtitles, QStringLiteral("English"));
    m_player.current = track("1", "eng");
    EXPECT_EQ(apply(sampleTracks()),
              QStringList({"aid=2 start", "aid=2 done", "sid=6 start", "sid=6 done"}));
}

TEST_F(TrackPreferencesTest, LeavesTracksAloneWhenNothingNeedsChanging)
{
    struct Case
    {
        const char *name;
        std::optional<QString> audio;
        std::optional<QString> subtitles;
        MediaTrack current;
        QStringList calls;
    } cases[] = {
        {"audio already in the language", QStringLiteral("English"), std::nullopt, track("1", "eng"), {}},
        {"no such language", QStringLiteral("Polski"), QStringLiteral("Deutsch2"), track("1", "eng"), {}},
        {"an unknown code matches only itself", QStringLiteral("xx"), std::nullopt, track("1", "eng"),
         {"aid=4 start", "aid=4 done"}},
        {"subtitles off on every stream", std::nullopt, QStringLiteral("no"), track("1", "eng"),
         {"sid=no start", "sid=no done"}},
        {"nothing stored", std::nullopt, std::nullopt, track("1", "eng"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prefs().remove(kAudio);
        prefs().remove(kSubtitles);
        if (c.audio)
            prefs().setString(kAudio, *c.audio);
        if (c.subtitles)
            prefs().setString(kSubtitles, *c.subtitles);
        m_player.current = c.current;
        m_player.calls.clear();
        EXPECT_EQ(apply(sampleTracks()), c.calls);
    }
}

TEST_F(TrackPreferencesTest, ErrorsReachTheCaller)
{
    prefs().setString(kAudio, QStringLiteral("Français"));
    prefs().setString(kSubtitles, QStringLiteral("no"));
    m_player.failAudio = true;
    EXPECT_THROW(apply(sampleTracks()), MediaEngineException);
    EXPECT_EQ(m_player.calls, QStringList({"aid=2 start"}));

    prefs().setInt(kSubtitles, 3);
    EXPECT_THROW(apply(sampleTracks()), TypeException);

    prefs().remove(kSubtitles);
    m_player.failAudio = false;
    EXPECT_THROW(test::await(TrackPreferences::apply(nullptr, sampleTracks())), MediaEngineException);
}
