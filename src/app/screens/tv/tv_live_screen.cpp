/*
 * Keeps the data behind the live-television section: coroutines fill the raw lists from the
 * services, and the rebuild functions turn these into the rows of two models. The open category
 * and the search text together decide the view, and a channel rebuild reads both again. Coroutines
 * that use the state after a wait first check that it still exists, and a generation counter tells
 * a stale category load from the current one. Edits to favourites or hidden categories only write
 * to a service, whose revision signal then starts the reload.
 */
#include "screens/tv/tv_live_screen.h"

#include "core/nom_chaine.h"
#include "frame/log_categories.h"
#include "l10n/app_localizations.h"
#include "providers/categories_with_favorites.h"
#include "providers/content_provider.h"
#include "screens/player/player_opening.h"
#include "screens/tv/catalogue_lists.h"
#include "services/catalog_sort.h"
#include "services/favorites_service.h"
#include "services/hidden_categories_service.h"
#include "utils/message_erreur.h"
#include "utils/run_detached.h"
#include "widgets/common/catalog_search_field_state.h"

#include <QDebug>
#include <QPointer>

#include <utility>

namespace {

// The one name accessor given to the index, the filters and the sort. The explicit return type
// matters: without it the lambda would return a copy of the string for each channel.
const auto nameOf = [](const LiveChannel &channel) -> const QString & { return channel.name; };

} // namespace

TvLiveScreenState::TvLiveScreenState(QObject *parent)
    : QObject(parent)
{
    m_channelsModel.followGuide();
}

TvLiveScreenState::~TvLiveScreenState() = default;

QString TvLiveScreenState::view() const
{
    // An open category wins over the search text, which is kept underneath: closing the category
    // shows its results again. A text made of spaces counts as blank.
    if (m_selected)
        return QStringLiteral("channels");
    return m_searchText.trimmed().isEmpty() ? QStringLiteral("categories") : QStringLiteral("results");
}

bool TvLiveScreenState::favoritesOpen() const
{
    return isFavoritesCategory(m_selected);
}

bool TvLiveScreenState::searchReady() const
{
    return ContentProvider::instance()->allLive() != nullptr;
}

// The last opened id outlives the closing of its category, so the grid comes back to the card just
// left. It is looked up by id because the rows can shift when categories are hidden; a card that
// is gone gives row 0.
int TvLiveScreenState::focusCategoryRow() const
{
    if (m_lastOpenedId) {
        const int row = m_categoriesModel.rowOf(*m_lastOpenedId);
        if (row >= 0)
            return row;
    }
    return 0;
}

QString TvLiveScreenState::emptyText() const
{
    // Stays silent during a load or after an error, so neither is mistaken for an empty list.
    if (view() == QStringLiteral("categories") || m_channelsLoading || !m_channelsError.isEmpty() ||
        m_channelsModel.rowCount() > 0)
        return {};
    const auto texts = AppLocalizations::of(this);
    // An empty favourites folder gets its own text only with a blank filter; otherwise it is the
    // filter that found nothing.
    if (favoritesOpen() && m_filterText.trimmed().isEmpty())
        return texts->noFavoritesYet();
    return texts->noResults();
}

QString TvLiveScreenState::arrangeHint() const
{
    // Above the folder's grid only: an empty folder has nothing to arrange.
    if (!favoritesOpen() || m_channelsLoading || !m_channelsError.isEmpty() || m_channelsModel.rowCount() == 0)
        return {};
    const auto texts = AppLocalizations::of(this);
    return CatalogSortService::mode() == CatalogSortService::CatalogSort::original ? texts->favArrangeHintPc()
                                                                                   : texts->favArrangeSortedHint();
}

QString TvLiveScreenState::gridKey() const
{
    // With the filter "news" the key is "news|" followed by the mode's name, so a change of either
    // part gives a new key.
    return m_filterText + QLatin1Char('|') + CatalogSortService::modeName();
}

QString TvLiveScreenState::favoritesLabel() const
{
    return AppLocalizations::of(this)->favoritesFolder();
}

