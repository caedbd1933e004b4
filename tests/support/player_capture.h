#pragma once

#include "screens/player/player_opening.h"

#include <QList>
#include <QString>

#include <functional>

namespace test {

// While it lives, the player's openings land here instead of pushing the
// player page: the queue, the start and the list's title of the last one,
// and how many there were, then `onOpened` if set. The player's route comes
// back when it goes.
class PlayerCapture
{
public:
    PlayerCapture()
    {
        PlayerOpening::setRoutePusherForTests(
            [this](QList<PlayerItem> opened, int from, QString listTitle) -> QCoro::Task<> {
                queue = std::move(opened);
                start = from;
                title = std::move(listTitle);
                ++count;
                if (onOpened)
                    onOpened();
                co_return;
            });
    }
    ~PlayerCapture() { PlayerOpening::setRoutePusherForTests({}); }
    PlayerCapture(const PlayerCapture &) = delete;
    PlayerCapture &operator=(const PlayerCapture &) = delete;

    QList<PlayerItem> queue;
    int start = -1;
    QString title;
    int count = 0;
    std::function<void()> onOpened;
};

} // namespace test
