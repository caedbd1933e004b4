/*
 * Checks the static helpers that derive a card's colours, recognise its confirm keys and place its
 * moving decorations. No card is created and no time passes: the animation helpers take a phase
 * directly, so positions can be compared at exact moments.
 */
#include "widgets/common/carte_section_state.h"

#include "frame/focus_key_machine.h"

#include <gtest/gtest.h>

#include <QtMath>

TEST(CarteSectionStateTest, SecondTintTurnsTheHueAndDarkens)
{
    const QColor base = QColor::fromHslF(340.0f / 360.0f, 0.8f, 0.5f);
    const QColor second = CarteSectionState::_teinte2(base);
    // The hue turns by 38 degrees and wraps at 360: 340 + 38 = 378, giving 18. Lightness is scaled
    // by 0.85, so 0.5 becomes 0.425.
    EXPECT_EQ(second.hslHue(), 18);
    EXPECT_NEAR(second.lightnessF(), 0.425, 0.01);
    EXPECT_NEAR(second.hslSaturationF(), 0.8, 0.01);

    // Lightness stays within bounds; a grey keeps hue 0 + 38.
    EXPECT_NEAR(CarteSectionState::_teinte2(Qt::white).lightnessF(), 0.85, 0.01);
    EXPECT_EQ(CarteSectionState::lighter(QColor(0, 0, 0)), QColor::fromRgbF(0.22f, 0.22f, 0.22f));
}

TEST(CarteSectionStateTest, ValidationKeys)
{
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Select), int(Qt::Key_Space),
                    FocusKeyMachine::kGamepadAKey})
        EXPECT_TRUE(CarteSectionState::_estValidation(key)) << key;
    for (int key : {int(Qt::Key_Left), int(Qt::Key_Escape), int(Qt::Key_Menu), FocusKeyMachine::kGamepadYKey})
        EXPECT_FALSE(CarteSectionState::_estValidation(key)) << key;
}

TEST(CarteSectionStateTest, SweepCrossesOncePerPeriodAndWatermarkBobs)
{
    // The band starts left of the card and ends right of it.
    EXPECT_NEAR(CarteSectionState::sweepFrom(0).x(), -2.8, 1e-9);
    EXPECT_EQ(CarteSectionState::sweepFrom(0).y(), -1);
    EXPECT_NEAR(CarteSectionState::sweepTo(0).x(), -1.6, 1e-9);
    EXPECT_EQ(CarteSectionState::sweepTo(0).y(), 1);
    EXPECT_NEAR(CarteSectionState::sweepFrom(1).x(), 1.6, 1e-9);
    // Both band ends travel 4.4 per phase, so halfway this one is at -1.6 + 2.2 = 0.6, still 1.2
    // ahead of the start.
    EXPECT_NEAR(CarteSectionState::sweepTo(0.5).x(), 0.6, 1e-9);
    EXPECT_NEAR(CarteSectionState::bob(0.25), 6.0, 1e-9);
    EXPECT_NEAR(CarteSectionState::bob(0.75), -6.0, 1e-9);
    EXPECT_NEAR(CarteSectionState::bob(0), 0.0, 1e-9);
    EXPECT_EQ(CarteSectionState::periodMs(), 4200);
}