void TvLiveScreenState::start()
{
    if (m_started)
        return;
    m_started = true;
    runDetached(fetchAllLive());
    runDetached(loadCategories());
    runDetached(_loadHidden());
    runDetached(_loadFavorites());
    // These connections have this object as context, so Qt removes them with it and no lambda runs
    // on a destroyed state.
    connect(HiddenCategoriesService::instance(), &HiddenCategoriesService::revisionChanged, this,
            [this] { runDetached(_loadHidden()); });
    connect(FavoritesService::instance(), &FavoritesService::revisionChanged, this,
            [this] { runDetached(_loadFavorites()); });
    connect(CatalogSortService::instance(), &CatalogSortService::modeChanged, this, &TvLiveScreenState::rebuild);
    // The complete list arriving (or going with an account change) makes
    // the search ready and changes its results.
    connect(ContentProvider::instance(), &ContentProvider::changed, this, [this] {
        // Comes before the signal, so the index is asked for before a listener can start a search.
        // Only the results view draws on the complete list; an open category has its own list and
        // needs no rebuild here.
        prepareNameIndex(ContentProvider::instance()->liveRecherche(), nameOf);
        emit searchReadyChanged();
        if (view() == QStringLiteral("results"))
            rebuildChannels();
    });
}

QCoro::Task<> TvLiveScreenState::fetchAllLive()
{
    QPointer<TvLiveScreenState> self(this);
    try {
        QCoro::Task<SharedList<LiveChannel>> loading = ContentProvider::instance()->loadAllLive();
        const SharedList<LiveChannel> all = co_await std::move(loading);
        if (!self)
            co_return;
        // The previews are set before the rebuild below, which refreshes the cards and, in the
        // results view, the matches. A failure skips all of this and leaves the models as they
        // were.
        m_categoriesModel.setPreviews(previewsByCategory(all));
        prepareNameIndex(ContentProvider::instance()->liveRecherche(), nameOf);
        emit searchReadyChanged();
        rebuild();
    } catch (...) {
        // No previews; the search field's load action can try again.
    }
}

void TvLiveScreenState::loadAllLive()
{
    runDetached(fetchAllLive());
}

void TvLiveScreenState::bindSearch(QObject *field)
{
    CatalogSearchFieldState::bindLoad(field, this, &TvLiveScreenState::fetchAllLive);
}

QCoro::Task<> TvLiveScreenState::loadCategories()
{
    QPointer<TvLiveScreenState> self(this);
    m_categoriesLoading = true;
    try {
        QCoro::Task<SharedList<XtCategory>> loading = ContentProvider::instance()->loadLiveCategories();
        const SharedList<XtCategory> list = co_await std::move(loading);
        if (!self)
            co_return;
        // A null answer still counts as loaded: it becomes an empty list, so rebuildCategories has
        // something to give the model. After a failure the optional stays empty and the model is
        // left alone.
        m_categoryList = list ? *list : QList<XtCategory>();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        m_categoriesError = messageErreur(error, *AppLocalizations::of(this));
    }
    // Reached after success and failure alike. The flag and the error must be set before
    // rebuildCategories, because its signal is the one that announces them.
    m_categoriesLoading = false;
    rebuildCategories();
}

// Runs at set-up and again at each revision of the service. The set is replaced only after a
// complete read, so a failed one leaves the previous hidden ids in force.
QCoro::Task<> TvLiveScreenState::_loadHidden()
{
    QPointer<TvLiveScreenState> self(this);
    try {
        QCoro::Task<QSet<QString>> reading = HiddenCategoriesService::getLiveHidden();
        QSet<QString> hidden = co_await std::move(reading);
        if (!self)
            co_return;
        m_hidden = std::move(hidden);
        rebuildCategories();
    } catch (const std::exception &e) {
        qCWarning(lcTv).noquote() << QStringLiteral("TvLive: catégories masquées illisibles (") + e.what()
                                         + QStringLiteral(")");
    }
}

