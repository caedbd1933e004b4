/*
 * Loads the favourite rows, tells the page when they change, and opens the player or a detail page
 * from them. start() runs the first load and then listens to the favourites; both paths end in
 * _loadAll(), which fills m_rows. openDetail() pushes a page and hands its result to
 * reloadWhenClosed(), which loads again.
 */
#include "screens/favorites/favorites_screen.h"

#include "frame/navigator.h"
#include "screens/search/search_results_state.h"
#include "services/favorites_service.h"
#include "services/sync_identity.h"
#include "utils/run_detached.h"

#include <QPointer>
#include <QQuickItem>

FavoritesScreenState::FavoritesScreenState(QObject *parent)
    : QObject(parent)
{
}

void FavoritesScreenState::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void FavoritesScreenState::start()
{
    if (m_started)
        return;
    m_started = true;
    runDetached(_loadAll());
    connect(FavoritesService::instance(), &FavoritesService::revisionChanged, this,
            [this] { runDetached(_recharger()); });
    // Started after the listener is connected, so a revision change during the synchronisation
    // reloads the rows.
    runDetached(FavoritesService::synchroniser(SyncIdentity::signOutEpoch()));
}

QCoro::Task<> FavoritesScreenState::_loadAll(bool silencieux)
{
    if (!silencieux)
        setLoading(true);
    QCoro::Task<FavoriteRows::Outcome> loading
        = FavoriteRows::reload(QPointer<QObject>(this), &m_rows, FavoriteOrder::Stored, QStringLiteral("Favoris"));
    const FavoriteRows::Outcome outcome = co_await std::move(loading);
    // A stale load leaves the loading flag alone: the newer load clears it below, even when that
    // one is silent.
    if (outcome == FavoriteRows::Outcome::Stale)
        co_return;
    if (outcome == FavoriteRows::Outcome::Shown) {
        // The counters are announced before loading ends, so the page does not leave its loading
        // state with the old counts.
        emit listsChanged();
        runDetached(FavoritesService::memoriserDepuisCatalogue(*m_rows.channels.channels(), m_rows.films.movies(),
                                                               m_rows.series.seriesList()));
    }
    setLoading(false);
}

QCoro::Task<> FavoritesScreenState::_recharger()
{
    return _loadAll(true);
}

bool FavoritesScreenState::pullToRefresh()
{
    // m_loading begins true, so a pull during the first load is refused as well.
    if (m_loading || isEmpty())
        return false;
    runDetached(_loadAll());
    return true;
}

void FavoritesScreenState::openLive(int row)
{
    openFavoriteChannel(m_rows.channels, row, this);
}

void FavoritesScreenState::openFilm(int row, QQuickItem *from)
{
    openDetail(m_rows.films, row, from);
}

void FavoritesScreenState::openSeries(int row, QQuickItem *from)
{
    openDetail(m_rows.series, row, from);
}

void FavoritesScreenState::openDetail(const PosterListModel &posters, int row, QQuickItem *from)
{
    const QVariantMap request = touchDetailRequest(posters, row);
    Navigator *navigator = Navigator::of(from);
    if (request.isEmpty() || !navigator)
        return;
    reloadWhenClosed(
        navigator->pushSlide(request.value(QStringLiteral("page")), request.value(QStringLiteral("props")).toMap()));
}

void FavoritesScreenState::reloadWhenClosed(RouteResult *closed)
{
    if (!closed)
        return;
    // A popped signal emitted before the connection would never arrive, so a result that is
    // already done reloads here.
    if (closed->done()) {
        runDetached(_loadAll());
        return;
    }
    connect(closed, &RouteResult::popped, this, [this] { runDetached(_loadAll()); });
}
