/*
 * Builds the home page's rails from favourite ids, complete catalogue lists and resume positions,
 * and looks up the film or series behind one position. The provider is held through a QPointer,
 * since it may be destroyed while a coroutine is suspended. Failures end inside each method: the
 * rails come back empty and incomplete, the lookups come back without a value.
 */
#include "providers/home_rails_service.h"

#include "core/errors.h"
#include "providers/content_provider.h"
#include "services/accounts_service.h"
#include "services/favorites_service.h"
#include "services/log_categories.h"
#include "services/playback_progress_service.h"
#include "services/user_data_records.h"
#include "utils/run_detached.h"

#include <QDebug>
#include <QPointer>

namespace {

// The catalogue holder went away while the rails were loading.
void verifier(const QPointer<ContentProvider> &provider)
{
    // A QPointer turns null when its object is destroyed. The exception lands in the calling
    // method's own catch, which produces the empty result.
    if (!provider)
        throw AppException(QStringLiteral("catalogue indisponible"));
}

template<typename T>
QList<T> elementsDe(const SharedList<T> &liste)
{
    // A null list, from a kind that was not loaded, counts as empty. Returning by value is cheap
    // because QList shares its data until a write.
    return liste ? *liste : QList<T>();
}

} // namespace

QCoro::Task<HomeRailsData> HomeRailsService::charger(ContentProvider *fournisseur)
{
    QPointer<ContentProvider> provider(fournisseur);
    QString echec;
    try {
        verifier(provider);
        // The provider's account wins, and the accounts service is asked only when the provider
        // has none. It is read before the first co_await, so the resume positions belong to the
        // account active at the start.
        const std::optional<qint64> compte
            = provider->compteActif() ? provider->compteActif() : AccountsService::activeAccountId();

        const QList<qint64> idsLive = co_await FavoritesService::getLiveIds();
        const QList<qint64> favoriteMovieIds = co_await FavoritesService::getMoviesIds();
        const QList<qint64> favoriteSeriesIds = co_await FavoritesService::getSeriesIds();

        QList<PlaybackProgress> reprises;
        if (compte)
            reprises = co_await PlaybackProgressService::reprises(*compte);

        // The three loads run together; a kind without favourites loads
        // nothing.
        verifier(provider);
        // No co_await stands between the check above and the three load calls, so the provider
        // cannot go away in between on this thread of control.
        std::optional<QCoro::Task<SharedList<LiveChannel>>> chargementLive;
        std::optional<QCoro::Task<SharedList<Movie>>> chargementFilms;
        std::optional<QCoro::Task<SharedList<Series>>> chargementSeries;
        if (!idsLive.isEmpty())
            chargementLive.emplace(provider->loadAllLive());
        if (!favoriteMovieIds.isEmpty())
            chargementFilms.emplace(provider->loadAllMovies());
        if (!favoriteSeriesIds.isEmpty())
            chargementSeries.emplace(provider->loadAllSeries());
        SharedList<LiveChannel> live;
        SharedList<Movie> films;
        SharedList<Series> series;
        if (chargementLive)
            live = co_await std::move(*chargementLive);
        if (chargementFilms)
            films = co_await std::move(*chargementFilms);
        if (chargementSeries)
            series = co_await std::move(*chargementSeries);

        // The values follow the field order of HomeRailsData; `complete` keeps its default of true
        // until the comparison below.
        HomeRailsData data{
            ordreFavoris(elementsDe(live), idsLive, [](const LiveChannel &c) { return c.streamId; }),
            ordreFavoris(elementsDe(films), favoriteMovieIds, [](const Movie &m) { return m.streamId; }),
            ordreFavoris(elementsDe(series), favoriteSeriesIds, [](const Series &s) { return s.seriesId; }),
            reprises,
        };
        // Compares each rail with its stored ids: 5 channel ids of which the list holds 4 give 4
        // != 5, so false. A kind without favourites compares 0 with 0 and does not count as
        // missing. Resume positions play no part.
        data.complete = data.chaines.size() == idsLive.size() && data.films.size() == favoriteMovieIds.size()
            && data.series.size() == favoriteSeriesIds.size();
        runDetached(FavoritesService::memoriserDepuisCatalogue(data.chaines, data.films, data.series));
        co_return data;
    } catch (const std::exception &e) {
        // Only the error's type name is kept for the log; both handlers then share the exit below.
        echec = errorTypeName(e);
    } catch (...) {
        echec = QStringLiteral("Exception");
    }
    qCWarning(lcProvider).noquote() << QStringLiteral("Accueil: rangées indisponibles (") + echec + ")";
    HomeRailsData vide;
    // The default is true, which would make a failure look like a user without favourites.
    vide.complete = false;
    co_return vide;
}

// Walks the whole film list and stops at the first match. `position` is taken by value because it
// is read after the co_await, when a caller's reference might have ended.
QCoro::Task<std::optional<Movie>> HomeRailsService::filmDeLaReprise(ContentProvider *fournisseur,
                                                                    PlaybackProgress position)
{
    QPointer<ContentProvider> provider(fournisseur);
    try {
        verifier(provider);
        const SharedList<Movie> films = co_await provider->loadAllMovies();
        for (const Movie &film : elementsDe(films)) {
            if (film.streamId == position.streamId()) {
                std::optional<Movie> foundMovie = film;
                co_return foundMovie;
            }
        }
    } catch (...) {
    }
    // A missing film, a null list and a failed load all end here.
    co_return std::nullopt;
}

QCoro::Task<std::optional<Series>> HomeRailsService::serieDeLaReprise(ContentProvider *fournisseur,
                                                                      PlaybackProgress position)
{
    if (position.parentId() < 1)
        co_return std::nullopt;
    QPointer<ContentProvider> provider(fournisseur);
    try {
        verifier(provider);
        const SharedList<Series> series = co_await provider->loadAllSeries();
        for (const Series &serie : elementsDe(series)) {
            // Matches the parent id, where the film lookup matches the stream id.
            if (serie.seriesId == position.parentId()) {
                std::optional<Series> foundSeries = serie;
                co_return foundSeries;
            }
        }
    } catch (...) {
    }
    co_return std::nullopt;
}
