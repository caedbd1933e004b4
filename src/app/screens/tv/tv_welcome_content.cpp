#include "screens/tv/tv_welcome_content.h"

#include "core/errors.h"
#include "screens/tv/tv_favorites_screen.h"
#include "services/favorite_lists.h"
#include "services/favorites_service.h"
#include "utils/run_detached.h"

#include <QDebug>
#include <QPointer>

TvWelcomeContentState::TvWelcomeContentState(QObject *parent)
    : QObject(parent)
{
}

void TvWelcomeContentState::start()
{
    if (m_started)
        return;
    m_started = true;
    connect(FavoritesService::instance(), &FavoritesService::revisionChanged, this,
            [this] { runDetached(_loadRecent()); });
    runDetached(_loadRecent());
}

QCoro::Task<> TvWelcomeContentState::_loadRecent()
{
    QPointer<TvWelcomeContentState> self(this);
    // Only the newest load may change the rows: an older one that ends late
    // would bring back a list from before the last change.
    const quint64 generation = ++m_generation;
    try {
        QCoro::Task<FavoriteLists> loading = loadFavoriteLists(FavoriteOrder::Stored);
        FavoriteLists lists = co_await std::move(loading);
        if (!self || generation != m_generation)
            co_return;
        qDebug().noquote() << QStringLiteral("Accueil TV: favoris chargés (chaînes %1, films %2, séries %3)")
                                  .arg(lists.live.size())
                                  .arg(lists.films.size())
                                  .arg(lists.series.size());
        m_channels.setChannels(std::make_shared<const QList<LiveChannel>>(std::move(lists.live)));
        m_films.setMovies(std::make_shared<const QList<Movie>>(std::move(lists.films)));
        m_series.setSeries(std::make_shared<const QList<Series>>(std::move(lists.series)));
        emit listsChanged();
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Accueil TV: favoris indisponibles (") + errorTypeName(e) + ")";
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Accueil TV: favoris indisponibles");
    }
    if (!self || generation != m_generation || !m_loading)
        co_return;
    m_loading = false;
    emit loadingChanged();
}

void TvWelcomeContentState::openLive(int row)
{
    openFavoriteChannel(m_channels, row, this);
}
