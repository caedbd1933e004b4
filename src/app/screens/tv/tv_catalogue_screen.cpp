/*
 * Runs the films tab and the series tab of the TV interface from one state object, whose kind
 * picks the movie or series calls throughout. start() connects the services' change signals and
 * launches four independent loads: full list, categories, hidden ids and watched fractions. Each
 * result lands in a member, then rebuildCards or rebuildPosters derives the card model or the
 * poster model from those members, so the loads may finish in any order. Opening a category
 * switches the poster grid from the search over the whole kind to that category's items, and
 * closing it switches back. Coroutines check that the object still exists before they touch
 * members after a wait.
 */
#include "screens/tv/tv_catalogue_screen.h"

#include "frame/log_categories.h"
#include "widgets/common/catalog_search_field_state.h"

#include "core/errors.h"
#include "frame/bench_marks.h"
#include "frame/startup.h"
#include "l10n/app_localizations.h"
#include "providers/categories_with_favorites.h"
#include "providers/content_provider.h"
#include "screens/tv/catalogue_lists.h"
#include "services/accounts_service.h"
#include "services/catalog_sort.h"
#include "services/cinema_service.h"
#include "services/favorites_service.h"
#include "services/hidden_categories_service.h"
#include "services/playback_progress_service.h"
#include "utils/image_legere.h"
#include "utils/message_erreur.h"
#include "utils/run_detached.h"
#include "utils/search_utils.h"

#include <QDebug>
#include <QPointer>

namespace {

// Title getters handed to suggestionsTitres; they return a reference into the item, so no name is
// copied, and the reference is valid only as long as the item is.
const auto movieName = [](const Movie &m) -> const QString & { return m.name; };
const auto seriesName = [](const Series &s) -> const QString & { return s.name; };

// The row that `longer` has and `shorter` lacks, when the two lists differ
// by that one card only (in either direction); else -1.
int singleDifference(const QList<XtCategory> &before, const QList<XtCategory> &after)
{
    // Sizes must differ by exactly one, otherwise the caller falls back to a full reset; equal
    // sizes with other contents also end up there.
    const bool removal = after.size() + 1 == before.size();
    if (!removal && before.size() + 1 != after.size())
        return -1;
    const QList<XtCategory> &longer = removal ? before : after;
    const QList<XtCategory> &shorter = removal ? after : before;
    qsizetype row = 0;
    // Stops at the first mismatch, or at the end of the shorter list when the extra card is the
    // last one. With A,B,C before and A,C after, it stops at row 1.
    while (row < shorter.size() && shorter.at(row) == longer.at(row))
        ++row;
    // The rest must match shifted by one, or more than one card changed. In the A,B,C to A,C case,
    // C at 1 is compared with C at 2, and the result is row 1.
    for (qsizetype i = row; i < shorter.size(); ++i)
        if (shorter.at(i) != longer.at(i + 1))
            return -1;
    return int(row);
}

} // namespace