// Works in two stages: the favourite marks are refreshed whatever the view, then the channels are
// reloaded only if the favourites folder is open. If the ids cannot be read, the old marks stay.
QCoro::Task<> TvLiveScreenState::_loadFavorites()
{
    QPointer<TvLiveScreenState> self(this);
    QList<qint64> ids;
    try {
        QCoro::Task<QList<qint64>> reading = FavoritesService::getLiveIds();
        ids = co_await std::move(reading);
    } catch (const std::exception &e) {
        qCWarning(lcTv).noquote() << QStringLiteral("TvLive: favoris illisibles (") + e.what() + QStringLiteral(")");
        co_return;
    }
    if (!self)
        co_return;
    m_favorites = QSet<qint64>(ids.cbegin(), ids.cend());
    m_channelsModel.setFavorites(m_favorites);
    if (!favoritesOpen())
        co_return;

    // Copied before the wait, during which the user can close the folder or open another category;
    // the check afterwards needs the id this load was started for.
    const QString openId = m_selected->categoryId;
    try {
        QCoro::Task<SharedList<LiveChannel>> loading = ContentProvider::instance()->loadLiveChannels(openId);
        const SharedList<LiveChannel> list = co_await std::move(loading);
        if (!self || !m_selected || m_selected->categoryId != openId)
            co_return;
        // Straight to the new list, without the loading state: the grid
        // keeps its rows and the focus.
        ++m_channelsGeneration;
        // The new generation also voids a loadChannels still waiting. That one will then never
        // clear the flag or the error, so both are reset here.
        m_channelsLoading = false;
        m_channelsError.clear();
        m_current = list ? list : std::make_shared<const QList<LiveChannel>>();
        rebuildChannels();
    } catch (...) {
        // The list on screen stays.
        if (!self)
            co_return;
    }
    // The exchange empties the pending id, so the focus is requested once per move. It comes after
    // the rebuild because the row must be the one in the new order; after a failed load the
    // channel is looked up in the list still on screen.
    if (const std::optional<qint64> pending = std::exchange(m_pendingFocusId, std::nullopt)) {
        const int row = m_channelsModel.rowOf(*pending);
        if (row >= 0)
            emit focusChannelRequested(row);
    }
}

void TvLiveScreenState::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    // The view is compared before and after: going from "" to "a" turns the categories into
    // results and signals, while "a" to "ab" does not. With a category open the view stays on its
    // channels.
    const QString before = view();
    m_searchText = text;
    emit searchTextChanged();
    if (view() != before)
        emit viewChanged();
    rebuild();
}

void TvLiveScreenState::setFilterText(const QString &text)
{
    if (m_filterText == text)
        return;
    m_filterText = text;
    emit filterTextChanged();
    rebuildChannels();
}

QStringList TvLiveScreenState::searchSuggestions(const QString &text)
{
    return suggestionsTitres(ContentProvider::instance()->liveRecherche(), text, nameOf);
}

QStringList TvLiveScreenState::filterSuggestions(const QString &text)
{
    // Drawn from the whole open category, not from the rows that the current filter has already
    // narrowed.
    return suggestionsTitres(m_current, text, nameOf);
}

void TvLiveScreenState::selectCategory(int row)
{
    if (row < 0 || row >= m_categoriesModel.rowCount())
        return;
    // A copy, because the model's list can be replaced while the selection and the load still need
    // the category.
    const XtCategory category = m_categoriesModel.categories().at(row);
    m_selected = category;
    m_lastOpenedId = category.categoryId;
    // The filter belongs to one visit of a category, so the next one opens unfiltered.
    if (!m_filterText.isEmpty()) {
        m_filterText.clear();
        emit filterTextChanged();
    }
    emit viewChanged();
    runDetached(loadChannels(category));
}

QCoro::Task<> TvLiveScreenState::loadChannels(XtCategory category)
{
    QPointer<TvLiveScreenState> self(this);
    // If the counter stood at 4, this load keeps 5. Closing the category moves it to 6, and the
    // answer for 5 no longer matches when it arrives.
    const quint64 generation = ++m_channelsGeneration;
    m_channelsLoading = true;
    m_channelsError.clear();
    // Empties the grid at once, so the previous category's channels are not shown under the new
    // name while the load runs.
    m_current = std::make_shared<const QList<LiveChannel>>();
    rebuildChannels();
    SharedList<LiveChannel> list;
    QString error;
    try {
        QCoro::Task<SharedList<LiveChannel>> loading = ContentProvider::instance()->loadLiveChannels(category.categoryId);
        list = co_await std::move(loading);
    } catch (...) {
        // Looked up without this object, since the handler can run after the wait and before the
        // check that the state still exists.
        error = messageErreur(std::current_exception(), *AppLocalizations::of(nullptr));
    }
    // A load for a category closed (or opened again) since is dropped.
    if (!self || generation != m_channelsGeneration)
        co_return;
    m_channelsLoading = false;
    m_channelsError = error;
    m_current = list ? list : std::make_shared<const QList<LiveChannel>>();
    rebuildChannels();
}

