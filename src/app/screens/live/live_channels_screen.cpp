/*
 * Turns the channels delivered for a category into the grid on show: baseList() picks the list,
 * and rebuild() filters it by the query, sorts it and hands it to the model. start() connects the
 * listeners and launches the first loads, so the category must be set before it. A coroutine that
 * touches the page after a wait holds a QPointer and tests it first, since the page can be
 * destroyed meanwhile. Opening, starring and dropping work on the list the model shows, because
 * their rows and ids come from the screen.
 */
#include "screens/live/live_channels_screen.h"

#include "frame/log_categories.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "providers/content_provider.h"
#include "screens/player/player_opening.h"
#include "services/catalog_sort.h"
#include "services/favorites_service.h"
#include "utils/message_erreur.h"
#include "utils/run_detached.h"

#include <QDebug>
#include <QPointer>

namespace {

const auto nameOf = [](const LiveChannel &channel) -> const QString & { return channel.name; };

qsizetype indexOfId(const QList<LiveChannel> &list, qint64 streamId)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).streamId == streamId)
            return i;
    return -1;
}

} // namespace

std::optional<QList<LiveChannel>> listAfterDrop(const QList<LiveChannel> &shown, qint64 draggedId,
                                                qint64 targetId)
{
    // Both indices are taken before the move. In A B C D, A dropped on C is move(0, 2) and gives B
    // C A D; D dropped on B is move(3, 1) and gives A D B C.
    const qsizetype from = indexOfId(shown, draggedId);
    const qsizetype to = indexOfId(shown, targetId);
    if (from < 0 || to < 0 || from == to)
        return std::nullopt;
    QList<LiveChannel> moved = shown;
    moved.move(from, to);
    return moved;
}

LiveChannelsScreenState::LiveChannelsScreenState(QObject *parent) : QObject(parent)
{
    m_model.followGuide();
    // The title is derived from the category, so a change of id or name announces it too.
    connect(this, &LiveChannelsScreenState::categoryChanged, this, &LiveChannelsScreenState::titleChanged);
    // The favourites folder's title and hint are in the interface's
    // language, which can change while the page is open.
    connect(L10n::instance(), &L10n::catalogueChanged, this, [this] {
        emit titleChanged();
        emit stateChanged();
    });
}

LiveChannelsScreenState::~LiveChannelsScreenState() = default;

void LiveChannelsScreenState::setCategoryId(const QString &id)
{
    if (m_category.categoryId == id)
        return;
    m_category.categoryId = id;
    emit categoryChanged();
}

void LiveChannelsScreenState::setCategoryName(const QString &name)
{
    if (m_category.categoryName == name)
        return;
    m_category.categoryName = name;
    emit categoryChanged();
}

void LiveChannelsScreenState::setCategory(const XtCategory &category)
{
    // When both values change, categoryChanged is emitted twice, the first time with the new id
    // and the old name.
    setCategoryId(category.categoryId);
    setCategoryName(category.categoryName);
}

QString LiveChannelsScreenState::title() const
{
    return favoritesFolder() ? AppLocalizations::of(this)->favoritesFolder() : m_category.categoryName;
}

bool LiveChannelsScreenState::favoritesFolder() const
{
    return isFavoritesCategory(m_category);
}

void LiveChannelsScreenState::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
    rebuild();
}

bool LiveChannelsScreenState::noFavorites() const
{
    // An empty list means no favourites only once a load has ended without error. The query plays
    // no part, as baseList() is unfiltered: a search without a match does not count as an empty
    // folder.
    return favoritesFolder() && !m_loading && m_error.isEmpty() && baseList()->isEmpty();
}

bool LiveChannelsScreenState::arrangeable() const
{
    // A drop saves the ids of the shown list, so that list must be the whole folder in its own
    // order; a sort would save the sorted order and a filter only part of the channels. A query of
    // blanks does not prevent arranging.
    return favoritesFolder() && CatalogSortService::mode() == CatalogSortService::CatalogSort::original &&
           m_query.trimmed().isEmpty();
}

