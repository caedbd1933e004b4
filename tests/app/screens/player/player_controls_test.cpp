// The control bar's logic: volume wheel, mute and drag, the picture-format
// cycle, the favourite star, and the next-episode count.
#include "core/preferences.h"
#include "manual_clock.h"
#include "screens/player/favorite_button_state.h"
#include "screens/player/next_episode_countdown_state.h"
#include "screens/player/player_controls.h"
#include "services/accounts_service.h"
#include "services/favorites_service.h"
#include "services/player_prefs_service.h"
#include "services/sync_identity.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

class PlayerControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The preferences file is changed first, so the services reset below have this test's file
        // to work with.
        Preferences::reloadForTests(m_dir.filePath(QStringLiteral("preferences.json")));
        PlayerPrefsService::resetForTests();
        // The level remembered by mute is kept outside PlayerPrefsService and survives that
        // service's reset, so it needs clearing separately or it would leak into the next test.
        PlayerControls::resetForTests();
    }

    // Empty when nothing was ever stored, which is not the same as a stored 0.
    static std::optional<double> storedVolume() { return Preferences::instance().getDouble(QStringLiteral("player_volume")); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PlayerControlsTest, WheelStepsFiveAndStoresWithinTheLimits)
{
    // The volume is held between 0 and 100: 98 plus 5 stops at 100, and 3 minus 5 stops at 0. Only
    // the sign of the delta counts, so 15 goes from 50 to 55 and -960 goes back to 50.
    const struct
    {
        double from;
        std::vector<int> deltas; // Qt's vertical angle deltas: positive is away from the user
        std::vector<double> volumes;
    } cases[] = {
        {37, {120, 120, 120}, {42, 47, 52}},
        {98, {120}, {100}},
        {3, {-120}, {0}},
        // One event is one step, whatever its size.
        {50, {15, -960}, {55, 50}},
    };
    for (const auto &c : cases) {
        PlayerPrefsService::setVolume(c.from);
        for (size_t i = 0; i < c.deltas.size(); ++i) {
            EXPECT_TRUE(PlayerControls::molette(c.deltas[i]));
            EXPECT_EQ(PlayerPrefsService::volume(), c.volumes[i]) << c.from << " step " << i;
            // Each wheel step is stored straight away, unlike a drag, which waits for its release.
            EXPECT_EQ(storedVolume(), c.volumes[i]);
        }
    }
}