void TvLiveScreenState::_backToCategories()
{
    if (!m_selected)
        return;
    // Must come before the rebuild at the end: with no selection, rebuildChannels turns to the
    // search text instead of the category's list.
    m_selected.reset();
    ++m_channelsGeneration;
    // The load voided by the counter step above will not clear this flag itself.
    m_channelsLoading = false;
    m_channelsError.clear();
    m_current = std::make_shared<const QList<LiveChannel>>();
    if (!m_filterText.isEmpty()) {
        m_filterText.clear();
        emit filterTextChanged();
    }
    emit viewChanged();
    rebuild();
}

void TvLiveScreenState::openChannel(int row)
{
    // The row refers to the list as shown, filtered and sorted, so it is checked against that list
    // and not against m_current. Holding the shared pointer keeps the rows stable during the call.
    const SharedList<LiveChannel> shown = m_channelsModel.channels();
    if (row < 0 || row >= shown->size())
        return;
    runDetached(_openChannel(*shown, row));
}

QCoro::Task<> TvLiveScreenState::_openChannel(QList<LiveChannel> shown, int row)
{
    QPointer<TvLiveScreenState> self(this);
    // The player answers with an index in the list it was given.
    auto played = std::make_shared<const QList<LiveChannel>>(shown);
    // The list is moved away here, which is why the copy in played is made first; the index that
    // comes back has a meaning only in that list.
    QCoro::Task<int> playing = PlayerOpening::openLivePlayer(std::move(shown), row, categoryName());
    const int last = co_await std::move(playing);
    // The player covered the whole home and took the focus: once it is
    // closed, the tile of the channel played last (zapped to, or the one
    // opened) has the focus again, found by its id in the list shown now.
    if (self)
        self->focusAfterPlayer(*played, last, row);
}

void TvLiveScreenState::focusAfterPlayer(const QList<LiveChannel> &played, int last, int opened)
{
    // If row 3 was opened and the lookup answers 5, the focus goes to row 5; a negative answer
    // sends it back to row 3.
    const int now = m_channelsModel.rowAfterPlayer(played, last);
    emit focusChannelRequested(now >= 0 ? now : opened);
}

void TvLiveScreenState::toggleFavorite(int row)
{
    const SharedList<LiveChannel> shown = m_channelsModel.channels();
    if (row < 0 || row >= shown->size())
        return;
    runDetached(_toggleFavorite(shown->at(row)));
}

// Works on its own copy of the channel and touches no member, so it needs no guard after the wait.
// The mark on the tile changes only through _loadFavorites, once the service signals a revision.
QCoro::Task<> TvLiveScreenState::_toggleFavorite(LiveChannel channel)
{
    try {
        QCoro::Task<> toggling =
            FavoritesService::toggleLive(channel.streamId, channel.name, channel.streamIcon.value_or(QString()));
        co_await std::move(toggling);
    } catch (const std::exception &e) {
        qCWarning(lcTv).noquote() << QStringLiteral("TvLive: favori non modifié (") + e.what() + QStringLiteral(")");
    }
}

QVariantMap TvLiveScreenState::menuRangement(int row) const
{
    const SharedList<LiveChannel> shown = m_channelsModel.channels();
    if (row < 0 || row >= shown->size())
        return {};
    // In a list of three channels, row 0 may only move down, row 2 only up and row 1 both ways; a
    // single channel may do neither.
    return {{QStringLiteral("title"), nomChaine(shown->at(row).name)},
            {QStringLiteral("mayMoveUp"), row > 0},
            {QStringLiteral("mayMoveDown"), row < shown->size() - 1},
            {QStringLiteral("sorted"), CatalogSortService::mode() != CatalogSortService::CatalogSort::original}};
}

void TvLiveScreenState::applyArrangement(int row, const QString &action)
{
    const SharedList<LiveChannel> shown = m_channelsModel.channels();
    if (row < 0 || row >= shown->size())
        return;
    runDetached(arrange(shown->at(row), row, arrangeActionNamed(action)));
}

