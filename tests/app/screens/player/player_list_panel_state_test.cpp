/*
 * Checks the offset at which the list opens and the idle signal, both without real waiting, since
 * time moves only through a manual clock.
 */
#include "screens/player/player_list_panel_state.h"

#include "manual_clock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(PlayerListPanelState, OpensWithThePlayingRowCentred)
{
    const struct
    {
        // Offsets are clamped: row 29 would centre at 29 × 68 − 266 = 1706, but the maximum is
        // 1440.
        int count;
        int row;
        double height;
        double offset;
    } cases[] = {
        {30, 19, 600, 1026}, // 19 × 68 − (600 − 68) / 2
        {30, 0, 600, 0},
        {30, 29, 600, 1440}, // the maximum, 30 × 68 − 600
        {5, 4, 600, 0},      // shorter than the panel: never scrolls
        {30, -1, 600, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlayerListPanelState::_controleur(c.count, c.row, c.height), c.offset) << c.row;
}

TEST(PlayerListPanelState, ClosesAfterFiveQuietSeconds)
{
    test::ManualClock clock;
    PlayerListPanelState panel(clock);
    QSignalSpy idle(&panel, &PlayerListPanelState::idle);
    panel._rearmer();
    clock.advance(4000);
    // Rearming at 4000 replaces the deadline of 5000, so the signal is due at 9000.
    panel._rearmer();
    clock.advance(4999);
    EXPECT_EQ(idle.count(), 0);
    clock.advance(1);
    EXPECT_EQ(idle.count(), 1);
    panel._rearmer();
    panel.stop();
    clock.advance(10000);
    EXPECT_EQ(idle.count(), 1);
}