TEST_F(PlayerControlsTest, HorizontalScrollLeavesTheVolumeAlone)
{
    // The second argument false changes the volume without storing it, so the last check can show
    // that the wheel event stored nothing either.
    PlayerPrefsService::setVolume(40, false);
    QSignalSpy changes(PlayerPrefsService::instance(), &PlayerPrefsService::volumeChanged);
    // A sideways scroll has a vertical delta of 0; false says the event was not used.
    EXPECT_FALSE(PlayerControls::molette(0));
    EXPECT_EQ(PlayerPrefsService::volume(), 40.0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(storedVolume().has_value());
}

TEST_F(PlayerControlsTest, MuteRemembersTheLevelForTheWholeProcess)
{
    PlayerPrefsService::setVolume(70);
    PlayerControls::basculerMuet();
    EXPECT_EQ(PlayerPrefsService::volume(), 0.0);
    // Mute is an ordinary volume of 0, stored like any other; the earlier level is kept apart for
    // the next press.
    EXPECT_EQ(storedVolume(), 0.0);
    EXPECT_EQ(PlayerControls::volumeIcon(PlayerPrefsService::volume()), QStringLiteral("volume_off"));
    PlayerControls::basculerMuet();
    EXPECT_EQ(PlayerPrefsService::volume(), 70.0);
    EXPECT_EQ(storedVolume(), 70.0);

    // The remembered level outlives the bar (another player view later).
    PlayerControls::basculerMuet();
    PlayerPrefsService::resetForTests();
    // The volume is 0 again after a service reset, so the 70 that comes back can only be the level
    // PlayerControls remembered.
    PlayerPrefsService::setVolume(0);
    PlayerControls::basculerMuet();
    EXPECT_EQ(PlayerPrefsService::volume(), 70.0);
}

TEST_F(PlayerControlsTest, UnmuteWithNothingRememberedGoesToFull)
{
    // Reaching 0 by dragging is not a mute and leaves no level to return to, so the next press
    // falls back to 100.
    PlayerControls::dragVolume(0);
    PlayerControls::releaseVolume(0);
    PlayerControls::basculerMuet();
    EXPECT_EQ(PlayerPrefsService::volume(), 100.0);
    EXPECT_EQ(storedVolume(), 100.0);
}

TEST_F(PlayerControlsTest, DragChangesTheSoundAndStoresOnlyItsEnd)
{
    PlayerPrefsService::setVolume(20);
    QSignalSpy changes(PlayerPrefsService::instance(), &PlayerPrefsService::volumeChanged);
    // Eleven drag positions, 25 to 75 in steps of 5, and the release at 80 make the twelve change
    // signals counted below. The stored value stays at 20 until that release.
    for (double v = 25; v <= 75; v += 5) {
        PlayerControls::dragVolume(v);
        EXPECT_EQ(storedVolume(), 20.0);
    }
    PlayerControls::releaseVolume(80);
    EXPECT_EQ(changes.count(), 12);
    EXPECT_EQ(storedVolume(), 80.0);
}

TEST_F(PlayerControlsTest, SpeakerIcons)
{
    // Only an exact 0 shows the muted speaker; anything above it and below 50 is low, and 50
    // itself already counts as loud.
    const std::pair<double, const char *> cases[] = {
        {0, "volume_off"}, {0.5, "volume_down"}, {49.9, "volume_down"}, {50, "volume_up"}, {100, "volume_up"}};
    for (const auto &[volume, icon] : cases)
        EXPECT_EQ(PlayerControls::volumeIcon(volume), QString::fromLatin1(icon)) << volume;
}

TEST_F(PlayerControlsTest, FormatCyclesThroughTheFourAndStoresEach)
{
    // The order checked below depends on starting from the original format; four presses then come
    // back to it.
    ASSERT_EQ(PlayerPrefsService::aspectRatio(), PlayerFit::original);
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        PlayerControls::cycleFormat();
        seen << Preferences::instance().getString(QStringLiteral("player_aspect_ratio")).value_or(QString());
    }
    EXPECT_EQ(PlayerPrefsService::aspectRatio(), PlayerFit::original);
    EXPECT_EQ(seen, QStringList({"ratio16_9", "ratio4_3", "fill", "original"}));
    const std::pair<PlayerFit, const char *> labels[] = {{PlayerFit::original, "aspectOriginal"},
                                                         {PlayerFit::ratio16_9, "aspect169"},
                                                         {PlayerFit::ratio4_3, "aspect43"},
                                                         {PlayerFit::fill, "aspectFill"}};
    for (const auto &[fit, key] : labels)
        EXPECT_EQ(PlayerControls::ratioLabelKey(fit), QString::fromLatin1(key));
}

namespace {

class FavoriteButtonStateTest : public PlayerControlsTest
{
protected:
    void SetUp() override
    {
        // An overriding SetUp replaces the base one, so it is called by hand, and first, because
        // the favourites are stored in the preferences it prepares.
        PlayerControlsTest::SetUp();
        AccountsService::resetForTests();
        SyncIdentity::resetForTests();
        FavoritesService::resetForTests();
    }

    // A star as the view makes it: properties first, then complete.
    std::unique_ptr<FavoriteButtonState> star(qint64 id, FavoriteKind kind)
    {
        auto state = std::make_unique<FavoriteButtonState>();
        // The same sequence as the QML engine uses: classBegin, then the properties, then
        // componentComplete, so the state starts with its id and kind already known.
        state->classBegin();
        state->setFavoriteId(id);
        state->setKind(kind);
        state->setProperty("name", QStringLiteral("Série"));
        state->setProperty("icon", QStringLiteral("http://img/s.jpg"));
        state->componentComplete();
        return state;
    }
};

} // namespace

TEST_F(FavoriteButtonStateTest, ToggleAddsThenRemovesAndSaysWhatItDid)
{
    // A favourite that is already there shows that the toggle adds to the list, after the existing
    // entry, instead of replacing it.
    test::await(FavoritesService::toggleSeries(3));
    auto state = star(42, FavoriteKind::series);
    QSignalSpy toggled(state.get(), &FavoriteButtonState::toggled);
    EXPECT_FALSE(state->isFavorite());

    state->toggle();
    // The toggle finishes later; qWaitFor runs the event loop meanwhile. The star is waited for
    // separately, since it may turn after the signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggled.count() == 1; }));
    // The argument is the state before the press: false means the entry was not a favourite and
    // has just been added.
    EXPECT_EQ(toggled.at(0).at(0).toBool(), false); // "added"
    EXPECT_TRUE(QTest::qWaitFor([&] { return state->isFavorite(); }));
    EXPECT_EQ(test::await(FavoritesService::getSeriesIds()), QList<qint64>({3, 42}));
    // Kinds have separate lists, so starring a series must leave the live one empty.
    EXPECT_TRUE(test::await(FavoritesService::getLiveIds()).isEmpty());

    state->toggle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggled.count() == 2; }));
    EXPECT_EQ(toggled.at(1).at(0).toBool(), true); // "removed"
    EXPECT_TRUE(QTest::qWaitFor([&] { return !state->isFavorite(); }));
}