QCoro::Task<> TvLiveScreenState::arrange(LiveChannel channel, int row, std::optional<ActionRangement> action)
{
    QPointer<TvLiveScreenState> self(this);
    // No action was chosen: the focus just returns to the channel's tile, if it is still shown.
    if (!action) {
        const int at = m_channelsModel.rowOf(channel.streamId);
        if (at >= 0)
            emit focusChannelRequested(at);
        co_return;
    }
    // Removal needs no new order, so it takes the same path as an ordinary toggle.
    if (*action == ActionRangement::retirer) {
        QCoro::Task<> toggling = _toggleFavorite(channel);
        co_await std::move(toggling);
        co_return;
    }
    QList<qint64> ids;
    for (const LiveChannel &c : *m_channelsModel.channels())
        ids.append(c.streamId);
    const int to = *action == ActionRangement::monter ? row - 1 : row + 1;
    // With four rows, moving row 0 up gives -1 and moving row 3 down gives 4; both end here with
    // nothing saved. The id check also stops a move when the row no longer holds this channel.
    if (row < 0 || row >= ids.size() || ids.at(row) != channel.streamId || to < 0 || to >= ids.size())
        co_return;
    // For the ids 10, 20, 30, 40, moving row 2 up gives 10, 30, 20, 40.
    ids.move(row, to);
    // Set before the wait, so a _loadFavorites started by the service's signal finds it even if it
    // runs before this coroutine resumes.
    m_pendingFocusId = channel.streamId;
    bool saved = false;
    try {
        QCoro::Task<bool> arranging = FavoritesService::ranger(ids);
        saved = co_await std::move(arranging);
    } catch (const std::exception &e) {
        qCWarning(lcTv).noquote() << QStringLiteral("TvLive: rangement impossible (") + e.what() + QStringLiteral(")");
    }
    // The flag stays false after an exception too, so a refusal and a failure show the same
    // message.
    if (self && !saved)
        emit messageRequested(AppLocalizations::of(this)->favArrangeFailed());
}

void TvLiveScreenState::hideCategory(int row)
{
    if (row < 0 || row >= m_categoriesModel.rowCount())
        return;
    const XtCategory &category = m_categoriesModel.categories().at(row);
    // The favourites folder cannot be hidden.
    if (isFavoritesCategory(category))
        return;
    // The coroutine takes the id by value: hiding leads to a rebuild of the model, and the
    // reference above may not outlive it.
    runDetached(_confirmHideCategory(category.categoryId));
}

QCoro::Task<> TvLiveScreenState::_confirmHideCategory(QString categoryId)
{
    try {
        QCoro::Task<> toggling = HiddenCategoriesService::toggleLive(categoryId);
        co_await std::move(toggling);
    } catch (const std::exception &e) {
        qCWarning(lcTv).noquote() << QStringLiteral("TvLive: catégorie non masquée (") + e.what() + QStringLiteral(")");
    }
}

void TvLiveScreenState::rebuild()
{
    rebuildCategories();
    rebuildChannels();
}

void TvLiveScreenState::rebuildCategories()
{
    // Until the categories have loaded the model is left as it is, but the signal below still goes
    // out because the loading flag and the error depend on it.
    if (m_categoryList)
        m_categoriesModel.setCategories(categoriesWithFavorites(*m_categoryList, m_hidden, favoritesLabel()));
    emit categoriesStateChanged();
}

void TvLiveScreenState::rebuildChannels()
{
    // With no category open and a blank search neither branch runs, and the model receives a null
    // list.
    SharedList<LiveChannel> shown;
    if (m_selected) {
        // Filters first, then sorts. The list in m_current is not changed, so clearing the filter
        // brings every channel back without a new load.
        shown = CatalogSortService::apply(filterOrAll(m_current, m_filterText, nameOf), nameOf);
    } else if (!m_searchText.trimmed().isEmpty()) {
        // Ranked by match quality and cut before sorting, so A→Z sorts the
        // best matches rather than picking the first names of the alphabet.
        auto matches = std::make_shared<const QList<LiveChannel>>(
            filterByName(ContentProvider::instance()->liveRecherche(), m_searchText, nameOf));
        shown = CatalogSortService::apply(SharedList<LiveChannel>(matches), nameOf);
    }
    m_channelsModel.setChannels(shown);
    // Emitted after the model is filled, because emptyText and arrangeHint read its row count.
    emit channelsStateChanged();
}
