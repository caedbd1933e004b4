#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <vector>

// Catalogue lists are shared and never changed in place: a changed catalogue
// is a new list object. Search indexes are cached per list object, so hand
// the search functions the shared list itself, not a copy of its items.
template<typename T>
using SharedList = std::shared_ptr<const QList<T>>;

namespace search_detail {
// Runs `free` on a pool thread when the list is long and this is the
// application's main thread, else here.
void releaseList(qsizetype size, std::function<void()> free);
// Runs `work` on a pool thread.
void runInBackground(std::function<void()> work);
} // namespace search_detail

// A whole catalogue list to share. When its last owner lets it go on the
// interface thread (a refreshed catalogue replacing it), freeing 100,000
// records and their texts would hold the interface up for tens of
// milliseconds: a long list is freed on a pool thread instead.
template<typename T>
SharedList<T> shareList(QList<T> &&list)
{
    return SharedList<T>(new const QList<T>(std::move(list)), [](const QList<T> *items) {
        search_detail::releaseList(items->size(), [items] { delete items; });
    });
}

// Lower case, accents folded, punctuation turned into spaces, single spaces,
// no leading or trailing space: the form every catalogue comparison uses.
QString normalize(QStringView text);
// The normalised title without noise words (language and quality tags,
// years).
QString cleTitre(QStringView title);
// A provider title without its leading tags and trailing decorations, for
// display in the suggestion chips.
QString titreSuggestion(QStringView title);

namespace search_detail {

// Writes normalize(text) to `dest`, which has room for twice the length of
// `text`; returns the length written.
qsizetype normaliseInto(QStringView text, char16_t *dest);

// The normalised, cleaned and compact names of one list, in list order.
class Index;
using NameAt = std::function<QString(qsizetype)>;
enum class Champ { Nom, Distribution };

// The index of `liste` for `field`, from the cache while the list object
// lives and keeps its length, else built from `nameAt` for each of the
// `taille` items. The cache never keeps a list alive.
std::shared_ptr<const Index> indexFor(const std::shared_ptr<const void> &liste, qsizetype taille, Champ field,
                                     const NameAt &nameAt);
// An index that no cache keeps (lists held by value).
std::shared_ptr<const Index> buildIndex(qsizetype taille, const NameAt &nameAt);
// Live entries of the cache (test hook).
qsizetype cachedEntries();

// Positions of the items matching the normalised query `q`, ranked, at most
// `maxCount`.
std::vector<qsizetype> rank(const Index &noms, const QString &q, qsizetype maxCount);
// Positions, in list order, of the items outside `classes` whose cast
// matches `q` or whose cleaned title is one of `acteurs`; at most `maxCount`.
std::vector<qsizetype> extras(const Index &noms, const Index *casts, const QString &q,
                              const std::vector<qsizetype> &classes, const QSet<QString> &acteurs, qsizetype maxCount);
// Positions, in list order, of the works of the actor `a` (normalised).
std::vector<qsizetype> works(const Index &noms, const Index *casts, const QString &a,
                               const QSet<QString> &acteurs);
// Display titles for the chips under a search field.
QStringList suggestions(const Index &noms, const QString &q, const NameAt &titleAt);

template<typename T, typename NameOf>
NameAt namesOf(const QList<T> &items, NameOf &nameOf)
{
    return [&items, &nameOf](qsizetype i) { return QString(nameOf(items.at(i))); };
}

template<typename T>
QList<T> take(const QList<T> &items, const std::vector<qsizetype> &positions)
{
    QList<T> out;
    out.reserve(qsizetype(positions.size()));
    for (qsizetype i : positions)
        out.append(items.at(i));
    return out;
}

template<typename T, typename NameOf>
std::shared_ptr<const Index> nameIndex(const SharedList<T> &items, NameOf &nameOf)
{
    return indexFor(items, items->size(), Champ::Nom, namesOf(*items, nameOf));
}

template<typename T, typename NameOf>
std::shared_ptr<const Index> nameIndex(const QList<T> &items, NameOf &nameOf)
{
    return buildIndex(items.size(), namesOf(items, nameOf));
}

template<typename T>
const QList<T> &elements(const SharedList<T> &items)
{
    static const QList<T> vide;
    return items ? *items : vide;
}

template<typename T>
const QList<T> &elements(const QList<T> &items)
{
    return items;
}

} // namespace search_detail

// Builds the names index of a shared list on a pool thread, so that the first
// search over a list just loaded finds it ready instead of building it on
// the interface thread (tens of milliseconds for 100,000 names). The list
// object is kept alive until the index is built.
template<typename T, typename NameOf>
void prepareNameIndex(const SharedList<T> &items, NameOf nameOf)
{
    if (!items || items->isEmpty())
        return;
    search_detail::runInBackground([items, nameOf]() mutable { search_detail::nameIndex(items, nameOf); });
}

// Options of rechercheCatalogue and oeuvresActeur. `castOf` gives an item's
// cast text; the cast of a list is indexed once, like its names.
template<typename T>
struct CatalogueSearchOptions
{
    std::function<QString(const T &)> castOf = {};
    qsizetype limit = 300;
    bool toutSiVide = false;
};

