/*
 * Feeds the detail sheet of one film. The film comes from a row of a source model or straight
 * through setMovie; its details and favourite mark are fetched afterwards by coroutines, and until
 * the details arrive, or if they fail, the getters use what the film alone offers. The film must
 * be set before start, since both loads read it and a later change of film does not run them
 * again.
 */
#include "screens/tv/tv_movie_detail_screen.h"

#include "providers/content_provider.h"
#include "screens/player/player_opening.h"
#include "screens/tv/poster_list_model.h"
#include "services/favorites_service.h"
#include "utils/posters_and_sheets.h"
#include "utils/image_legere.h"
#include "utils/run_detached.h"
#include "widgets/common/detail_parts.h"

#include <QPointer>

TvMovieDetailScreenState::TvMovieDetailScreenState(QObject *parent) : QObject(parent) {}

void TvMovieDetailScreenState::setSource(PosterListModel *source)
{
    if (m_source == source)
        return;
    m_source = source;
    takeFromSource();
}

void TvMovieDetailScreenState::setRow(int row)
{
    if (m_row == row)
        return;
    m_row = row;
    takeFromSource();
}

// Both setters end here, so the source and the row can be set in either order. A row that yields
// no film leaves the previous one in place.
void TvMovieDetailScreenState::takeFromSource()
{
    if (!m_source)
        return;
    const std::optional<Movie> movie = m_source->movieAt(m_row);
    if (movie)
        setMovie(*movie, m_source->movies(), m_source->listTitle());
}

void TvMovieDetailScreenState::setMovie(const Movie &movie, const QList<Movie> &playlist, const QString &listTitle)
{
    m_movie = movie;
    m_playlist = playlist;
    m_listTitle = listTitle;
    emit movieChanged();
}

QString TvMovieDetailScreenState::posterUrl() const
{
    const QString icon = m_movie.streamIconText().value_or(QString()).trimmed();
    return icon.isEmpty() ? QString() : imageLegere(icon);
}

QString TvMovieDetailScreenState::backdropUrl() const
{
    const QString backdrop = m_detail ? m_detail->backdrop.value_or(QString()).trimmed() : QString();
    // The details' backdrop comes first; a missing or blank one falls back to the film's icon,
    // here without the imageLegere step that posterUrl applies.
    return backdrop.isEmpty() ? m_movie.streamIconText().value_or(QString()).trimmed() : backdrop;
}

QVariantList TvMovieDetailScreenState::chips() const
{
    // Year and rating are known from the film at once, while genre and duration have no value
    // until the details are loaded.
    const std::optional<QString> genre = m_detail ? m_detail->genre : std::nullopt;
    const QString duree = durationText(m_detail ? m_detail->durationSecs : std::nullopt);
    return DetailParts::chipList(pastillesFiche(m_movie.year, genre, m_movie.rating, duree));
}

QString TvMovieDetailScreenState::durationText(std::optional<qint64> seconds) const
{
    return fmtDuration(seconds);
}

void TvMovieDetailScreenState::start()
{
    if (m_started)
        return;
    m_started = true;
    runDetached(loadDetail());
    runDetached(_loadFav());
}

void TvMovieDetailScreenState::play()
{
    runDetached(_play());
}

void TvMovieDetailScreenState::toggleFav()
{
    runDetached(_toggleFav());
}

QCoro::Task<> TvMovieDetailScreenState::loadDetail()
{
    QPointer<TvMovieDetailScreenState> self(this);
    // Set here as well, so after a direct call to this step a later start does nothing.
    m_started = true;
    std::optional<MovieDetail> detail;
    // Held in the coroutine for the whole wait, because the request is made on this object.
    // Without an API the request is skipped, and the loading state still ends below.
    const std::optional<XtreamApi> api = ContentProvider::instance()->api();
    if (api) {
        try {
            QCoro::Task<MovieDetail> loading = api->getMovieDetail(m_movie);
            detail = co_await std::move(loading);
        } catch (...) {
            // A failed detail only leaves the sheet without its details.
        }
    }
    if (!self)
        co_return;
    m_detail = std::move(detail);
    m_loading = false;
    emit detailChanged();
}

QCoro::Task<> TvMovieDetailScreenState::_loadFav()
{
    QPointer<TvMovieDetailScreenState> self(this);
    const QList<qint64> ids = co_await FavoritesService::getMoviesIds();
    if (!self)
        co_return;
    const bool favorite = ids.contains(m_movie.streamId);
    // No signal when the mark is unchanged, which is common since this runs again after each
    // toggle and each playback.
    if (favorite == m_favorite)
        co_return;
    m_favorite = favorite;
    emit favoriteChanged();
}

QCoro::Task<> TvMovieDetailScreenState::_toggleFav()
{
    QPointer<TvMovieDetailScreenState> self(this);
    // A copy, so the values passed on stay valid during the wait even if another film is set
    // meanwhile.
    const Movie movie = m_movie;
    co_await FavoritesService::toggleMovie(movie.streamId, movie.name, movie.streamIconText().value_or(QString()));
    // The mark is read back from the service instead of being flipped here, so it shows what is
    // really stored.
    if (self)
        co_await _loadFav();
}

QCoro::Task<> TvMovieDetailScreenState::_play()
{
    QPointer<TvMovieDetailScreenState> self(this);
    // The queue and the title are taken before the player opens and live in the coroutine, so
    // playback does not depend on the sheet still being there.
    const FilmQueue file = filmQueueFor(m_playlist, m_movie);
    const QString title = m_listTitle;
    co_await PlayerOpening::openMoviePlayer(file.films, file.index, title);
    // Playback can last long; the mark is read again in case the favourites changed meanwhile.
    if (self)
        co_await _loadFav();
}
