/*
 * Drives the category grid of one kind. Three inputs feed it, each filled by its own coroutine:
 * the category list, the hidden ids and the card previews. rebuild() joins whatever is present
 * into the card model, so they may arrive in any order. Coroutines hold a QPointer to the state
 * and check it after waiting before they touch members. Hiding and undoing do not edit the local
 * hidden set: both toggle it in the service and read it back.
 */
#include "screens/categories/categories_screen.h"

#include "core/errors.h"
#include "frame/log_categories.h"
#include "frame/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "providers/categories_with_favorites.h"
#include "providers/content_provider.h"
#include "screens/tv/catalogue_lists.h"
#include "services/catalog_sort.h"
#include "services/hidden_categories_service.h"
#include "utils/message_erreur.h"
#include "utils/run_detached.h"
#include "utils/search_utils.h"

#include <QDebug>
#include <QPointer>
#include <QQuickItem>

namespace {

// The explicit reference return types matter: a plain lambda would return by value and copy each
// name during the search.
const auto liveName = [](const LiveChannel &c) -> const QString & { return c.name; };
const auto movieName = [](const Movie &m) -> const QString & { return m.name; };
const auto seriesName = [](const Series &s) -> const QString & { return s.name; };

template<typename T, typename NameOf>
QStringList suggestionsOf(const SharedList<T> &items, const QString &text, NameOf nameOf)
{
    // Without a list there is nothing to suggest, which is not treated as an error.
    return items ? suggestionsTitres(*items, text, nameOf) : QStringList();
}

} // namespace

// Only the language is followed from construction on; loads and other listeners wait for start().
// A language change before any list has arrived leaves the cards empty and just emits
// categoriesChanged.
CategoriesScreenState::CategoriesScreenState(Kind kind, QObject *parent) : QObject(parent), m_kind(kind)
{
    // The favourites card is named in the interface's language, which can
    // change while the page is kept.
    connect(L10n::instance(), &L10n::catalogueChanged, this, &CategoriesScreenState::rebuild);
}

CategoriesScreenState::~CategoriesScreenState() = default;

// The widest limit is tested first and the first match wins: 1024 fails 1200, passes 900 and gives
// 4.
int CategoriesScreenState::_gridColumns(double windowWidth)
{
    if (windowWidth >= 1200)
        return 5;
    if (windowWidth >= 900)
        return 4;
    if (windowWidth >= 600)
        return 3;
    return 2;
}

// Counts the ids in the hidden set, whether or not the loaded category list still holds them.
QString CategoriesScreenState::_hiddenBanner() const
{
    if (m_kind != Kind::Live || m_hidden.isEmpty())
        return {};
    return AppLocalizations::of(this)->hiddenCategoriesCount(int(m_hidden.size()));
}

void CategoriesScreenState::setQuery(const QString &query)
{
    // Compares the raw text, while showResults() trims it: a query of two spaces is a change and
    // is signalled, yet the grid stays.
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
}

// Asks the provider each time and keeps no copy here. The test is on the pointer, so a loaded list
// with no items still counts as ready.
bool CategoriesScreenState::searchReady() const
{
    const ContentProvider *catalogue = ContentProvider::instance();
    switch (m_kind) {
    case Kind::Live:
        return bool(catalogue->allLive());
    case Kind::Movies:
        return bool(catalogue->allMovies());
    case Kind::Series:
        return bool(catalogue->allSeries());
    }
    return false;
}

void CategoriesScreenState::start()
{
    // A second run would repeat the loads and double the connections, so each signal would then be
    // handled twice.
    if (m_started)
        return;
    m_started = true;
    // None of the three waits for another; each one refreshes the grid when its own result
    // arrives.
    runDetached(_loadFullList());
    runDetached(_loadCategories(false));
    runDetached(_loadHidden());
    connect(CatalogSortService::instance(), &CatalogSortService::modeChanged, this, &CategoriesScreenState::_surTri);
    // Passing `this` as context ends the connection with the state, so the lambda cannot run on a
    // destroyed object.
    connect(HiddenCategoriesService::instance(), &HiddenCategoriesService::revisionChanged, this,
            [this] { runDetached(_loadHidden()); });
    // The complete list arriving (or leaving with an account change) makes
    // the search field ready; the results views follow the catalogue
    // themselves.
    connect(ContentProvider::instance(), &ContentProvider::changed, this, &CategoriesScreenState::searchReadyChanged);
}

