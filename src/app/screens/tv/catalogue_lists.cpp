/*
 * Prepares what the catalogue screens display: preview images per category, the searched and
 * sorted posters of a grid, one category's films or series, and watched fractions. Film and series
 * searches go through one template, which fills in missing lists, widens the search for a single
 * category and sorts last. The two coroutines catch what a load or read throws: the first hands
 * the exception back beside empty lists, the second answers with no value.
 */
#include "screens/tv/catalogue_lists.h"

#include "providers/content_provider.h"
#include "services/accounts_service.h"
#include "services/playback_progress_service.h"
#include "services/catalog_sort.h"
#include "services/cinema_service.h"

namespace {

// A category view shows every match, however many.
constexpr qsizetype kNoLimit = qsizetype(1) << 30;

// The explicit reference return type matters: with plain deduction the lambda would copy the name
// for each item it is asked about.
const auto movieName = [](const Movie &m) -> const QString & { return m.name; };
const auto seriesName = [](const Series &s) -> const QString & { return s.name; };

template<typename T, typename NameOf>
SharedList<T> shown(const SharedList<T> &items, const QString &query, bool wholeList, NameOf nameOf,
                    CatalogueSearchOptions<T> options)
{
    // The actor look-up is asked only for a real query: a blank one would
    // schedule nothing useful.
    std::optional<QSet<QString>> actorTitles;
    if (!query.trimmed().isEmpty())
        actorTitles = RechercheActeurs::instance()->titresPour(query);
    if (wholeList) {
        options.toutSiVide = true;
        options.limit = kNoLimit;
    }
    // A null list is searched as an empty one, and unset actor titles count as an empty set, so a
    // blank query still goes through the same call.
    const SharedList<T> matches = rechercheCatalogue(items ? items : std::make_shared<const QList<T>>(), query,
                                                     nameOf, actorTitles.value_or(QSet<QString>()), options);
    // The sort receives only the matches the search kept: it orders them but has no part in
    // choosing which ones pass the limit.
    return CatalogSortService::apply(matches, nameOf);
}

} // namespace

std::shared_ptr<const FolderPreviews> previewsByCategory(const SharedList<LiveChannel> &all)
{
    return apercusParDossier(
        all, [](const LiveChannel &c) { return c.categoryId; }, [](const LiveChannel &c) { return c.streamIcon; });
}

std::shared_ptr<const FolderPreviews> previewsByCategory(const SharedList<Movie> &all)
{
    return apercusParDossier(
        all, [](const Movie &m) { return m.categoryId; }, [](const Movie &m) { return m.streamIcon; });
}

std::shared_ptr<const FolderPreviews> previewsByCategory(const SharedList<Series> &all)
{
    return apercusParDossier(
        all, [](const Series &s) { return s.categoryId; }, [](const Series &s) { return s.cover; });
}

SharedList<Movie> shownPosters(const SharedList<Movie> &items, const QString &query, bool wholeList)
{
    return shown(items, query, wholeList, movieName, CatalogueSearchOptions<Movie>{});
}

SharedList<Series> shownPosters(const SharedList<Series> &items, const QString &query, bool wholeList)
{
    CatalogueSearchOptions<Series> options;
    // A series without a cast reads as empty text. Films leave `castOf` unset, so their actor
    // matches rest on the looked-up titles.
    options.castOf = [](const Series &s) { return s.cast.value_or(QString()); };
    return shown(items, query, wholeList, seriesName, options);
}

QCoro::Task<CategoryPosters> loadCategoryPosters(bool series, QString categoryId)
{
    ContentProvider *catalogue = ContentProvider::instance();
    CategoryPosters loaded;
    try {
        if (series) {
            QCoro::Task<SharedList<Series>> loading = catalogue->loadSeriesList(categoryId);
            loaded.shows = co_await std::move(loading);
        } else {
            QCoro::Task<SharedList<Movie>> loading = catalogue->loadMovies(categoryId);
            loaded.movies = co_await std::move(loading);
        }
    } catch (...) {
        // The exception is kept rather than rethrown, so the caller has to look at `error` to tell
        // a failed load from an empty category.
        loaded.error = std::current_exception();
    }
    // Both lists end up non-null, including the kind that was not asked for, so a caller may
    // dereference either one.
    if (!loaded.movies)
        loaded.movies = std::make_shared<const QList<Movie>>();
    if (!loaded.shows)
        loaded.shows = std::make_shared<const QList<Series>>();
    co_return loaded;
}

QCoro::Task<std::optional<QHash<qint64, double>>> readWatchedFractions(bool series)
{
    // The provider's active account comes first; the accounts service is asked only when the
    // provider has none.
    std::optional<qint64> account = ContentProvider::instance()->compteActif();
    if (!account)
        account = AccountsService::activeAccountId();
    if (!account)
        co_return std::nullopt;
    try {
        QCoro::Task<QHash<qint64, double>> reading =
            series ? PlaybackProgressService::fractionsSeries(*account) : PlaybackProgressService::fractionsFilms(*account);
        QHash<qint64, double> fractions = co_await std::move(reading);
        // An empty hash is still a value: the account was read and has no fractions, unlike the
        // absent result of a failure.
        co_return fractions;
    } catch (...) {
        co_return std::nullopt;
    }
}