// Picks the smallest model change that leads to the new cards: previews only, one row in or out,
// or a full reset.
void CategoryCardsModel::setCards(QList<XtCategory> cards, std::shared_ptr<const FolderPreviews> previews)
{
    // The previews are compared by pointer, so a newly built map counts as a change even when its
    // contents are the same.
    if (cards == m_cards) {
        // Only the previews arrived: the cards stay, and so do their focus
        // and the grid's scroll.
        if (previews == m_previews)
            return;
        m_previews = std::move(previews);
        // Only PreviewsRole is announced, so names and ids are not read again; an empty model has
        // no valid first and last index to announce.
        if (!m_cards.isEmpty())
            emit dataChanged(index(0), index(int(m_cards.size()) - 1), {PreviewsRole});
        return;
    }
    // One card hidden or shown again: only that row goes or comes, so the
    // grid keeps its scroll and the others keep their delegates.
    if (const int row = singleDifference(m_cards, cards); row >= 0) {
        if (cards.size() < m_cards.size()) {
            // The begin call has to come before m_cards changes and the end call after it, since
            // views may read the old rows in between. The row is counted in the old list for a
            // removal and in the new one for an insertion.
            beginRemoveRows({}, row, row);
            m_cards = std::move(cards);
            m_previews = std::move(previews);
            endRemoveRows();
        } else {
            beginInsertRows({}, row, row);
            m_cards = std::move(cards);
            m_previews = std::move(previews);
            endInsertRows();
        }
        emit countChanged();
        return;
    }
    // Noted before the move, because afterwards the old size is gone.
    const bool countChanges = cards.size() != m_cards.size();
    beginResetModel();
    m_cards = std::move(cards);
    m_previews = std::move(previews);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

// Finds a card by id rather than by position, as rows shift when categories are hidden or sorted;
// -1 when the id is not in the grid.
int CategoryCardsModel::rowOf(const QString &categoryId) const
{
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        if (m_cards.at(i).categoryId == categoryId)
            return int(i);
    return -1;
}

int CategoryCardsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the root has children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant CategoryCardsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const XtCategory &card = m_cards.at(index.row());
    switch (role) {
    case CategoryIdRole:
        return card.categoryId;
    case NameRole:
        return card.categoryName;
    case IsFavoritesRole:
        return card.categoryId == XtCategory::favoritesId;
    case PreviewsRole: {
        // A copy of the stored list, so rewriting the addresses below leaves the shared map
        // untouched. Before any previews have arrived, or for a card without an entry, the list is
        // empty.
        QStringList previews = m_previews ? m_previews->value(card.categoryId) : QStringList();
        for (QString &preview : previews)
            preview = imageLegere(preview, QStringLiteral("w185"));
        return previews;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> CategoryCardsModel::roleNames() const
{
    return {{CategoryIdRole, "categoryId"}, {NameRole, "name"}, {IsFavoritesRole, "isFavorites"},
            {PreviewsRole, "previews"}};
}

TvCatalogueScreenState::TvCatalogueScreenState(Kind kind, QQuickItem *parent) : QQuickItem(parent), m_kind(kind) {}

void TvCatalogueScreenState::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

// An open category wins over the search text, which selectCategory leaves in place; closing the
// category therefore returns to the results if a search was under way. A text of spaces only
// counts as no search.
QString TvCatalogueScreenState::view() const
{
    if (m_selected)
        return QStringLiteral("category");
    return m_searchText.trimmed().isEmpty() ? QStringLiteral("categories") : QStringLiteral("results");
}

// The last opened category may have been hidden since, so it is used only while its card is still
// in the grid.
QString TvCatalogueScreenState::focusTarget() const
{
    if (m_lastOpened && m_cards.rowOf(*m_lastOpened) >= 0)
        return *m_lastOpened;
    return XtCategory::favoritesId;
}

QString TvCatalogueScreenState::emptyText() const
{
    const auto texts = AppLocalizations::of(this);
    // The favourites message fits only when no filter is typed; with a filter, an empty grid means
    // that nothing matched.
    if (m_selected && favoritesOpen() && m_filterText.trimmed().isEmpty())
        return texts->noFavoritesYet();
    return texts->noResults();
}

QString TvCatalogueScreenState::gridKey() const
{
    return m_filterText + QLatin1Char('|') + CatalogSortService::modeName();
}

bool TvCatalogueScreenState::fullListReady() const
{
    const ContentProvider *catalogue = ContentProvider::instance();
    // Tests whether the list is there, not whether it holds anything: a loaded but empty list is
    // ready.
    return series() ? bool(catalogue->allSeries()) : bool(catalogue->allMovies());
}

// While a category is open the text is stored, but the posters keep following the filter.
void TvCatalogueScreenState::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit viewChanged();
    rebuildPosters();
}

void TvCatalogueScreenState::setFilterText(const QString &text)
{
    if (m_filterText == text)
        return;
    m_filterText = text;
    // No signal of its own is needed: filterText is announced by postersChanged, which
    // rebuildPosters emits on each of its paths.
    rebuildPosters();
}

void TvCatalogueScreenState::start()
{
    if (m_started)
        return;
    runDetached(_setUp());
}

QCoro::Task<> TvCatalogueScreenState::_setUp()
{
    // Set before the first wait, so a second start() finds it and does not connect everything
    // twice.
    m_started = true;
    connect(RechercheActeurs::instance(), &RechercheActeurs::changed, this, &TvCatalogueScreenState::rebuildPosters);
    connect(HiddenCategoriesService::instance(), &HiddenCategoriesService::revisionChanged, this,
            [this] { runDetached(_loadHidden()); });
    connect(FavoritesService::instance(), &FavoritesService::revisionChanged, this,
            &TvCatalogueScreenState::_surFavoris);
    connect(CatalogSortService::instance(), &CatalogSortService::modeChanged, this, &TvCatalogueScreenState::rebuild);
    connect(PlaybackProgressNotifier::instance(), &PlaybackProgressNotifier::changed, this,
            &TvCatalogueScreenState::handleProgressChange);
    // The provider's lists feed both the readiness of the search field and the search results, so
    // both are refreshed.
    connect(ContentProvider::instance(), &ContentProvider::changed, this, [this] {
        emit fullListChanged();
        rebuildPosters();
    });
    // Started side by side, after the connections, so that a change arriving during a load is not
    // missed. A slow full list does not hold back the category cards.
    runDetached(loadAll());
    runDetached(loadCategories());
    runDetached(_loadHidden());
    co_await _chargerAvancement();
}

void TvCatalogueScreenState::hideCategory(int row)
{
    if (row < 0 || row >= m_cards.count())
        return;
    const XtCategory &category = m_cards.cards().at(row);
    if (isFavoritesCategory(category))
        return;
    // The id is passed on instead of the row, which may point to another card by the time the
    // service has answered.
    runDetached(_confirmHideCategory(category.categoryId));
}

// The hidden set's change comes back through the service's revision, which
// re-reads it here: the card leaves the grid then.
QCoro::Task<> TvCatalogueScreenState::_confirmHideCategory(QString categoryId)
{
    try {
        QCoro::Task<> toggling = series() ? HiddenCategoriesService::toggleSeries(categoryId)
                                          : HiddenCategoriesService::toggleMovies(categoryId);
        co_await std::move(toggling);
    } catch (const std::exception &e) {
        qCWarning(lcTv).noquote() << QStringLiteral("TvCatalogue: catégorie non masquée (") + errorText(e)
                                         + QStringLiteral(")");
    }
}

QCoro::Task<> TvCatalogueScreenState::loadAll()
{
    // The page may be destroyed during the wait; this pointer then turns null and the coroutine
    // ends without touching members.
    QPointer<TvCatalogueScreenState> self(this);
    ContentProvider *catalogue = ContentProvider::instance();
    std::shared_ptr<const FolderPreviews> previews;
    try {
        if (series()) {
            QCoro::Task<SharedList<Series>> loading = catalogue->loadAllSeries();
            const SharedList<Series> all = co_await std::move(loading);
            previews = previewsByCategory(all);
        } else {
            QCoro::Task<SharedList<Movie>> loading = catalogue->loadAllMovies();
            const SharedList<Movie> all = co_await std::move(loading);
            previews = previewsByCategory(all);
        }
    } catch (...) {
        // The previews stay empty and the search field not ready; its load
        // action tries again.
    }
    if (!self)
        co_return;
    emit fullListChanged();
    // Null after a failure: previews from an earlier load are then kept and the cards are not
    // rebuilt. The signal above and the posters below are refreshed in both cases.
    if (previews) {
        m_previews = std::move(previews);
        rebuildCards();
    }
    rebuildPosters();
}

void TvCatalogueScreenState::loadFullList()
{
    runDetached(loadAll());
}

void TvCatalogueScreenState::bindSearch(QObject *field)
{
    // loadAll is bound rather than loadFullList, because it returns a task that can be waited for,
    // while loadFullList returns at once.
    CatalogSearchFieldState::bindLoad(field, this, &TvCatalogueScreenState::loadAll);
}

QCoro::Task<> TvCatalogueScreenState::loadCategories()
{
    QPointer<TvCatalogueScreenState> self(this);
    ContentProvider *catalogue = ContentProvider::instance();
    // The failure is kept aside so that success and failure both pass the check on self before any
    // member is written.
    std::exception_ptr error;
    SharedList<XtCategory> categories;
    try {
        QCoro::Task<SharedList<XtCategory>> loading
            = series() ? catalogue->loadSeriesCategories() : catalogue->loadMoviesCategories();
        categories = co_await std::move(loading);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    // Never set back to true here, so it covers the first load only.
    m_categoriesLoading = false;
    // An error leaves m_categories as it was. A null result becomes an empty list, because
    // rebuildCards takes null to mean that the categories are not loaded yet.
    if (error)
        m_categoriesError = messageErreur(error, *AppLocalizations::of(this));
    else
        m_categories = categories ? categories : std::make_shared<const QList<XtCategory>>();
    rebuildCards();
}

// May finish before or after the categories: rebuildCards builds nothing while those are absent,
// and whichever comes last brings the complete grid.
QCoro::Task<> TvCatalogueScreenState::_loadHidden()
{
    QPointer<TvCatalogueScreenState> self(this);
    QCoro::Task<QSet<QString>> reading
        = series() ? HiddenCategoriesService::getSeriesHidden() : HiddenCategoriesService::getMoviesHidden();
    QSet<QString> hidden = co_await std::move(reading);
    if (!self)
        co_return;
    m_hidden = std::move(hidden);
    rebuildCards();
}

QCoro::Task<> TvCatalogueScreenState::_chargerAvancement()
{
    QPointer<TvCatalogueScreenState> self(this);
    QCoro::Task<std::optional<QHash<qint64, double>>> reading = readWatchedFractions(series());
    std::optional<QHash<qint64, double>> progress = co_await std::move(reading);
    // A failed reading leaves the bars as they are; unchanged fractions
    // leave the grid alone; all of them gone (positions forgotten) clear
    // the bars.
    if (!self || !progress || *progress == self->m_progress)
        co_return;
    // Kept here as well as in the model, because rebuildPosters hands the fractions over again
    // after each refill.
    self->m_progress = std::move(*progress);
    self->m_posters.setProgress(self->m_progress);
}

void TvCatalogueScreenState::handleProgressChange()
{
    // A change during a reading is read once more after it, whatever the
    // number of changes meanwhile.
    if (m_progressReading) {
        m_progressAgain = true;
        return;
    }
    runDetached(reloadProgress());
}

QCoro::Task<> TvCatalogueScreenState::reloadProgress()
{
    QPointer<TvCatalogueScreenState> self(this);
    m_progressReading = true;
    do {
        // Cleared before the reading, so that a change during it sets the flag again. Three
        // changes during one reading thus cost a single further reading, not three.
        m_progressAgain = false;
        QCoro::Task<> reading = _chargerAvancement();
        co_await std::move(reading);
        if (!self)
            co_return;
    } while (m_progressAgain);
    // Stays true between the rounds, so handleProgressChange cannot start a second loop beside
    // this one.
    m_progressReading = false;
}

void TvCatalogueScreenState::rebuild()
{
    rebuildCards();
    rebuildPosters();
}

void TvCatalogueScreenState::rebuildCards()
{
    // Without categories the grid is left alone, but the signal below still goes out, since the
    // loading state and the error text are announced by it too.
    if (m_categories) {
        const QString label = AppLocalizations::of(this)->favoritesFolder();
        m_cards.setCards(categoriesWithFavorites(*m_categories, m_hidden, label), m_previews);
    }
    emit cardsChanged();
}

void TvCatalogueScreenState::selectCategory(int row)
{
    if (row < 0 || row >= m_cards.count())
        return;
    // A copy, so the open category keeps its name and id even if its card leaves the grid.
    m_selected = m_cards.cards().at(row);
    m_lastOpened = m_selected->categoryId;
    m_filterText.clear();
    // Started before loadItems, which takes its own copy of the timer.
    m_ouverture.start();
    emit viewChanged();
    runDetached(loadItems());
}

QCoro::Task<> TvCatalogueScreenState::loadItems()
{
    QPointer<TvCatalogueScreenState> self(this);
    if (!m_selected)
        co_return;
    // Each load takes a new number, and backToCategories raises it too. If A is opened as 1 and B
    // as 2, A's late answer finds 2 and is dropped.
    const quint64 generation = ++m_itemsGeneration;
    const QString categoryId = m_selected->categoryId;
    const QElapsedTimer ouverture = m_ouverture;
    m_itemsLoading = true;
    m_itemsError.clear();
    m_movieItems.reset();
    m_seriesItems.reset();
    // With m_itemsLoading set this empties the grid, so the posters of the previous category do
    // not show under the new name.
    rebuildPosters();
    QCoro::Task<CategoryPosters> loading = loadCategoryPosters(series(), categoryId);
    CategoryPosters loaded = co_await std::move(loading);
    // A load for a category closed or replaced meanwhile is dropped.
    if (!self || generation != m_itemsGeneration)
        co_return;
    m_itemsLoading = false;
    // The loader hands its failure back in the result; a non-empty m_itemsError makes
    // rebuildPosters keep the grid empty.
    if (loaded.error)
        m_itemsError = messageErreur(loaded.error, *AppLocalizations::of(this));
    m_movieItems = std::move(loaded.movies);
    m_seriesItems = std::move(loaded.shows);
    rebuildPosters();
    // For benchmarks: from the opening to the first frame with the posters.
    if (window() && ouverture.isValid()) {
        // The timer and the count are captured by value, so opening another category before that
        // frame does not alter the figures.
        Startup::afterNextFrame(window(), [ouverture, count = m_posters.count()] {
            qCDebug(lcTv).noquote() << QStringLiteral("ZUVEX_PERF: categorie_affiches_ms=%1 affiches=%2")
                                           .arg(ouverture.elapsed())
                                           .arg(count);
        });
        BenchMarks::watchPosterPictures(window(), ouverture);
    }
}

void TvCatalogueScreenState::backToCategories()
{
    // Makes a load still under way outdated. Since that load then returns before resetting
    // m_itemsLoading, the flag is reset here.
    ++m_itemsGeneration;
    m_selected.reset();
    m_filterText.clear();
    m_itemsLoading = false;
    m_itemsError.clear();
    m_movieItems.reset();
    m_seriesItems.reset();
    emit viewChanged();
    rebuild();
}

// Only the open favourites folder depends on the favourites for its posters; any other open
// category keeps its list.
void TvCatalogueScreenState::_surFavoris()
{
    if (m_started && favoritesOpen())
        runDetached(loadItems());
}

QStringList TvCatalogueScreenState::suggestions(const QString &query) const
{
    ContentProvider *catalogue = ContentProvider::instance();
    if (series()) {
        // In an open category only its own items are searched; while they load the pointer is null
        // and there are no suggestions.
        const SharedList<Series> items = m_selected ? m_seriesItems : catalogue->seriesRecherche();
        return items ? suggestionsTitres(*items, query, seriesName) : QStringList();
    }
    const SharedList<Movie> items = m_selected ? m_movieItems : catalogue->moviesRecherche();
    return items ? suggestionsTitres(*items, query, movieName) : QStringList();
}

// Fills the grid from the open category and its filter, or from the search over the whole kind,
// and empties it when neither has anything to show.
void TvCatalogueScreenState::rebuildPosters()
{
    const QString query = m_selected ? m_filterText : m_searchText;
    const bool showing = m_selected || !m_searchText.trimmed().isEmpty();
    if (!showing || (m_selected && (m_itemsLoading || !m_itemsError.isEmpty()))) {
        // An already empty model is not cleared again, but postersChanged is still emitted because
        // it also announces the items' loading state and error.
        if (m_posters.count() > 0)
            m_posters.clear();
        emit postersChanged();
        return;
    }
    ContentProvider *catalogue = ContentProvider::instance();
    const QString listTitle = m_selected ? m_selected->categoryName : QString();
    // A blank query reaches this point only with a category open, as a blank search has already
    // returned above; the flag tells shownPosters which case it is.
    const bool wholeList = m_selected.has_value();
    if (series())
        m_posters.setSeries(shownPosters(m_selected ? m_seriesItems : catalogue->seriesRecherche(), query, wholeList),
                            listTitle);
    else
        m_posters.setMovies(shownPosters(m_selected ? m_movieItems : catalogue->moviesRecherche(), query, wholeList),
                            listTitle);
    m_posters.setProgress(m_progress);
    emit postersChanged();
}
