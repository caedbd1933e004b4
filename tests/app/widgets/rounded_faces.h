#pragma once

// What the rounded faces of the category cards must show, whichever
// renderer draws them: the software one draws them as pictures, the
// OpenGL one as meshes and clipped textures (tests "rounded_faces_test"
// and "rounded_faces_xvfb_test").
#include "qml_window.h"
#include "widgets/icone_trace.h"
#include "widgets/rounded_gradient.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace rounded_faces {

inline int difference(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// A 240 x 120 face with corners of 24, red at the top-left corner and blue
// at the bottom-right one, at (50, 50) on black.
inline void checkTheGradientRunsCornerToCornerWithinRoundedCorners()
{
    test::QmlWindow view(R"(
Rectangle {
    width: 400
    height: 300
    color: "black"
    RoundedGradient {
        x: 50
        y: 50
        width: 240
        height: 120
        radius: 24
        startColor: "#ff0000"
        endColor: "#0000ff"
    }
})",
                         {}, {400, 300});
    ASSERT_TRUE(view.root()) << view.error().toStdString();
    ASSERT_TRUE(qobject_cast<RoundedGradient *>(view.root()->childItems().value(0)));
    const QImage image = view.window().grabWindow();
    ASSERT_FALSE(image.isNull());
    struct Point
    {
        int x;
        int y;
        bool onFace;
    };
    // In the face's own pixels.
    const Point points[] = {
        {120, 60, true},  {2, 60, true},   {237, 60, true}, {120, 2, true},  {120, 117, true},
        {10, 10, true},   {228, 108, true}, {24, 2, true},  {2, 2, false},   {237, 2, false},
        {2, 117, false},  {237, 117, false}, {-3, 60, false}, {243, 60, false}, {120, 123, false},
    };
    for (const Point &p : points) {
        const double x = p.x + 0.5;
        const double y = p.y + 0.5;
        const double t = (x * 240 + y * 120) / (240.0 * 240 + 120.0 * 120);
        const QColor expected = p.onFace ? QColor::fromRgbF(1 - t, 0, t) : QColor(Qt::black);
        const QColor got = image.pixelColor(50 + p.x, 50 + p.y);
        EXPECT_LE(difference(got, expected), 5) << "at " << p.x << ", " << p.y << ": " << got.name().toStdString()
                                                << " for " << expected.name().toStdString();
    }
}

// A white square of 120 drawn only inside a rounded square of 80 at (20, 20)
// of its own, corners of 20.
inline void checkAClippedIconDrawsOnlyInsideItsClip()
{
    test::QmlWindow view(R"(
Rectangle {
    width: 200
    height: 200
    color: "black"
    IconeTrace {
        width: 120
        height: 120
        path: "M0 0h24v24H0z"
        color: "white"
        clipRect: Qt.rect(20, 20, 80, 80)
        clipRadius: 20
    }
})",
                         {}, {200, 200});
    ASSERT_TRUE(view.root()) << view.error().toStdString();
    ASSERT_TRUE(qobject_cast<IconeTrace *>(view.root()->childItems().value(0)));
    const QImage image = view.window().grabWindow();
    ASSERT_FALSE(image.isNull());
    struct Point
    {
        int x;
        int y;
        bool white;
    };
    const Point points[] = {
        {60, 60, true},  {22, 60, true},  {97, 60, true},   {60, 22, true},  {40, 22, true},  {26, 26, true},
        {10, 60, false}, {110, 60, false}, {60, 10, false}, {60, 110, false}, {21, 21, false}, {98, 98, false},
    };
    for (const Point &p : points) {
        const QColor got = image.pixelColor(p.x, p.y);
        EXPECT_LE(difference(got, p.white ? QColor(Qt::white) : QColor(Qt::black)), 8)
            << "at " << p.x << ", " << p.y << ": " << got.name().toStdString();
    }
}

} // namespace rounded_faces
