#include "screens/player/favorite_button_state.h"

#include "core/errors.h"
#include "player/log_categories.h"
#include "services/favorites_service.h"
#include "utils/run_detached.h"

#include <QPointer>

namespace {

QCoro::Task<QList<qint64>> idsOf(FavoriteKind kind)
{
    switch (kind) {
    case FavoriteKind::series:
        return FavoritesService::getSeriesIds();
    case FavoriteKind::movie:
        return FavoritesService::getMoviesIds();
    case FavoriteKind::live:
        break;
    }
    return FavoritesService::getLiveIds();
}

QCoro::Task<> toggleIn(FavoriteKind kind, qint64 id, const QString &name, const QString &icon)
{
    switch (kind) {
    case FavoriteKind::series:
        return FavoritesService::toggleSeries(id, name, icon);
    case FavoriteKind::movie:
        return FavoritesService::toggleMovie(id, name, icon);
    case FavoriteKind::live:
        break;
    }
    return FavoritesService::toggleLive(id, name, icon);
}

} // namespace

FavoriteButtonState::FavoriteButtonState(QObject *parent)
    : QObject(parent)
{
}

void FavoriteButtonState::componentComplete()
{
    m_complete = true;
    connect(FavoritesService::instance(), &FavoritesService::revisionChanged, this, [this] { runDetached(_load()); });
    runDetached(_load());
}

void FavoriteButtonState::setFavoriteId(qint64 id)
{
    if (id == m_favoriteId)
        return;
    m_favoriteId = id;
    emit favoriteIdChanged();
    if (m_complete)
        runDetached(_load());
}

void FavoriteButtonState::setKind(FavoriteKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindChanged();
    if (m_complete)
        runDetached(_load());
}

QCoro::Task<> FavoriteButtonState::_load()
{
    QPointer<FavoriteButtonState> self(this);
    const quint64 load = ++m_loads;
    const qint64 id = m_favoriteId;
    bool contains = false;
    try {
        const QList<qint64> ids = co_await idsOf(m_kind);
        contains = ids.contains(id);
    } catch (const std::exception &error) {
        qCDebug(lcPlayer).noquote() << "FavoriteButton: lecture des favoris impossible (" + errorText(error) + ")";
        co_return;
    }
    if (!self || load != self->m_loads || contains == self->m_isFavorite)
        co_return;
    self->m_isFavorite = contains;
    emit self->isFavoriteChanged();
}

void FavoriteButtonState::toggle()
{
    runDetached(_toggle());
}

QCoro::Task<> FavoriteButtonState::_toggle()
{
    QPointer<FavoriteButtonState> self(this);
    const bool wasFavorite = m_isFavorite;
    try {
        co_await toggleIn(m_kind, m_favoriteId, m_name, m_icon);
    } catch (const std::exception &error) {
        // The star keeps showing what the store holds; no message.
        qCDebug(lcPlayer).noquote() << "FavoriteButton: favori non modifié (" + errorText(error) + ")";
        co_return;
    }
    if (self)
        emit self->toggled(wasFavorite);
}