// Loads the complete list to derive the card previews and keeps only those; the search reads the
// list from the provider.
QCoro::Task<> CategoriesScreenState::_loadFullList()
{
    QPointer<CategoriesScreenState> self(this);
    ContentProvider *catalogue = ContentProvider::instance();
    std::shared_ptr<const FolderPreviews> previews;
    try {
        switch (m_kind) {
        case Kind::Live: {
            QCoro::Task<SharedList<LiveChannel>> loading = catalogue->loadAllLive();
            previews = previewsByCategory(co_await std::move(loading));
            break;
        }
        case Kind::Movies: {
            QCoro::Task<SharedList<Movie>> loading = catalogue->loadAllMovies();
            previews = previewsByCategory(co_await std::move(loading));
            break;
        }
        case Kind::Series: {
            QCoro::Task<SharedList<Series>> loading = catalogue->loadAllSeries();
            previews = previewsByCategory(co_await std::move(loading));
            break;
        }
        }
    } catch (...) {
        // No previews, and the search field stays not ready: its load
        // action tries again.
    }
    // The state may have been destroyed during the wait; only locals were touched since then.
    if (!self)
        co_return;
    // Sent after a failure as well, so that the view reads searchReady again in either case.
    emit searchReadyChanged();
    // The previews are those of the first delivery for the screen's life.
    if (previews && !m_previews) {
        m_previews = std::move(previews);
        rebuild();
    }
}

// Runs the same coroutine as set-up. If the set-up load failed, the first success here also
// supplies the missing previews.
void CategoriesScreenState::loadFullList()
{
    runDetached(_loadFullList());
}

// Reads the provider's search lists, not the complete lists that searchReady() tests, and starts
// no load.
QStringList CategoriesScreenState::suggestions(const QString &text) const
{
    ContentProvider *catalogue = ContentProvider::instance();
    switch (m_kind) {
    case Kind::Live:
        return suggestionsOf(catalogue->liveRecherche(), text, liveName);
    case Kind::Movies:
        return suggestionsOf(catalogue->moviesRecherche(), text, movieName);
    case Kind::Series:
        return suggestionsOf(catalogue->seriesRecherche(), text, seriesName);
    }
    return {};
}

QCoro::Task<> CategoriesScreenState::_loadCategories(bool force)
{
    QPointer<CategoriesScreenState> self(this);
    // Each load takes the next number and applies its result only while that number is the latest.
    // If set-up takes 1 and a refresh takes 2, the end of load 1 finds 1 != 2 and changes nothing;
    // load 2 clears m_loading.
    const quint64 generation = ++m_categoriesGeneration;
    // The previous categories stay in place while the new load runs, so the cards are not emptied
    // by a refresh.
    m_loading = true;
    m_error.clear();
    emit categoriesChanged();
    ContentProvider *catalogue = ContentProvider::instance();
    SharedList<XtCategory> list;
    std::exception_ptr error;
    try {
        QCoro::Task<SharedList<XtCategory>> loading = m_kind == Kind::Live     ? catalogue->loadLiveCategories(force)
                                                      : m_kind == Kind::Movies ? catalogue->loadMoviesCategories(force)
                                                                               : catalogue->loadSeriesCategories(force);
        list = co_await std::move(loading);
    } catch (...) {
        // Held until the checks below, so the failure of a replaced load is dropped just like its
        // result.
        error = std::current_exception();
    }
    // A load replaced by a refresh meanwhile is dropped.
    if (!self || generation != m_categoriesGeneration)
        co_return;
    m_loading = false;
    if (error) {
        m_error = messageErreur(error, *AppLocalizations::of(this));
        // Dropping the list makes rebuild() empty the cards, leaving the error text alone on the
        // page.
        m_categories.reset();
    } else {
        // Null is reserved for "no list loaded", so an empty answer is stored as an empty list.
        m_categories = list ? list : std::make_shared<const QList<XtCategory>>();
    }
    // Also announces m_loading and m_error, since rebuild() ends by emitting their signal.
    rebuild();
}

// Reads the kind's hidden ids and lays the grid out again. When the read fails, the set known so
// far stays in use.
QCoro::Task<> CategoriesScreenState::_loadHidden()
{
    QPointer<CategoriesScreenState> self(this);
    QSet<QString> hidden;
    try {
        QCoro::Task<QSet<QString>> reading = m_kind == Kind::Live     ? HiddenCategoriesService::getLiveHidden()
                                             : m_kind == Kind::Movies ? HiddenCategoriesService::getMoviesHidden()
                                                                      : HiddenCategoriesService::getSeriesHidden();
        hidden = co_await std::move(reading);
    } catch (const std::exception &e) {
        qCWarning(lcTouch).noquote() << QStringLiteral("Categories: catégories masquées illisibles (") + errorText(e)
                                            + QStringLiteral(")");
        co_return;
    }
    if (!self)
        co_return;
    m_hidden = std::move(hidden);
    // hiddenChanged refreshes the count and the banner; the grid itself needs the rebuild that
    // follows.
    emit hiddenChanged();
    rebuild();
}

