#include "frame/focus_policy.h"

#include <gtest/gtest.h>

namespace {

// A 3 x 3 grid of 100 x 60 tiles, 20 apart, indices row by row.
QList<QRectF> grid()
{
    QList<QRectF> out;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out.append(QRectF(col * 120, row * 80, 100, 60));
    return out;
}

std::optional<qsizetype> nearest(const QList<QRectF> &rects, qsizetype from, FocusDirection d)
{
    QList<QRectF> others = rects;
    others[from] = QRectF();
    return FocusPolicy::nearestInDirection(rects[from], others, d);
}

} // namespace

TEST(FocusPolicy, ArrowsGoToTheNeighbourInTheirDirectionOrNowhere)
{
    struct Case
    {
        qsizetype from;
        FocusDirection direction;
        std::optional<qsizetype> expected;
    };
    const Case cases[] = {
        {4, FocusDirection::Up, 1},     {4, FocusDirection::Down, 7},      {4, FocusDirection::Left, 3},
        {4, FocusDirection::Right, 5},  {0, FocusDirection::Up, std::nullopt}, {0, FocusDirection::Left, std::nullopt},
        {8, FocusDirection::Down, std::nullopt}, {8, FocusDirection::Right, std::nullopt}, {6, FocusDirection::Up, 3},
    };
    const QList<QRectF> rects = grid();
    for (const Case &c : cases)
        EXPECT_EQ(nearest(rects, c.from, c.direction), c.expected) << c.from << " " << int(c.direction);
}

TEST(FocusPolicy, AStopOverlappingTheBandBeatsACloserOneBesideIt)
{
    // From a wide header, Down: a tile just below but off to the side, and a
    // farther one straight below.
    const QRectF header(0, 0, 200, 40);
    const QList<QRectF> stops{QRectF(260, 50, 100, 60), QRectF(50, 200, 100, 60)};
    EXPECT_EQ(FocusPolicy::nearestInDirection(header, stops, FocusDirection::Down), 1);
}

TEST(FocusPolicy, OutsideTheBandTheStopClosestAcrossTheAxisWins)
{
    // A sidebar whose last entry is above the focused tile: Left goes to it.
    const QRectF tile(300, 500, 100, 60);
    const QList<QRectF> sidebar{QRectF(0, 0, 200, 50), QRectF(0, 60, 200, 50), QRectF(0, 120, 200, 50)};
    EXPECT_EQ(FocusPolicy::nearestInDirection(tile, sidebar, FocusDirection::Left), 2);
}

TEST(FocusPolicy, ANeighbourInTheSameRowIsNotAboveOrBelow)
{
    // Tiles of one row, one slightly taller (focused and scaled up).
    const QRectF focused(100, -3, 106, 66);
    const QList<QRectF> row{QRectF(0, 0, 90, 60), QRectF(220, 0, 100, 60)};
    EXPECT_EQ(FocusPolicy::nearestInDirection(focused, row, FocusDirection::Up), std::nullopt);
    EXPECT_EQ(FocusPolicy::nearestInDirection(focused, row, FocusDirection::Down), std::nullopt);
    EXPECT_EQ(FocusPolicy::nearestInDirection(focused, row, FocusDirection::Right), 1);
}

TEST(FocusPolicy, OnTheNearestLineTheStopSharingMostOfTheBandWins)
{
    // A full-width box above a row of a channel and its star, twice: a
    // channel, which shares most of the box's width, before the star near
    // the middle.
    const QRectF box(0, 0, 1000, 40);
    const QList<QRectF> tiles{QRectF(0, 60, 420, 84), QRectF(420, 60, 64, 84), QRectF(500, 60, 420, 84),
                              QRectF(920, 60, 64, 84)};
    const auto found = FocusPolicy::nearestInDirection(box, tiles, FocusDirection::Down);
    EXPECT_TRUE(found == 0 || found == 2) << found.value_or(-1);
}

TEST(FocusPolicy, ASidewaysMoveEndsAtTheEndOfItsRow)
{
    // The last card of a row with a card above and beyond it: Right stays;
    // a stop alone in its row still goes to the nearest one across.
    const QList<QRectF> row{QRectF(0, 300, 100, 150), QRectF(112, 300, 100, 150)};
    const QList<QRectF> others{row[0], QRectF(400, 0, 300, 200)};
    EXPECT_EQ(FocusPolicy::nearestInDirection(row[1], others, FocusDirection::Right), std::nullopt);
    EXPECT_EQ(FocusPolicy::nearestInDirection(row[1], {QRectF(400, 0, 300, 200)}, FocusDirection::Right), 0);
}

TEST(FocusPolicy, WithNothingFocusedAMoveStartsAtTheFarSide)
{
    const QList<QRectF> rects = grid();
    EXPECT_EQ(FocusPolicy::firstInDirection(rects, FocusDirection::Down), 0);
    EXPECT_EQ(FocusPolicy::firstInDirection(rects, FocusDirection::Right), 0);
    EXPECT_EQ(FocusPolicy::firstInDirection(rects, FocusDirection::Up), 6);
    EXPECT_EQ(FocusPolicy::firstInDirection(rects, FocusDirection::Left), 2);
    EXPECT_EQ(FocusPolicy::firstInDirection({}, FocusDirection::Down), std::nullopt);
}

TEST(FocusPolicy, ReadingOrderGoesByRowsThenAlongTheLayoutDirection)
{
    // Given out of order, the second row slightly uneven.
    const QList<QRectF> rects{QRectF(240, 85, 100, 60), QRectF(0, 0, 100, 60), QRectF(120, 0, 100, 60),
                              QRectF(0, 80, 100, 60), QRectF(120, 78, 100, 60)};
    EXPECT_EQ(FocusPolicy::readingOrder(rects, Qt::LeftToRight), (QList<qsizetype>{1, 2, 3, 4, 0}));
    EXPECT_EQ(FocusPolicy::readingOrder(rects, Qt::RightToLeft), (QList<qsizetype>{2, 1, 0, 4, 3}));
}

TEST(FocusPolicy, CentredOffsetStaysWithinTheScrollRange)
{
    struct Case
    {
        qreal start, length, viewport, min, max, expected;
    };
    const Case cases[] = {
        {1000, 100, 400, 0, 5000, 850}, // middle of the list: centred
        {50, 100, 400, 0, 5000, 0},     // near the start: no further than the start
        {4950, 100, 400, 0, 4600, 4600}, // near the end: no further than the end
        {10, 20, 400, 0, -100, 0},      // content shorter than the viewport
        {-30, 100, 400, -50, 800, -50}, // an origin before 0 (list grown at its start)
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(FocusPolicy::centredOffset(c.start, c.length, c.viewport, c.min, c.max), c.expected)
            << c.start;
}
