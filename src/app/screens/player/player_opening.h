#pragma once

#include "models/iptv_models.h"
#include "player/player_queue.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <functional>

class QJSEngine;
class QQmlEngine;

// The index of the first element whose key equals the key of `item`, or 0.
template<typename T, typename Key>
qsizetype indexOrZero(const QList<T> &list, const T &item, Key key)
{
    const auto wanted = key(item);
    for (qsizetype i = 0; i < list.size(); ++i)
        if (key(list.at(i)) == wanted)
            return i;
    return 0;
}

// Every playback starts here: a screen's list becomes a play queue and the
// player view is pushed over the whole interface, on the root navigator.
// Each opener completes when the player has closed, at once when nothing
// was opened (no provider client, an empty list, a series without episodes),
// with the index in its list of the entry shown last (the channel zapped to
// last), or the start index when it cannot tell.
class PlayerOpening : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Pushes the player for a queue and completes when it has gone.
    using RoutePusher = std::function<QCoro::Task<>(QList<PlayerItem> queue, int startIndex, QString listTitle)>;

    static PlayerOpening *instance();
    static PlayerOpening *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    static QCoro::Task<int> openLivePlayer(QList<LiveChannel> channels, int startIndex, QString listTitle = {});
    static QCoro::Task<> openMoviePlayer(QList<Movie> movies, int startIndex, QString listTitle);
    static QCoro::Task<> openEpisodePlayer(Series series, QList<Season> seasons, int seasonIndex,
                                           int episodeIndex);

    // Tests replace the push.
    static void setRoutePusherForTests(RoutePusher pusher);

private:
    PlayerOpening() = default;
    static QCoro::Task<int> _ouvrir(QList<PlayerItem> queue, int startIndex, QString listTitle);
};