QString LiveChannelsScreenState::arrangeHint() const
{
    // With a single card there is no other to drop it on, hence no hint. From two cards on, a
    // typed query gives the same hint as an active sort, since both make arrangeable() false.
    if (!favoritesFolder() || m_loading || !m_error.isEmpty() || baseList()->size() <= 1)
        return {};
    const auto texts = AppLocalizations::of(this);
    return arrangeable() ? texts->favArrangeHintMobile() : texts->favArrangeSortedHint();
}

int LiveChannelsScreenState::gridColumns(double windowWidth)
{
    // Tested from the widest down, bounds included: 1000 fails the first test, passes the second
    // and gives 6.
    if (windowWidth >= 1200)
        return 7;
    if (windowWidth >= 900)
        return 6;
    if (windowWidth >= 600)
        return 4;
    return 3;
}

void LiveChannelsScreenState::start()
{
    if (m_started)
        return;
    // Set before anything else, so that a second call neither doubles the connections nor loads
    // again.
    m_started = true;
    connect(CatalogSortService::instance(), &CatalogSortService::modeChanged, this,
            &LiveChannelsScreenState::rebuild);
    connect(FavoritesService::instance(), &FavoritesService::revisionChanged, this,
            [this] { runDetached(_surFavoris()); });
    runDetached(_charger());
    runDetached(loadFavorites());
}

QCoro::Task<> LiveChannelsScreenState::_charger()
{
    QPointer<LiveChannelsScreenState> self(this);
    m_loading = true;
    SharedList<LiveChannel> list;
    QString error;
    try {
        QCoro::Task<SharedList<LiveChannel>> loading =
            ContentProvider::instance()->loadLiveChannels(m_category.categoryId);
        list = co_await std::move(loading);
    } catch (...) {
        // The texts are asked for without the page, which may be gone by now: self is tested only
        // further down.
        error = messageErreur(std::current_exception(), *AppLocalizations::of(nullptr));
    }
    if (!self)
        co_return;
    m_loading = false;
    m_error = error;
    // After a failure this is null, and baseList() answers with an empty list in its place.
    m_delivered = list;
    rebuild();
}

QCoro::Task<> LiveChannelsScreenState::loadFavorites()
{
    QPointer<LiveChannelsScreenState> self(this);
    QList<qint64> ids;
    try {
        QCoro::Task<QList<qint64>> reading = FavoritesService::getLiveIds();
        ids = co_await std::move(reading);
    } catch (const std::exception &e) {
        qCWarning(lcTouch).noquote() << QStringLiteral("LiveChannels: favoris illisibles (") + e.what()
                                            + QStringLiteral(")");
        // The stars on show stay as they are: an unreadable store is not taken for an empty one.
        co_return;
    }
    if (!self)
        co_return;
    m_favorites = QSet<qint64>(ids.cbegin(), ids.cend());
    m_model.setFavorites(m_favorites);
}

QCoro::Task<> LiveChannelsScreenState::_surFavoris()
{
    // Elsewhere the cards stay and their stars follow the store: a channel
    // starred in the player over this grid shows its star on return.
    if (!favoritesFolder()) {
        QCoro::Task<> reading = loadFavorites();
        co_await std::move(reading);
        co_return;
    }
    // In the folder the favourites are the list itself, so it is loaded again. m_loading is not
    // raised, which keeps the page out of its loading state during the wait.
    QPointer<LiveChannelsScreenState> self(this);
    SharedList<LiveChannel> list;
    try {
        QCoro::Task<SharedList<LiveChannel>> loading =
            ContentProvider::instance()->loadLiveChannels(m_category.categoryId);
        list = co_await std::move(loading);
    } catch (...) {
        // The grid keeps what it shows.
        co_return;
    }
    if (!self)
        co_return;
    m_loading = false;
    m_error.clear();
    m_delivered = list;
    // The new delivery replaces an order made by dropping; left set, m_arranged would go on hiding
    // it in baseList().
    m_arranged.reset();
    rebuild();
}

void LiveChannelsScreenState::open(int row)
{
    // The row is only meaningful in this list, so the same list goes along to the player, even if
    // the model is rebuilt while it plays.
    const SharedList<LiveChannel> shown = m_model.channels();
    if (row < 0 || row >= shown->size())
        return;
    runDetached(_openChannel(shown, row));
}

