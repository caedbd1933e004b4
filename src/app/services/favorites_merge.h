#pragma once

#include <QLatin1String>
#include <QStringList>
#include <array>

// The rules of the favourites' lists: the three kinds, the three-way merge
// with the maker's service and the user's reordering. Pure functions; ids
// are decimal texts.
namespace favorites {

struct Kind
{
    QLatin1String name;        // "live": the wire kind and the display record's prefix
    QLatin1String listPrefKey; // "fav_live": the list's preference key (before cle())
};

// Every walk over the kinds goes in this order.
inline constexpr std::array<Kind, 3> kKinds{{
    {QLatin1String("live"), QLatin1String("fav_live")},
    {QLatin1String("movie"), QLatin1String("fav_movies")},
    {QLatin1String("series"), QLatin1String("fav_series")},
}};

// The index of a kind in kKinds, or -1.
int kindIndex(QLatin1String name);
int kindIndex(const QString &name);

// One kind's merge of the local list L, the reference list R (as last
// confirmed by the service) and the service's list S: S in its order, then
// the local additions (L - R) that S lacks, without the local removals
// (R - L); then ordered by ordreFusionne.
QStringList merge(const QStringList &local, const QStringList &reference, const QStringList &serveur);

// Keeps the merged order when the ids confirmed before still stand in L as
// in R; otherwise the user reordered here: L's order first, then the rest of
// `merged` in its order.
QStringList ordreFusionne(const QStringList &merged, const QStringList &local, const QStringList &reference);

// The ids of `order` that the list holds refill their own slots of the list
// in the order given; the other ids keep their places. An order naming one
// of the list's ids twice leaves the list unchanged.
QStringList reorder(const QStringList &list, const QStringList &order);

} // namespace favorites