void CategoriesScreenState::_surTri()
{
    // A new sort mode lays out the list already in memory; nothing is loaded again.
    rebuild();
}

// Joins categories, hidden ids and previews into the cards. It may run with any of them absent,
// and can be called again at any time because it starts from the stored list, not from the current
// cards.
void CategoriesScreenState::rebuild()
{
    if (m_categories) {
        // Read at each rebuild, so the favourites folder follows a change of language.
        const QString label = AppLocalizations::of(this)->favoritesFolder();
        m_cards.setCards(categoriesWithFavorites(*m_categories, m_hidden, label), m_previews);
    } else if (m_cards.count() > 0) {
        // Reached after a failed load; an already empty model is left untouched.
        m_cards.setCards({}, m_previews);
    }
    // Sent even when the cards are unchanged, because _loadCategories() relies on it for the
    // loading and error properties.
    emit categoriesChanged();
}

void CategoriesScreenState::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    emit refreshingChanged();
}

void CategoriesScreenState::refresh()
{
    // A pending category load blocks the gesture too. For live, the forced load can outlast the
    // gesture that started it, so m_refreshing alone would not cover it.
    if (m_refreshing || m_loading || !m_error.isEmpty())
        return;
    runDetached(_refresh());
}

QCoro::Task<> CategoriesScreenState::_refresh()
{
    QPointer<CategoriesScreenState> self(this);
    setRefreshing(true);
    if (m_kind == Kind::Live) {
        // The category load goes on by itself; the gesture ends with the
        // hidden set read again.
        runDetached(_loadCategories(true));
    } else {
        // Films and series wait for the forced load, so the pull indicator lasts as long as the
        // load does.
        QCoro::Task<> loading = _loadCategories(true);
        co_await std::move(loading);
        if (!self)
            co_return;
        // With the error text in place of the grid, the gesture ends here without reading the
        // hidden set.
        if (!m_error.isEmpty()) {
            setRefreshing(false);
            co_return;
        }
    }
    QCoro::Task<> reading = _loadHidden();
    co_await std::move(reading);
    // A destroyed state has no indicator left to clear.
    if (self)
        setRefreshing(false);
}

// Describes the page to open without opening it. The live page takes the id and the name as two
// properties, while the film and series pages take one `category` map holding both. The favourites
// card gets no special case: it goes the same way with its own id.
QVariantMap CategoriesScreenState::categoryRequest(int row) const
{
    if (row < 0 || row >= m_cards.count())
        return {};
    const XtCategory &category = m_cards.cards().at(row);
    switch (m_kind) {
    case Kind::Live:
        return {{QStringLiteral("page"), QStringLiteral("qrc:/Zuvex/screens/live/LiveChannelsScreen.qml")},
                {QStringLiteral("props"), QVariantMap{{QStringLiteral("categoryId"), category.categoryId},
                                                      {QStringLiteral("categoryName"), category.categoryName}}}};
    case Kind::Movies:
    case Kind::Series: {
        const QVariantMap record{{QStringLiteral("categoryId"), category.categoryId},
                                 {QStringLiteral("categoryName"), category.categoryName}};
        const QString page = m_kind == Kind::Movies
                                 ? QStringLiteral("qrc:/Zuvex/screens/categories/MoviesListScreen.qml")
                                 : QStringLiteral("qrc:/Zuvex/screens/categories/SeriesListScreen.qml");
        return {{QStringLiteral("page"), page},
                {QStringLiteral("props"), QVariantMap{{QStringLiteral("category"), record}}}};
    }
    }
    return {};
}

void CategoriesScreenState::openCategory(int row, QQuickItem *from)
{
    const QVariantMap request = categoryRequest(row);
    Navigator *navigator = Navigator::of(from);
    // A row out of range or an item without a navigator opens nothing.
    if (request.isEmpty() || !navigator)
        return;
    navigator->pushSlide(request.value(QStringLiteral("page")), request.value(QStringLiteral("props")).toMap());
}

void CategoriesScreenState::openSearch(QQuickItem *from)
{
    // initialTab() is the integer value of the kind, so the order of the Kind enum fixes the page:
    // Movies gives 1.
    if (Navigator *navigator = Navigator::of(from))
        navigator->pushSlide(QStringLiteral("qrc:/Zuvex/screens/search/SearchScreen.qml"),
                             {{QStringLiteral("initialTab"), initialTab()}});
}

