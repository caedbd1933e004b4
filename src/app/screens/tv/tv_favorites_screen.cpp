#include "screens/tv/tv_favorites_screen.h"

#include "core/errors.h"
#include "l10n/app_localizations.h"
#include "screens/player/player_opening.h"
#include "services/favorite_lists.h"
#include "services/favorites_service.h"
#include "utils/run_detached.h"

#include <QDebug>
#include <QPointer>

void openFavoriteChannel(const LiveChannelsModel &model, int row, const QObject *context)
{
    const SharedList<LiveChannel> &channels = model.channels();
    if (row < 0 || row >= channels->size())
        return;
    const auto streamIdOf = [](const LiveChannel &c) { return c.streamId; };
    const int start = int(indexOrZero(*channels, channels->at(row), streamIdOf));
    runDetached(PlayerOpening::openLivePlayer(*channels, start, AppLocalizations::of(context)->favoritesFolder()));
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
    return m_channels.rowCount() == 0 && m_films.count() == 0 && m_series.count() == 0;
}

QVariantList TvFavoritesScreenState::counts() const
{
    return {m_channels.rowCount(), m_films.count(), m_series.count()};
}

bool TvFavoritesScreenState::sectionEmpty() const
{
    switch (m_section) {
    case 0:
        return m_channels.rowCount() == 0;
    case 1:
        return m_films.count() == 0;
    case 2:
        return m_series.count() == 0;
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

QCoro::Task<> TvFavoritesScreenState::_loadAll()
{
    QPointer<TvFavoritesScreenState> self(this);
    // Only the newest load ends the loading state: an older one that ends
    // late would bring back a list from before the last change.
    const quint64 generation = ++m_generation;
    setLoading(true);
    try {
        QCoro::Task<FavoriteLists> loading = loadFavoriteLists(FavoriteOrder::Catalogue);
        FavoriteLists lists = co_await std::move(loading);
        if (!self || generation != m_generation)
            co_return;
        qDebug().noquote() << QStringLiteral("Favoris TV: favoris chargés (chaînes %1, films %2, séries %3)")
                                  .arg(lists.live.size())
                                  .arg(lists.films.size())
                                  .arg(lists.series.size());
        m_channels.setChannels(std::make_shared<const QList<LiveChannel>>(std::move(lists.live)));
        m_films.setMovies(std::make_shared<const QList<Movie>>(std::move(lists.films)));
        m_series.setSeries(std::make_shared<const QList<Series>>(std::move(lists.series)));
        emit listsChanged();
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Favoris TV: chargement impossible (") + errorTypeName(e) + ")";
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Favoris TV: chargement impossible");
    }
    if (self && generation == m_generation)
        setLoading(false);
}

void TvFavoritesScreenState::openLive(int row)
{
    openFavoriteChannel(m_channels, row, this);
}

void TvFavoritesScreenState::toggleLive(int row)
{
    const SharedList<LiveChannel> &channels = m_channels.channels();
    if (row < 0 || row >= channels->size())
        return;
    runDetached(FavoritesService::toggleLive(channels->at(row).streamId));
}
