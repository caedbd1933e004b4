/*
 * Drives a FocusKeyMachine with bare key codes and repeat flags, with no window or focused item,
 * and counts the select and longPress signals it emits. The boolean returned by keyPress and
 * keyRelease tells whether the machine took the event or leaves it to others. With no long press,
 * the key-down itself selects. With one, the choice waits for whichever comes first: the key-up, a
 * repeat, the end of the delay or the loss of focus.
 */
#include "frame/focus_key_machine.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// The spies are declared after keys because they connect to it while being constructed, so keys
// must already exist by then.
struct Machine
{
    explicit Machine(bool withLongPress)
    {
        keys.setHasLongPress([withLongPress] { return withLongPress; });
        // Short, so that the test that waits for the delay ends quickly. Tests that never run the
        // event loop are unaffected, as the timer cannot fire between their calls.
        keys.setLongPressDelay(20);
    }
    int selects() const { return int(selectSpy.count()); }
    int longPresses() const { return int(longSpy.count()); }

    FocusKeyMachine keys;
    QSignalSpy selectSpy{&keys, &FocusKeyMachine::select};
    QSignalSpy longSpy{&keys, &FocusKeyMachine::longPress};
};

} // namespace

TEST(FocusKeyMachine, OkKeysAreSelectEnterAndKeypadEnterOnly)
{
    EXPECT_TRUE(FocusKeyMachine::isOk(Qt::Key_Select));
    EXPECT_TRUE(FocusKeyMachine::isOk(Qt::Key_Return));
    EXPECT_TRUE(FocusKeyMachine::isOk(Qt::Key_Enter));
    for (int key : {int(Qt::Key_Space), int(Qt::Key_Escape), int(Qt::Key_Right), int(Qt::Key_F11)})
        EXPECT_FALSE(FocusKeyMachine::isOk(key)) << key;
}

TEST(FocusKeyMachine, WithoutLongPressOkSelectsOnKeyDownOnly)
{
    Machine m(false);
    EXPECT_TRUE(m.keys.keyPress(Qt::Key_Return, false));
    // Repeats and the key-up pass on, and run nothing.
    EXPECT_FALSE(m.keys.keyPress(Qt::Key_Return, true));
    EXPECT_FALSE(m.keys.keyPress(Qt::Key_Return, true));
    EXPECT_FALSE(m.keys.keyRelease(Qt::Key_Return, false));
    EXPECT_EQ(m.selects(), 1);
    EXPECT_EQ(m.longPresses(), 0);
    // Other keys are never handled here.
    EXPECT_FALSE(m.keys.keyPress(Qt::Key_Space, false));
    EXPECT_FALSE(m.keys.keyRelease(Qt::Key_Space, false));
    EXPECT_EQ(m.selects(), 1);
}

TEST(FocusKeyMachine, ShortPressSelectsOnKeyUp)
{
    Machine m(true);
    EXPECT_TRUE(m.keys.keyPress(Qt::Key_Enter, false));
    EXPECT_TRUE(m.keys.pressed());
    EXPECT_EQ(m.selects(), 0);
    EXPECT_TRUE(m.keys.keyRelease(Qt::Key_Enter, false));
    EXPECT_EQ(m.selects(), 1);
    EXPECT_EQ(m.longPresses(), 0);
    EXPECT_FALSE(m.keys.pressed());
    EXPECT_FALSE(m.keys.timerPending());
}

TEST(FocusKeyMachine, HeldWithoutRepeatLongPressesWhenTheDelayEndsAndKeyUpRunsNothing)
{
    Machine m(true);
    m.keys.keyPress(Qt::Key_Select, false);
    // wait() runs the event loop, which the timer needs to fire, and returns at the first signal;
    // 2000 ms is only the upper limit.
    ASSERT_TRUE(m.longSpy.wait(2000));
    EXPECT_EQ(m.longPresses(), 1);
    EXPECT_TRUE(m.keys.keyRelease(Qt::Key_Select, false));
    EXPECT_EQ(m.selects(), 0);
    EXPECT_EQ(m.longPresses(), 1);
}

TEST(FocusKeyMachine, FirstRepeatLongPressesOnceWhateverFollows)
{
    Machine m(true);
    // A minute, so that the long press counted below can only come from the repeat, not from the
    // delay running out.
    m.keys.setLongPressDelay(60000);
    m.keys.keyPress(Qt::Key_Return, false);
    // Platforms that pair each repeat with a release send both.
    EXPECT_TRUE(m.keys.keyRelease(Qt::Key_Return, true));
    EXPECT_TRUE(m.keys.keyPress(Qt::Key_Return, true));
    EXPECT_EQ(m.longPresses(), 1);
    EXPECT_FALSE(m.keys.timerPending());
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(m.keys.keyRelease(Qt::Key_Return, true));
        EXPECT_TRUE(m.keys.keyPress(Qt::Key_Return, true));
    }
    EXPECT_TRUE(m.keys.keyRelease(Qt::Key_Return, false));
    EXPECT_EQ(m.longPresses(), 1);
    EXPECT_EQ(m.selects(), 0);
}

TEST(FocusKeyMachine, FocusLostWhileHeldRunsNothingAndLeavesTheKeyToOthers)
{
    Machine m(true);
    m.keys.keyPress(Qt::Key_Return, false);
    m.keys.focusLost();
    EXPECT_FALSE(m.keys.pressed());
    // The decision is cancelled, not merely pending.
    EXPECT_FALSE(m.keys.timerPending());
    // What the key does next is not this element's any more.
    EXPECT_FALSE(m.keys.keyPress(Qt::Key_Return, true));
    EXPECT_FALSE(m.keys.keyRelease(Qt::Key_Return, false));
    EXPECT_EQ(m.selects(), 0);
    // No event loop runs here, so a zero count alone would not reveal a timer left running; the
    // timerPending check above covers that.
    EXPECT_EQ(m.longPresses(), 0);
}

TEST(FocusKeyMachine, RepeatOrReleaseWithoutAPressHereIsNotHandled)
{
    // OK went down on another element and the focus came here meanwhile.
    Machine m(true);
    EXPECT_FALSE(m.keys.keyPress(Qt::Key_Return, true));
    EXPECT_FALSE(m.keys.keyRelease(Qt::Key_Return, false));
    EXPECT_EQ(m.selects(), 0);
    EXPECT_EQ(m.longPresses(), 0);
}