// The items whose name matches `query`, best first: exact title, title
// prefix, every word starting a title word, every word somewhere, then the
// query found with its spaces ignored; list order within each rank. At most
// `limit` items. `List` is a SharedList<T> (indexed once per list object) or a
// QList<T> (indexed on each call: for small, short-lived lists).
template<typename List, typename NameOf>
auto rechercheClassee(const List &items, QStringView query, NameOf &&nameOf, qsizetype limit)
{
    const auto &liste = search_detail::elements(items);
    using Liste = std::decay_t<decltype(liste)>;
    const QString q = normalize(query);
    if (q.isEmpty() || liste.isEmpty())
        return Liste();
    const auto index = search_detail::nameIndex(items, nameOf);
    return search_detail::take(liste, search_detail::rank(*index, q, limit));
}

template<typename List, typename NameOf>
auto filterByName(const List &items, QStringView query, NameOf &&nameOf)
{
    return rechercheClassee(items, query, nameOf, 300);
}

// The list itself (the same list object) when the query is blank, otherwise
// every match, ranked.
template<typename T, typename NameOf>
SharedList<T> filterOrAll(const SharedList<T> &items, QStringView query, NameOf &&nameOf)
{
    if (normalize(query).isEmpty())
        return items;
    return std::make_shared<const QList<T>>(
        rechercheClassee(items, query, nameOf, search_detail::elements(items).size()));
}

template<typename T, typename NameOf>
QList<T> filterOrAll(const QList<T> &items, QStringView query, NameOf &&nameOf)
{
    if (normalize(query).isEmpty())
        return items;
    return rechercheClassee(items, query, nameOf, items.size());
}

namespace search_detail {

template<typename List, typename T>
std::shared_ptr<const Index> castIndex(const List &items, const CatalogueSearchOptions<T> &options)
{
    if (!options.castOf)
        return {};
    const QList<T> &liste = elements(items);
    const NameAt castA = [&liste, &options](qsizetype i) { return options.castOf(liste.at(i)); };
    if constexpr (std::is_same_v<List, SharedList<T>>)
        return indexFor(items, liste.size(), Champ::Distribution, castA);
    else
        return buildIndex(liste.size(), castA);
}

template<typename List, typename T, typename TitleOf>
std::vector<qsizetype> rechercheCatalogue(const List &items, const QString &q, TitleOf &titleOf,
                                          const QSet<QString> &actorTitles, const CatalogueSearchOptions<T> &options)
{
    const qsizetype effective = options.toutSiVide ? elements(items).size() : options.limit;
    if (elements(items).isEmpty())
        return {};
    const auto noms = nameIndex(items, titleOf);
    std::vector<qsizetype> classes = rank(*noms, q, effective);
    if (!options.castOf && actorTitles.isEmpty())
        return classes;
    const auto casts = castIndex(items, options);
    const std::vector<qsizetype> plus
        = extras(*noms, casts.get(), q, classes, actorTitles, options.limit);
    classes.insert(classes.end(), plus.begin(), plus.end());
    if (qsizetype(classes.size()) > effective)
        classes.resize(size_t(std::max<qsizetype>(effective, 0)));
    return classes;
}

} // namespace search_detail

// Film and series search: ranked title matches followed by the items whose
// cast matches the query or whose cleaned title is among `actorTitles` (the
// titles of the actors the query names). With `toutSiVide`, a blank query
// gives the whole list (the same list object) and nothing is cut.
template<typename T, typename TitleOf>
SharedList<T> rechercheCatalogue(const SharedList<T> &items, QStringView query, TitleOf &&titleOf,
                                 const QSet<QString> &actorTitles = {}, const CatalogueSearchOptions<T> &options = {})
{
    const QString q = normalize(query);
    if (q.isEmpty())
        return options.toutSiVide ? items : std::make_shared<const QList<T>>();
    return std::make_shared<const QList<T>>(search_detail::take(
        search_detail::elements(items), search_detail::rechercheCatalogue(items, q, titleOf, actorTitles, options)));
}

template<typename T, typename TitleOf>
QList<T> rechercheCatalogue(const QList<T> &items, QStringView query, TitleOf &&titleOf,
                            const QSet<QString> &actorTitles = {}, const CatalogueSearchOptions<T> &options = {})
{
    const QString q = normalize(query);
    if (q.isEmpty())
        return options.toutSiVide ? items : QList<T>();
    return search_detail::take(items, search_detail::rechercheCatalogue(items, q, titleOf, actorTitles, options));
}

// The works of one actor, in list order: items whose cleaned title is among
// `actorTitles`, or whose cast text matches the actor's name.
template<typename List, typename TitleOf, typename T = typename std::decay_t<
                                              decltype(search_detail::elements(std::declval<const List &>()))>::value_type>
QList<T> oeuvresActeur(const List &items, QStringView actor, TitleOf &&titleOf, const QSet<QString> &actorTitles = {},
                       const CatalogueSearchOptions<T> &options = {})
{
    const QList<T> &liste = search_detail::elements(items);
    const QString a = normalize(actor);
    if (a.isEmpty() || liste.isEmpty())
        return {};
    const auto noms = search_detail::nameIndex(items, titleOf);
    const auto casts = search_detail::castIndex(items, options);
    return search_detail::take(
        liste, search_detail::works(*noms, casts.get(), a, actorTitles));
}

// Up to eight display titles under a search field: never the text already
// typed, never two that normalise alike.
template<typename List, typename TitleOf>
QStringList suggestionsTitres(const List &items, QStringView query, TitleOf &&titleOf)
{
    const auto &liste = search_detail::elements(items);
    const QString q = normalize(query);
    if (q.isEmpty() || liste.isEmpty())
        return {};
    const auto noms = search_detail::nameIndex(items, titleOf);
    return search_detail::suggestions(*noms, q, search_detail::namesOf(liste, titleOf));
}
