// The rounded faces as OpenGL draws them, on a virtual display.
#include "rounded_faces.h"

TEST(RoundedFacesOpenGL, TheGradientRunsCornerToCornerWithinRoundedCorners)
{
    rounded_faces::checkTheGradientRunsCornerToCornerWithinRoundedCorners();
}

TEST(RoundedFacesOpenGL, AClippedIconDrawsOnlyInsideItsClip)
{
    rounded_faces::checkAClippedIconDrawsOnlyInsideItsClip();
}