QCoro::Task<> LiveChannelsScreenState::_openChannel(SharedList<LiveChannel> shown, int row)
{
    QPointer<LiveChannelsScreenState> self(this);
    QCoro::Task<int> playing = PlayerOpening::openLivePlayer(*shown, row, m_category.categoryName);
    const int last = co_await std::move(playing);
    if (!self)
        co_return;
    // `last` is an index in the list given to the player, but a sort or favourites change may have
    // rebuilt the grid since. The model is therefore asked for the row to focus now; a negative
    // answer falls back on the row first opened.
    const int now = self->m_model.rowAfterPlayer(*shown, last);
    emit self->focusChannelRequested(now >= 0 ? now : row);
}

void LiveChannelsScreenState::toggleFavorite(int row)
{
    const SharedList<LiveChannel> shown = m_model.channels();
    if (row < 0 || row >= shown->size())
        return;
    // The coroutine takes the channel by value, so its copy outlives the list it was read from.
    runDetached(_toggleFav(shown->at(row)));
}

QCoro::Task<> LiveChannelsScreenState::_toggleFav(LiveChannel channel)
{
    QPointer<LiveChannelsScreenState> self(this);
    try {
        QCoro::Task<> toggling =
            FavoritesService::toggleLive(channel.streamId, channel.name, channel.streamIcon.value_or(QString()));
        co_await std::move(toggling);
    } catch (const std::exception &e) {
        qCWarning(lcTouch).noquote() << QStringLiteral("LiveChannels: favori non modifié (") + e.what()
                                            + QStringLiteral(")");
    }
    if (!self)
        co_return;
    // Read back even when the toggle failed, so the stars show what is stored and not what was
    // asked for.
    QCoro::Task<> reading = loadFavorites();
    co_await std::move(reading);
}

void LiveChannelsScreenState::drop(qint64 draggedId, qint64 targetId)
{
    if (!arrangeable())
        return;
    runDetached(_deposer(*m_model.channels(), draggedId, targetId));
}

QCoro::Task<> LiveChannelsScreenState::_deposer(QList<LiveChannel> shown, qint64 draggedId, qint64 targetId)
{
    std::optional<QList<LiveChannel>> moved = listAfterDrop(shown, draggedId, targetId);
    if (!moved)
        co_return;
    QPointer<LiveChannelsScreenState> self(this);
    const auto texts = AppLocalizations::of(this);
    QList<qint64> ids;
    ids.reserve(moved->size());
    // Collected before the list is moved into m_arranged, after which it can no longer be read
    // here.
    for (const LiveChannel &c : *moved)
        ids.append(c.streamId);
    // The new order shows at once, ahead of the save. A refusal or an exception leaves `saved`
    // false, and the order is then dropped again below.
    m_arranged = std::make_shared<const QList<LiveChannel>>(std::move(*moved));
    rebuild();
    bool saved = false;
    try {
        QCoro::Task<bool> arranging = FavoritesService::ranger(ids);
        saved = co_await std::move(arranging);
    } catch (const std::exception &e) {
        qCWarning(lcTouch).noquote() << QStringLiteral("LiveChannels: rangement impossible (") + e.what()
                                            + QStringLiteral(")");
    }
    // After a successful save m_arranged stays set and keeps supplying the order until the next
    // delivery in _surFavoris().
    if (!self || saved)
        co_return;
    m_arranged.reset();
    rebuild();
    emit messageRequested(texts->favArrangeFailed());
}

SharedList<LiveChannel> LiveChannelsScreenState::baseList() const
{
    // An order made by dropping wins over the delivered one. The result is not null even before
    // the first load, so callers dereference it without a test.
    if (m_arranged)
        return *m_arranged;
    return m_delivered ? m_delivered : std::make_shared<const QList<LiveChannel>>();
}

void LiveChannelsScreenState::rebuild()
{
    // stateChanged follows even if the list comes out the same, because callers set the loading
    // flag, the error or the query just before and rely on it to announce the properties derived
    // from them.
    m_model.setChannels(CatalogSortService::apply(filterOrAll(baseList(), m_query, nameOf), nameOf));
    emit stateChanged();
}
