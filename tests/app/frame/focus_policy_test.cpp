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

// A grid of channel tiles, three columns of a 300 px channel half and its
// 64 px star, 16 px between tiles, rows 94 px apart; the last row holds one
// tile. Read right to left, the columns and each tile's halves are mirrored.
struct ChannelGrid
{
    static constexpr int kColumns = 3;
    static constexpr int kRows = 4;
    static constexpr qreal kWidth = kColumns * (300 + 64 + 16);
    bool rightToLeft = false;

    static bool exists(int row, int column) { return row < kRows - 1 || column == 0; }

    QRectF half(int row, int column, bool star) const
    {
        const qreal x = column * 380 + (star ? 300 : 0);
        const QRectF r(x, row * 94, star ? 64 : 300, 84);
        return rightToLeft ? QRectF(kWidth - r.right(), r.y(), r.width(), r.height()) : r;
    }

    // The halves of every tile but the focused one, and the focused one as
    // it is drawn: grown about its centre (a channel to 1.03, a star to 1.1).
    QList<QRectF> candidates(int row, int column, bool star) const
    {
        QList<QRectF> out;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                for (bool s : {false, true})
                    out.append(exists(r, c) && !(r == row && c == column && s == star) ? half(r, c, s) : QRectF());
        return out;
    }

    QRectF focused(int row, int column, bool star) const
    {
        const QRectF r = half(row, column, star);
        const qreal scale = star ? 1.1 : 1.03;
        QRectF grown(0, 0, r.width() * scale, r.height() * scale);
        grown.moveCenter(r.center());
        return grown;
    }

    static qsizetype indexOf(int row, int column, bool star) { return (row * kColumns + column) * 2 + (star ? 1 : 0); }
};

TEST(FocusPolicy, UpAndDownAChannelGridKeepToTheHalfTheyStartOn)
{
    struct Case
    {
        int row, column;
        FocusDirection direction;
        int toRow, toColumn; // -1: nowhere
    };
    const Case cases[] = {
        // Straight up and down, in each column.
        {1, 0, FocusDirection::Up, 0, 0},   {1, 0, FocusDirection::Down, 2, 0}, {1, 1, FocusDirection::Up, 0, 1},
        {1, 1, FocusDirection::Down, 2, 1}, {1, 2, FocusDirection::Up, 0, 2},   {1, 2, FocusDirection::Down, 2, 2},
        {0, 2, FocusDirection::Up, -1, -1},
        // Above the last row's gap: down to its one tile, on the same half.
        {2, 0, FocusDirection::Down, 3, 0}, {2, 1, FocusDirection::Down, 3, 0}, {2, 2, FocusDirection::Down, 3, 0},
        {3, 0, FocusDirection::Up, 2, 0},   {3, 0, FocusDirection::Down, -1, -1},
    };
    for (bool rightToLeft : {false, true}) {
        const ChannelGrid grid{rightToLeft};
        for (const Case &c : cases) {
            for (bool star : {false, true}) {
                const auto found = FocusPolicy::nearestInDirection(grid.focused(c.row, c.column, star),
                                                                   grid.candidates(c.row, c.column, star), c.direction);
                const std::optional<qsizetype> expected =
                    c.toRow < 0 ? std::nullopt : std::optional<qsizetype>(ChannelGrid::indexOf(c.toRow, c.toColumn, star));
                EXPECT_EQ(found, expected) << (rightToLeft ? "rtl " : "ltr ") << "row " << c.row << " column "
                                           << c.column << (star ? " star " : " channel ") << int(c.direction)
                                           << " -> " << found.value_or(-1);
            }
        }
    }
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
