/*
 * Turns the loaded films or series of one category into the grid that a touch page shows. start()
 * connects the services' signals, then launches the list load and the progress read, which may
 * finish in either order. The load leaves its result in the held lists or in the error text, and
 * rebuild() derives the posters from that state. Search, sort and favourites changes come back to
 * rebuild(), directly or through a new load. The category has to be set before start(), whose load
 * reads its id.
 */
#include "screens/categories/poster_list_screen.h"

#include "frame/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "providers/content_provider.h"
#include "screens/tv/catalogue_lists.h"
#include "services/accounts_service.h"
#include "services/catalog_sort.h"
#include "services/cinema_service.h"
#include "services/favorites_service.h"
#include "services/playback_progress_service.h"
#include "utils/posters_and_sheets.h"
#include "utils/message_erreur.h"
#include "utils/run_detached.h"

#include <QPointer>
#include <QQuickItem>

PosterListScreenState::PosterListScreenState(bool series, QObject *parent) : QObject(parent), m_series(series)
{
    if (m_series)
        m_posters.setSeries({});
    // The title derives from the category, so each category change also has to refresh it.
    connect(this, &PosterListScreenState::categoryChanged, this, &PosterListScreenState::titleChanged);
    // The favourites folder is named in the interface's language, which can
    // change while the page is open.
    connect(L10n::instance(), &L10n::catalogueChanged, this, &PosterListScreenState::titleChanged);
}

PosterListScreenState::~PosterListScreenState() = default;

QVariantMap PosterListScreenState::categoryValue() const
{
    return {{QStringLiteral("categoryId"), m_category.categoryId},
            {QStringLiteral("categoryName"), m_category.categoryName}};
}

void PosterListScreenState::setCategoryValue(const QVariantMap &value)
{
    // A key absent from the map reads as an empty string.
    setCategory({value.value(QStringLiteral("categoryId")).toString(),
                 value.value(QStringLiteral("categoryName")).toString(), 0});
}

QString PosterListScreenState::title() const
{
    return isFavoritesCategory(m_category) ? AppLocalizations::of(this)->favoritesFolder() : m_category.categoryName;
}

void PosterListScreenState::setCategory(const XtCategory &category)
{
    if (m_category == category)
        return;
    m_category = category;
    emit categoryChanged();
}

void PosterListScreenState::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
    // Filters the lists already held; typing in the search starts no new load.
    rebuild();
}

bool PosterListScreenState::noFavorites() const
{
    // While loading or after a failure the folder's content is unknown, so it is not reported as
    // empty. A list that was never set counts as empty.
    if (m_loading || !m_error.isEmpty() || !isFavoritesCategory(m_category))
        return false;
    return m_series ? (!m_shows || m_shows->isEmpty()) : (!m_movies || m_movies->isEmpty());
}

// The posters follow the same columns as the search results' posters.
int PosterListScreenState::_gridColumns(double windowWidth)
{
    return searchGridColumns(windowWidth);
}

void PosterListScreenState::start()
{
    // A second call would connect every signal twice and load the list again.
    if (m_started)
        return;
    m_started = true;
    connect(RechercheActeurs::instance(), &RechercheActeurs::changed, this, &PosterListScreenState::_majActeurs);
    connect(CatalogSortService::instance(), &CatalogSortService::modeChanged, this, &PosterListScreenState::_surTri);
    connect(FavoritesService::instance(), &FavoritesService::revisionChanged, this,
            &PosterListScreenState::_surFavoris);
    runDetached(_load());
    runDetached(_chargerAvancement());
}