TEST_F(FavoriteButtonStateTest, StarFollowsChangesMadeElsewhereAndTheEntryShown)
{
    // Starred before the button exists, so the button has to read the stored state when it is
    // created.
    test::await(FavoritesService::toggleLive(7));
    auto state = star(7, FavoriteKind::live);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->isFavorite(); }));

    test::await(FavoritesService::toggleLive(7)); // removed on another screen
    EXPECT_TRUE(QTest::qWaitFor([&] { return !state->isFavorite(); }));

    // The player switched to an entry of another kind whose id is a favourite.
    test::await(FavoritesService::toggleMovie(8));
    state->setKind(FavoriteKind::movie);
    state->setFavoriteId(8);
    EXPECT_TRUE(QTest::qWaitFor([&] { return state->isFavorite(); }));
    // Nothing changes in the service here; the new id alone must make the star look its state up
    // again.
    state->setFavoriteId(9);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !state->isFavorite(); }));
}

TEST(NextEpisodeCountdownState, CountsTenToOneThenStartsOnce)
{
    // Declared before the countdown so that it outlives it: the countdown still uses the clock
    // when it is destroyed.
    test::ManualClock clock;
    NextEpisodeCountdownState countdown(clock);
    QSignalSpy plays(&countdown, &NextEpisodeCountdownState::play);
    // Starts with the initial value, because the signal reports only later changes.
    QList<int> shown{countdown.remaining()};
    QObject::connect(&countdown, &NextEpisodeCountdownState::remainingChanged,
                     [&] { shown << countdown.remaining(); });
    // One millisecond short of the end: nine ticks have passed, so the count is at 1 and the
    // progress at 1/10, but play has not been sent.
    clock.advanceTo(9999);
    EXPECT_EQ(shown, QList<int>({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(countdown.progress(), 0.1);
    EXPECT_EQ(plays.count(), 0);
    clock.advanceTo(10000);
    EXPECT_EQ(plays.count(), 1);
    // No timer may be left running once the count has ended by itself.
    EXPECT_EQ(clock.pending(), 0);

    // Play pressed as the count ran out.
    countdown.lancer();
    countdown.cancelCountdown();
    clock.advanceTo(60000);
    EXPECT_EQ(plays.count(), 1);
}

TEST(NextEpisodeCountdownState, PlayOrCancelEndsTheCount)
{
    test::ManualClock clock;
    {
        NextEpisodeCountdownState countdown(clock);
        QSignalSpy plays(&countdown, &NextEpisodeCountdownState::play);
        clock.advanceTo(3000);
        countdown.lancer();
        // A double press must start the episode only once.
        countdown.lancer();
        clock.advanceTo(20000);
        EXPECT_EQ(plays.count(), 1);
        // Three seconds took the count from 10 to 7, and it stays there although the clock has
        // moved on to 20000.
        EXPECT_EQ(countdown.remaining(), 7);
    }
    {
        NextEpisodeCountdownState countdown(clock);
        QSignalSpy plays(&countdown, &NextEpisodeCountdownState::play);
        QSignalSpy cancels(&countdown, &NextEpisodeCountdownState::cancel);
        // The clock is shared with the block above and already stands at 20000, so this one moves
        // by durations. Four seconds bring the count to 6, where cancelling freezes it.
        clock.advance(4000);
        countdown.cancelCountdown();
        clock.advance(20000);
        EXPECT_EQ(cancels.count(), 1);
        EXPECT_EQ(plays.count(), 0);
        EXPECT_EQ(countdown.remaining(), 6);
    }
    // A card that goes stops its count.
    { NextEpisodeCountdownState countdown(clock); }
    // A timer left behind would later call into a destroyed countdown.
    EXPECT_EQ(clock.pending(), 0);
}
