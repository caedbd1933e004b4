#include "screens/player/player_opening.h"

#include "records.h"

#include <gtest/gtest.h>

namespace {

qint64 byStreamId(const LiveChannel &c)
{
    return c.streamId;
}

} // namespace

// The start of a queue is the first entry with the chosen item's key, and
// the first entry when the item is not in the list (or the list is empty).
TEST(PlayerOpening, IndexOrZeroFindsTheFirstEntryWithTheSameKey)
{
    const QList<LiveChannel> channels{test::channel(10, QStringLiteral("Un")),
                                      test::channel(20, QStringLiteral("Deux")),
                                      test::channel(20, QStringLiteral("Deux bis")),
                                      test::channel(30, QStringLiteral("Trois"))};
    struct Case
    {
        QList<LiveChannel> list;
        LiveChannel item;
        qsizetype expected;
    };
    const Case cases[] = {
        {channels, test::channel(10, QStringLiteral("Un")), 0},
        {channels, test::channel(30, QStringLiteral("autre nom, même flux")), 3},
        {channels, test::channel(20, QStringLiteral("Deux bis")), 1},
        {channels, test::channel(99, QStringLiteral("absente")), 0},
        {{}, test::channel(10, QStringLiteral("Un")), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(indexOrZero(c.list, c.item, byStreamId), c.expected) << c.item.streamId;
}
