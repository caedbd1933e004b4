#pragma once

#include "models/iptv_models.h"

#include <QList>
#include <QSet>
#include <QCoroTask>

// The favourite channels, films and series as catalogue items.
struct FavoriteLists
{
    QList<LiveChannel> live;
    QList<Movie> films;
    QList<Series> series;

    bool isEmpty() const { return live.isEmpty() && films.isEmpty() && series.isEmpty(); }
};

// How the favourites of one kind are ordered: as the user stored or
// arranged them, or as the provider's catalogue lists them.
enum class FavoriteOrder { Stored, Catalogue };

// The items whose id is in `ids`, in the order of `items`.
template<typename T, typename IdOf>
QList<T> inCatalogueOrder(const QList<T> &items, const QList<qint64> &ids, IdOf idOf)
{
    if (ids.isEmpty())
        return {};
    const QSet<qint64> wanted(ids.cbegin(), ids.cend());
    QList<T> out;
    for (const T &item : items)
        if (wanted.contains(qint64(idOf(item))))
            out.append(item);
    return out;
}

// Reads the three favourite id sets one after the other, then loads
// together the complete lists of the kinds that have favourites (a kind
// without favourites asks the catalogue for nothing) and keeps the
// favourites that the catalogue still holds. Throws when an id read or a
// list load fails, so the caller can keep what it showed before.
QCoro::Task<FavoriteLists> loadFavoriteLists(FavoriteOrder order);