QCoro::Task<> PosterListScreenState::_load()
{
    QPointer<PosterListScreenState> self(this);
    // Numbers this load so that a newer one replaces it: if load 1 is still waiting when a
    // favourites change starts load 2, load 1 resumes with 1 against 2 and drops its result.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_error.clear();
    // With m_loading set, this empties the grid and announces the loading state before the wait.
    rebuild();
    QCoro::Task<CategoryPosters> loading = loadCategoryPosters(m_series, m_category.categoryId);
    CategoryPosters loaded = co_await std::move(loading);
    // self is tested first, because m_generation is a member and cannot be read once the state is
    // destroyed.
    if (!self || generation != m_generation)
        co_return;
    // Has to precede the rebuild below, which shows no poster while this flag is set.
    m_loading = false;
    if (loaded.error)
        m_error = messageErreur(loaded.error, *AppLocalizations::of(this));
    m_movies = std::move(loaded.movies);
    m_shows = std::move(loaded.shows);
    rebuild();
}

QCoro::Task<> PosterListScreenState::_chargerAvancement()
{
    // No generation check is needed as in _load(): start() launches this read only once.
    QPointer<PosterListScreenState> self(this);
    QCoro::Task<std::optional<QHash<qint64, double>>> reading = readWatchedFractions(m_series);
    std::optional<QHash<qint64, double>> progress = co_await std::move(reading);
    // Without fractions, no bars.
    if (!self || !progress || progress->isEmpty())
        co_return;
    m_progress = std::move(*progress);
    m_posters.setProgress(m_progress);
}

void PosterListScreenState::_surTri()
{
    rebuild();
}

void PosterListScreenState::_majActeurs()
{
    rebuild();
}

void PosterListScreenState::_surFavoris()
{
    // Other categories do not depend on the favourites, so their list stays as loaded.
    if (m_started && isFavoritesCategory(m_category))
        runDetached(_load());
}

void PosterListScreenState::rebuild()
{
    // Loading and error both mean an empty grid, whatever lists an earlier load left behind. The
    // count test spares the model a needless clear.
    if (m_loading || !m_error.isEmpty()) {
        if (m_posters.count() > 0)
            m_posters.clear();
    } else if (m_series) {
        m_posters.setSeries(shownPosters(m_shows, m_query, true), title());
    } else {
        m_posters.setMovies(shownPosters(m_movies, m_query, true), title());
    }
    // Emitted on every path, since loading, error and noFavorites all notify through this one
    // signal.
    emit stateChanged();
}

QVariantMap PosterListScreenState::detailRequest(int row) const
{
    if (m_series) {
        const std::optional<Series> series = m_posters.seriesAt(row);
        if (!series)
            return {};
        return {{QStringLiteral("page"), QStringLiteral("qrc:/Zuvex/screens/touch/SeriesDetailScreen.qml")},
                {QStringLiteral("props"), QVariantMap{{QStringLiteral("series"), QVariant::fromValue(*series)}}}};
    }
    const std::optional<Movie> movie = m_posters.movieAt(row);
    if (!movie)
        return {};
    // The film plays inside the list as it is shown here: filtered and sorted.
    auto *shown = const_cast<PosterListModel *>(&m_posters);
    // The model goes along as a pointer, not a copy, so a later rebuild also changes the list the
    // detail page holds. The const_cast is there because this method is const while the property
    // takes a mutable model.
    return {{QStringLiteral("page"), QStringLiteral("qrc:/Zuvex/screens/touch/MovieDetailScreen.qml")},
            {QStringLiteral("props"), QVariantMap{{QStringLiteral("movie"), QVariant::fromValue(*movie)},
                                                  {QStringLiteral("movieList"), QVariant::fromValue(shown)},
                                                  {QStringLiteral("listTitle"), title()}}}};
}

void PosterListScreenState::open(int row, QQuickItem *from)
{
    const QVariantMap request = detailRequest(row);
    Navigator *navigator = Navigator::of(from);
    // A row out of range gives an empty request, and nothing opens.
    if (request.isEmpty() || !navigator)
        return;
    navigator->pushSlide(request.value(QStringLiteral("page")), request.value(QStringLiteral("props")).toMap());
}
