/*
 * Joins the favourite ids held by the favourites service with the catalogue's complete lists, kind
 * by kind. The ids drive the work: a kind without ids gets no load task, its list pointer stays
 * null, and the join then gives an empty list. The requested order only chooses which of two joins
 * runs on a loaded list. Nothing is caught here, so a failure reaches the code that awaits the
 * result.
 */
#include "providers/favorite_lists.h"

#include "providers/content_provider.h"
#include "services/favorites_service.h"

#include <optional>

namespace {

template<typename T, typename IdOf>
QList<T> favoritesOf(const SharedList<T> &items, const QList<qint64> &ids, FavoriteOrder order, IdOf idOf)
{
    // Null when the kind had no favourites and was never loaded.
    if (!items)
        return {};
    return order == FavoriteOrder::Stored ? ordreFavoris(*items, ids, idOf) : inCatalogueOrder(*items, ids, idOf);
}

} // namespace

QCoro::Task<FavoriteLists> loadFavoriteLists(FavoriteOrder order)
{
    const QList<qint64> liveIds = co_await FavoritesService::getLiveIds();
    const QList<qint64> filmIds = co_await FavoritesService::getMoviesIds();
    const QList<qint64> seriesIds = co_await FavoritesService::getSeriesIds();

    // The tasks start on creation: the loads run together.
    ContentProvider *provider = ContentProvider::instance();
    // Optional, because a task exists only for a kind with ids. All three must be created before
    // the first co_await below, or the loads would run in turn.
    std::optional<QCoro::Task<SharedList<LiveChannel>>> liveLoad;
    std::optional<QCoro::Task<SharedList<Movie>>> filmLoad;
    std::optional<QCoro::Task<SharedList<Series>>> seriesLoad;
    if (!liveIds.isEmpty())
        liveLoad.emplace(provider->loadAllLive());
    if (!filmIds.isEmpty())
        filmLoad.emplace(provider->loadAllMovies());
    if (!seriesIds.isEmpty())
        seriesLoad.emplace(provider->loadAllSeries());
    SharedList<LiveChannel> live;
    SharedList<Movie> films;
    SharedList<Series> series;
    if (liveLoad)
        live = co_await std::move(*liveLoad);
    if (filmLoad)
        films = co_await std::move(*filmLoad);
    if (seriesLoad)
        series = co_await std::move(*seriesLoad);

    FavoriteLists lists;
    lists.live = favoritesOf(live, liveIds, order, [](const LiveChannel &c) { return c.streamId; });
    lists.films = favoritesOf(films, filmIds, order, [](const Movie &m) { return m.streamId; });
    lists.series = favoritesOf(series, seriesIds, order, [](const Series &s) { return s.seriesId; });
    co_return lists;
}
