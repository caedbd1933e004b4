// The rounded faces as the software renderer draws them.
#include "rounded_faces.h"

TEST(RoundedFacesSoftware, TheGradientRunsCornerToCornerWithinRoundedCorners)
{
    rounded_faces::checkTheGradientRunsCornerToCornerWithinRoundedCorners();
}

TEST(RoundedFacesSoftware, AClippedIconDrawsOnlyInsideItsClip)
{
    rounded_faces::checkAClippedIconDrawsOnlyInsideItsClip();
}
