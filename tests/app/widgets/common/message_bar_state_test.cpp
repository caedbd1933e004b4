/*
 * Runs a MessageBarState without a window: bars are shown, acted on, closed or replaced, and the
 * tests read back what is on display and how many wait behind it. Bars that carry an action and
 * are persistent leave only when acted on or closed; plain ones run out by themselves. The
 * durations are cut to tens of milliseconds to keep the run short.
 */
#include "widgets/common/message_bar_state.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QVariantMap undo()
{
    return {{QStringLiteral("action"), QStringLiteral("Annuler")}, {QStringLiteral("persistent"), true}};
}

} // namespace

TEST(MessageBarState, BarsWaitInLineAndPersistentOnesStayUntilActedOn)
{
    MessageBarState bar;
    // Five of these durations fit into the 100 ms wait below, so a bar that ignored its persistent
    // option would be gone by then.
    bar.setDurationMs(20);
    QSignalSpy actions(&bar, &MessageBarState::actionTriggered);

    const int first = bar.show(QStringLiteral("« Sport » masquée"), undo());
    bar.show(QStringLiteral("« News » masquée"), undo());
    EXPECT_EQ(bar.shownText(), QStringLiteral("« Sport » masquée"));
    EXPECT_EQ(bar.shownAction(), QStringLiteral("Annuler"));
    EXPECT_EQ(bar.waiting(), 1);

    // Long past its would-be time, the undo bar is still there.
    QTest::qWait(100);
    EXPECT_EQ(bar.shownText(), QStringLiteral("« Sport » masquée"));

    bar.triggerAction();
    ASSERT_EQ(actions.size(), 1);
    // The signal's first argument is the number show() returned for that bar, which ties a press
    // to the right message.
    EXPECT_EQ(actions.first().first().toInt(), first);
    EXPECT_EQ(bar.shownText(), QStringLiteral("« News » masquée"));
    EXPECT_EQ(bar.waiting(), 0);

    bar.close(); // swiped away: no action
    EXPECT_FALSE(bar.showing());
    EXPECT_EQ(actions.size(), 1);
    bar.triggerAction(); // nothing showing: nothing happens
    EXPECT_EQ(actions.size(), 1);
}

TEST(MessageBarState, PlainBarsCloseByThemselvesAndReplacingShowsAtOnce)
{
    MessageBarState bar;
    bar.setDurationMs(30);
    bar.show(QStringLiteral("Code invalide"), {{QStringLiteral("tone"), QStringLiteral("error")}});
    EXPECT_EQ(bar.shownTone(), QStringLiteral("error"));
    bar.replace(QStringLiteral("Connectez-vous d'abord"), {{QStringLiteral("tone"), QStringLiteral("error")}});
    EXPECT_EQ(bar.shownText(), QStringLiteral("Connectez-vous d'abord"));
    EXPECT_EQ(bar.waiting(), 0);
    // Returns as soon as the bar closes; the 5000 ms limit only leaves room for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar.showing(); }, 5000));

    // An unknown tone is the neutral one; a bar without an action ignores a press.
    bar.show(QStringLiteral("Copié"), {{QStringLiteral("tone"), QStringLiteral("green")}});
    EXPECT_EQ(bar.shownTone(), QStringLiteral("neutral"));
    QSignalSpy actions(&bar, &MessageBarState::actionTriggered);
    bar.triggerAction();
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_TRUE(bar.showing());
}