void CategoriesScreenState::openHiddenCategories(QQuickItem *from)
{
    runDetached(_awaitHiddenCategories(from));
}

// `from` is a raw pointer and is used only before the first wait, since the item may be destroyed
// while the pushed page is open.
QCoro::Task<> CategoriesScreenState::_awaitHiddenCategories(QQuickItem *from)
{
    QPointer<CategoriesScreenState> self(this);
    Navigator *navigator = Navigator::of(from);
    if (!navigator)
        co_return;
    QPointer<RouteResult> result =
        navigator->pushSlide(QStringLiteral("qrc:/Zuvex/screens/favorites/HiddenCategoriesScreen.qml"));
    // A result that is null or already done is not waited for; the hidden set is then read at
    // once.
    if (result && !result->done()) {
        QCoro::Task<QVariant> closing = result->awaitValue();
        co_await std::move(closing);
    }
    if (!self)
        co_return;
    QCoro::Task<> reading = _loadHidden();
    co_await std::move(reading);
}

// Hides nothing by itself: the view answers the signal with the sheet, whose choice comes back
// through hideCategory().
void CategoriesScreenState::longPress(int row)
{
    if (row < 0 || row >= m_cards.count())
        return;
    const XtCategory &category = m_cards.cards().at(row);
    // The favourites folder cannot be hidden: its long press opens nothing.
    if (isFavoritesCategory(category))
        return;
    emit hideSheetRequested(category.categoryId, category.categoryName);
}

void CategoriesScreenState::hideCategory(const QString &categoryId, const QString &categoryName)
{
    // The favourites id is refused here as well as in longPress(), because the view can call this
    // method with any id.
    if (categoryId.isEmpty() || categoryId == XtCategory::favoritesId)
        return;
    // The coroutine takes its strings by value, so it keeps its own copies after these references
    // have ended.
    runDetached(_hideCategory(categoryId, categoryName));
}

// Toggles the category in the hidden set of the kind, then reads the set
// again (the grid is rebuilt with it).
QCoro::Task<> CategoriesScreenState::toggleHidden(QString categoryId)
{
    QPointer<CategoriesScreenState> self(this);
    try {
        QCoro::Task<> toggling = m_kind == Kind::Live     ? HiddenCategoriesService::toggleLive(categoryId)
                                 : m_kind == Kind::Movies ? HiddenCategoriesService::toggleMovies(categoryId)
                                                          : HiddenCategoriesService::toggleSeries(categoryId);
        co_await std::move(toggling);
    } catch (const std::exception &e) {
        // A failed toggle is only logged. The set is still read below, so the grid shows what the
        // service really holds.
        qCWarning(lcTouch).noquote() << QStringLiteral("Categories: catégorie non modifiée (") + errorText(e)
                                            + QStringLiteral(")");
    }
    if (!self)
        co_return;
    // Awaited rather than left to the revisionChanged listener, so the read has finished when this
    // task completes.
    QCoro::Task<> reading = _loadHidden();
    co_await std::move(reading);
}

// The undo bar is requested only after the toggle and the new read of the hidden set are over.
QCoro::Task<> CategoriesScreenState::_hideCategory(QString categoryId, QString categoryName)
{
    QPointer<CategoriesScreenState> self(this);
    QCoro::Task<> toggling = toggleHidden(categoryId);
    co_await std::move(toggling);
    if (self)
        emit undoBarRequested(AppLocalizations::of(this)->categoryHidden(categoryName), categoryId);
}

void CategoriesScreenState::undoBarShown(int barId, const QString &categoryId)
{
    // Several bars can be pending, each with its own category; the same bar id again replaces the
    // earlier entry.
    m_undoBars.insert(barId, categoryId);
}

// Receives the action of any message bar, so an id that is not in the table is ignored.
void CategoriesScreenState::barAction(int barId)
{
    const auto found = m_undoBars.constFind(barId);
    if (found == m_undoBars.constEnd())
        return;
    // Copied before the erase, which ends the iterator's entry. Erasing first also makes an undo
    // work once: if bar 7 stands for category "12", the first press toggles "12" and a second
    // press finds no bar 7.
    const QString categoryId = *found;
    m_undoBars.erase(found);
    runDetached(_undo(categoryId));
}

// Toggles again: the category comes back at its sorted place when it is
// still hidden, and is hidden again when it was shown meanwhile elsewhere.
QCoro::Task<> CategoriesScreenState::_undo(QString categoryId)
{
    // Not a coroutine itself: it hands on the task of toggleHidden(), which owns the id from here.
    return toggleHidden(std::move(categoryId));
}
