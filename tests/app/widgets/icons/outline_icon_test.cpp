#include "widgets/icons/outline_icon.h"

#include <gtest/gtest.h>

#include <QPainterPath>

// Outlines as the icon tables write them: absolute and relative commands,
// numbers run together, lines implied after a move, smooth curves.
TEST(OutlineIcon, ReadsTheOutlinesOfTheIconTables)
{
    struct Case
    {
        const char *data;
        QRectF bounds;
    };
    const Case cases[] = {
        {"M2 2h10v10H2z", {2, 2, 10, 10}},
        {"M2 2l10 0 0 10-10 0z", {2, 2, 10, 10}},
        {"m2 2 10 0 0 10-10 0z", {2, 2, 10, 10}},
        {"M2,2 L12,2 L12,12 L2,12 Z", {2, 2, 10, 10}},
        // "1.5.5" is 1.5 then .5; "-.5" a number of its own.
        {"M1.5.5h10v10h-10zm0 0v-.5", {1.5, 0, 10, 10.5}},
        {"M1e1 2H2V12h8z", {2, 2, 8, 10}},
        // Two subpaths: the second starts from where the first was closed.
        {"M2 2h4v4H2zm10 0h4v4h-4z", {2, 2, 14, 4}},
        {"M2 12C2 6.48 6.48 2 12 2s10 4.48 10 10", {2, 2, 20, 10}},
        {"M2 12Q12 2 22 12T42 12", {2, 7, 40, 10}},
    };
    for (const Case &c : cases) {
        const QPainterPath path = OutlineIcon::svgPath(QString::fromLatin1(c.data));
        const QRectF got = path.boundingRect();
        EXPECT_NEAR(got.left(), c.bounds.left(), 0.01) << c.data;
        EXPECT_NEAR(got.top(), c.bounds.top(), 0.01) << c.data;
        EXPECT_NEAR(got.width(), c.bounds.width(), 0.01) << c.data;
        EXPECT_NEAR(got.height(), c.bounds.height(), 0.01) << c.data;
    }
    // Filled, the outline covers what the commands enclose.
    const QPainterPath filled = OutlineIcon::svgPath(QStringLiteral("M2 2h10v10H2z"));
    EXPECT_TRUE(filled.contains(QPointF(7, 7)));
    EXPECT_FALSE(filled.contains(QPointF(13, 7)));
}

// Data it cannot read whole draws nothing rather than part of an icon.
TEST(OutlineIcon, OutlinesItCannotReadAreEmpty)
{
    for (const char *data : {"", "   ", "2 2h10", "M2", "M2 2h", "M2 2L3", "M2 2A4 4 0 0 1 6 6", "M2 2h10x", "M2 2z3",
                             "M2 2h1e", "M2 2h--1", "M2 2h."}) {
        EXPECT_TRUE(OutlineIcon::svgPath(QString::fromLatin1(data)).isEmpty()) << '"' << data << '"';
    }
}
