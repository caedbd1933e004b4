/*
 * Pins how a style's three base opacities are scaled by a strength and then clamped.
 */
#include "widgets/common/app_veil_style.h"

#include <gtest/gtest.h>

TEST(AppVeilStyle, OpacitiesPerStyleStayWithinTheCap)
{
    EXPECT_EQ(AppVeilStyle::veilOpacities(AppVeilStyle::Gradient, 1.0), (QList<double>{0.55, 0.72, 0.88}));
    EXPECT_EQ(AppVeilStyle::veilOpacities(AppVeilStyle::Uniform, 1.0), (QList<double>{0.82, 0.82, 0.82}));
    // Stronger or weaker veils are held between clear and the 0.96 cap.
    EXPECT_EQ(AppVeilStyle::veilOpacities(AppVeilStyle::Gradient, 2.0), (QList<double>{0.96, 0.96, 0.96}));
    // Negative strength gives -0.82 before clamping, so every stop becomes 0.0, fully clear.
    EXPECT_EQ(AppVeilStyle::veilOpacities(AppVeilStyle::Uniform, -1.0), (QList<double>{0.0, 0.0, 0.0}));
}
