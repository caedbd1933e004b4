/*
 * Checks the arranging menu's state without showing it: which moves are enabled, which entry takes
 * the focus first, and which keys are ignored while OK is still held.
 */
#include "widgets/tv/tv_menu_rangement.h"

#include <gtest/gtest.h>

TEST(TvMenuRangement, MovesAreOfferedOnlyInTheUsersOwnOrder)
{
    struct Case
    {
        bool up, down, sorted;
        bool upEnabled, downEnabled;
        const char *autofocus;
    };
    const Case cases[] = {
        {true, true, false, true, true, "monter"},
        {false, true, false, false, true, "descendre"}, // the first favourite
        {true, false, false, true, false, "monter"},    // the last one
        {false, false, false, false, false, "retirer"}, // a single favourite
        {true, true, true, false, false, "retirer"},    // sorted
    };
    // Sorting overrides both permissions: with up and down allowed, a sorted list still disables
    // both. The focus goes to "monter" if enabled, else to "descendre", else to "retirer", so it
    // never starts on a disabled move.
    for (const Case &c : cases) {
        TvMenuRangementState menu;
        menu.setMayMoveUp(c.up);
        menu.setMayMoveDown(c.down);
        menu.setSorted(c.sorted);
        EXPECT_EQ(menu.upEnabled(), c.upEnabled);
        EXPECT_EQ(menu.downEnabled(), c.downEnabled);
        EXPECT_EQ(menu.autofocusEntry(), QLatin1String(c.autofocus));
    }
    EXPECT_EQ(arrangeActionNamed(u"descendre"), ActionRangement::descendre);
    EXPECT_EQ(arrangeActionNamed(u""), std::nullopt);
}

TEST(TvMenuRangement, TheHeldOkThatOpenedTheMenuChoosesNothing)
{
    // Both conditions must hold, an OK key and the flag set: a new OK press chooses normally, and
    // Down passes even with the flag.
    EXPECT_TRUE(TvMenuRangementState::swallowsKey(Qt::Key_Return, true));
    EXPECT_TRUE(TvMenuRangementState::swallowsKey(Qt::Key_Enter, true));
    EXPECT_FALSE(TvMenuRangementState::swallowsKey(Qt::Key_Return, false));
    EXPECT_FALSE(TvMenuRangementState::swallowsKey(Qt::Key_Down, true));
    EXPECT_FALSE(TvMenuRangementState::swallowsKey(Qt::Key_Escape, false));
}
