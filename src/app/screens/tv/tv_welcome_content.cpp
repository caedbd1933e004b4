#include "screens/tv/tv_welcome_content.h"

#include "screens/tv/tv_favorites_screen.h"
#include "services/favorites_service.h"
#include "utils/run_detached.h"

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
    QCoro::Task<FavoriteRows::Outcome> loading
        = FavoriteRows::reload(QPointer<QObject>(this), &m_rows, FavoriteOrder::Stored, QStringLiteral("Accueil TV"));
    const FavoriteRows::Outcome outcome = co_await std::move(loading);
    if (outcome == FavoriteRows::Outcome::Stale)
        co_return;
    if (outcome == FavoriteRows::Outcome::Shown)
        emit listsChanged();
    // Only the first load shows a loading state.
    if (m_loading) {
        m_loading = false;
        emit loadingChanged();
    }
}

void TvWelcomeContentState::openLive(int row)
{
    openFavoriteChannel(m_rows.channels, row, this, [this](int now) { emit focusChannelRequested(now); });
}
