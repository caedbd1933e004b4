/*
 * Loads the favourite channels, films and series into three list models, and runs the TV
 * favourites page on top of them. reload fills the models and tells its caller whether the result
 * was shown, failed or was overtaken by a newer reload, which a generation number in the rows
 * decides. The page reloads on start and at each revision of the favourites service, so a toggle
 * has no need to edit the rows itself. Opening a channel plays from the list as it was at that
 * moment, and the row to focus is worked out when the player returns.
 */
#include "screens/tv/tv_favorites_screen.h"

#include "core/errors.h"
#include "frame/log_categories.h"
#include "l10n/app_localizations.h"
#include "screens/player/player_opening.h"
#include "services/favorites_service.h"
#include "utils/run_detached.h"

#include <QDebug>
#include <QPointer>

// `rows` is a plain pointer, so it must live at least as long as `owner`, whose survival is
// checked after the wait.
QCoro::Task<FavoriteRows::Outcome> FavoriteRows::reload(QPointer<QObject> owner, FavoriteRows *rows,
                                                        FavoriteOrder order, QString who)
{
    const quint64 generation = ++rows->generation;
    try {
        QCoro::Task<FavoriteLists> loading = loadFavoriteLists(order);
        FavoriteLists lists = co_await std::move(loading);
        // The owner is tested first: `rows` may be read only while it is alive. Of two overlapping
        // reloads, numbered 1 and 2, the first finds 2 here and leaves the models alone.
        if (!owner || generation != rows->generation)
            co_return Outcome::Stale;
        qCDebug(lcTv).noquote() << who
                                       + QStringLiteral(": favoris chargés (chaînes %1, films %2, séries %3)")
                                             .arg(lists.live.size())
                                             .arg(lists.films.size())
                                             .arg(lists.series.size());
        // Reached only when all three lists were loaded, so a failure leaves the previous rows in
        // place.
        rows->channels.setChannels(std::make_shared<const QList<LiveChannel>>(std::move(lists.live)));
        rows->films.setMovies(std::make_shared<const QList<Movie>>(std::move(lists.films)));
        rows->series.setSeries(std::make_shared<const QList<Series>>(std::move(lists.series)));
        co_return Outcome::Shown;
    } catch (const std::exception &e) {
        qCWarning(lcTv).noquote() << who + QStringLiteral(": favoris indisponibles (") + errorTypeName(e) + ")";
    } catch (...) {
        qCWarning(lcTv).noquote() << who + QStringLiteral(": favoris indisponibles");
    }
    // An outdated reload that fails counts as stale, so that it does not end the loading state of
    // the newer one.
    co_return owner && generation == rows->generation ? Outcome::Failed : Outcome::Stale;
}

namespace {

// The shared list is held by value through the whole playback, so a reload meanwhile cannot change
// what `last` is an index into.
QCoro::Task<> playFavourites(SharedList<LiveChannel> channels, int start, QString title, const LiveChannelsModel *model,
                             QPointer<QObject> context, std::function<void(int)> closed)
{
    QCoro::Task<int> playing = PlayerOpening::openLivePlayer(*channels, start, std::move(title));
    const int last = co_await std::move(playing);
    // The model belongs to the context's state: alive while the context is.
    if (!context || !closed)
        co_return;
    // Turns the index in the played list into a row of the model, whose rows may have changed
    // during playback.
    closed(model->rowAfterPlayer(*channels, last));
}

} // namespace

// `model` must live as long as `context`, because it is read again when the player closes. A row
// out of range does nothing.
void openFavoriteChannel(const LiveChannelsModel &model, int row, QObject *context, std::function<void(int)> closed)
{
    const SharedList<LiveChannel> &channels = model.channels();
    if (row < 0 || row >= channels->size())
        return;
    const auto streamIdOf = [](const LiveChannel &c) { return c.streamId; };
    const int start = int(indexOrZero(*channels, channels->at(row), streamIdOf));
    runDetached(playFavourites(channels, start, AppLocalizations::of(context)->favoritesFolder(), &model,
                               QPointer<QObject>(context), std::move(closed)));
}

TvFavoritesScreenState::TvFavoritesScreenState(QObject *parent)
    : QObject(parent)
{
    // The section's emptiness follows the lists as well as the section.
    connect(this, &TvFavoritesScreenState::listsChanged, this, &TvFavoritesScreenState::sectionChanged);
}

void TvFavoritesScreenState::setSection(int section)
{
    if (section == m_section)
        return;
    m_section = section;
    emit sectionChanged();
}

bool TvFavoritesScreenState::allEmpty() const
{
    return m_rows.channels.rowCount() == 0 && m_rows.films.count() == 0 && m_rows.series.count() == 0;
}

// Same order as the section numbers: three channels, no films and two series give 3, 0, 2.
QVariantList TvFavoritesScreenState::counts() const
{
    return {m_rows.channels.rowCount(), m_rows.films.count(), m_rows.series.count()};
}

bool TvFavoritesScreenState::sectionEmpty() const
{
    switch (m_section) {
    case 0:
        return m_rows.channels.rowCount() == 0;
    case 1:
        return m_rows.films.count() == 0;
    case 2:
        return m_rows.series.count() == 0;
    // setSection accepts any number; an unknown section is not reported as empty.
    default:
        return false;
    }
}

void TvFavoritesScreenState::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void TvFavoritesScreenState::start()
{
    if (m_started)
        return;
    m_started = true;
    runDetached(_loadAll());
    connect(FavoritesService::instance(), &FavoritesService::revisionChanged, this,
            [this] { runDetached(_loadAll()); });
}

// Runs can overlap when the favourites change quickly; only the latest one ends the loading state.
QCoro::Task<> TvFavoritesScreenState::_loadAll()
{
    setLoading(true);
    QCoro::Task<FavoriteRows::Outcome> loading
        = FavoriteRows::reload(QPointer<QObject>(this), &m_rows, FavoriteOrder::Catalogue, QStringLiteral("Favoris TV"));
    const FavoriteRows::Outcome outcome = co_await std::move(loading);
    // Nothing is touched here: either this object is gone or a newer load is running, and that one
    // will switch the loading state off.
    if (outcome == FavoriteRows::Outcome::Stale)
        co_return;
    // Announced before the loading state ends, so the counts are up to date by then. After a
    // failure the old lists stay and only the loading ends.
    if (outcome == FavoriteRows::Outcome::Shown)
        emit listsChanged();
    setLoading(false);
}

void TvFavoritesScreenState::openLive(int row)
{
    // Passing this object as the context keeps the callback from running once the page is gone.
    openFavoriteChannel(m_rows.channels, row, this, [this](int now) { emit focusChannelRequested(now); });
}

void TvFavoritesScreenState::toggleLive(int row)
{
    const SharedList<LiveChannel> &channels = m_rows.channels.channels();
    if (row < 0 || row >= channels->size())
        return;
    // The models are left as they are; the revision signal connected in start() brings the reload
    // that updates them.
    runDetached(FavoritesService::toggleLive(channels->at(row).streamId));
}
