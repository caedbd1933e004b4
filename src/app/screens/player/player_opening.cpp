#include "screens/player/player_opening.h"

#include "frame/startup.h"
#include "frame/navigator.h"
#include "providers/content_provider.h"
#include "screens/player/tv_player_screen_state.h"

#include <QDebug>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

namespace {

PlayerOpening::RoutePusher &testPusher()
{
    static PlayerOpening::RoutePusher pusher;
    return pusher;
}

} // namespace

PlayerOpening *PlayerOpening::instance()
{
    static auto *opening = new PlayerOpening;
    return opening;
}

PlayerOpening *PlayerOpening::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void PlayerOpening::setRoutePusherForTests(RoutePusher pusher)
{
    testPusher() = std::move(pusher);
}

QCoro::Task<int> PlayerOpening::openLivePlayer(QList<LiveChannel> channels, int startIndex, QString listTitle)
{
    const auto &api = ContentProvider::instance()->api();
    if (!api || channels.isEmpty())
        co_return startIndex;
    co_return co_await _ouvrir(PlayerQueue::live(*api, channels), startIndex, listTitle);
}

QCoro::Task<> PlayerOpening::openMoviePlayer(QList<Movie> movies, int startIndex, QString listTitle)
{
    const auto &api = ContentProvider::instance()->api();
    if (!api || movies.isEmpty())
        co_return;
    co_await _ouvrir(PlayerQueue::movies(*api, movies), startIndex, listTitle);
}

QCoro::Task<> PlayerOpening::openEpisodePlayer(Series series, QList<Season> seasons, int seasonIndex,
                                               int episodeIndex)
{
    const auto &api = ContentProvider::instance()->api();
    if (!api)
        co_return;
    QList<PlayerItem> queue = PlayerQueue::episodes(*api, series, seasons);
    if (queue.isEmpty())
        co_return;
    const int start = int(std::clamp<qsizetype>(PlayerQueue::episodeIndex(seasons, seasonIndex, episodeIndex), 0,
                                                queue.size() - 1));
    co_await _ouvrir(std::move(queue), start, series.name);
}

QCoro::Task<int> PlayerOpening::_ouvrir(QList<PlayerItem> queue, int startIndex, QString listTitle)
{
    if (const RoutePusher pusher = testPusher()) {
        co_await pusher(std::move(queue), startIndex, std::move(listTitle));
        co_return startIndex;
    }
    Navigator *navigator = Startup::navigatorKey();
    if (!navigator)
        co_return startIndex;
    const qsizetype count = queue.size();
    // The holder goes with the page: the view parents it to its state.
    auto *holder = new PlayerQueueHolder(std::move(queue));
    QPointer<RouteResult> result = navigator->pushOverlay(
        QUrl(QStringLiteral("qrc:/Zuvex/screens/player/PlayerRoute.qml")),
        {{QStringLiteral("file"), QVariant::fromValue(holder)},
         {QStringLiteral("startIndex"), startIndex},
         {QStringLiteral("listTitle"), listTitle}});
    if (!holder->parent())
        holder->deleteLater();
    // The player leaves with the index of the entry it showed last.
    QVariant shown;
    if (result && !result->done())
        shown = co_await result->awaitValue();
    bool isIndex = false;
    const int last = shown.toInt(&isIndex);
    co_return isIndex && last >= 0 && last < count ? last : startIndex;
}
