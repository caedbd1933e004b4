#include "screens/player/player_opening.h"

#include <gtest/gtest.h>

namespace {

LiveChannel channel(qint64 streamId, const QString &name)
{
    LiveChannel c;
    c.streamId = streamId;
    c.name = name;
    return c;
}

qint64 byStreamId(const LiveChannel &c)
{
    return c.streamId;
}

} // namespace

// The start of a queue is the first entry with the chosen item's key, and
// the first entry when the item is not in the list (or the list is empty).
TEST(PlayerOpening, IndexOrZeroFindsTheFirstEntryWithTheSameKey)
{
    const QList<LiveChannel> channels{channel(10, QStringLiteral("Un")), channel(20, QStringLiteral("Deux")),
                                      channel(20, QStringLiteral("Deux bis")), channel(30, QStringLiteral("Trois"))};
    struct Case
    {
        QList<LiveChannel> list;
        LiveChannel item;
        qsizetype expected;
    };
    const Case cases[] = {
        {channels, channel(10, QStringLiteral("Un")), 0},
        {channels, channel(30, QStringLiteral("autre nom, même flux")), 3},
        {channels, channel(20, QStringLiteral("Deux bis")), 1},
        {channels, channel(99, QStringLiteral("absente")), 0},
        {{}, channel(10, QStringLiteral("Un")), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(indexOrZero(c.list, c.item, byStreamId), c.expected) << c.item.streamId;
}
