/*
 * Serves the catalogue's categories, per-category lists and complete lists through one path,
 * _charger, which tries memory, then the account's disk cache, then the provider. The public
 * loaders only choose a request, a cache kind and a memory place; complete lists add a shared load
 * on top, and favourites are picked out of a complete list. Coroutines note m_generation before
 * they first suspend and compare it on waking, so a reset in between keeps their result out of
 * memory. They also hold a QPointer, since the object may be deleted while they wait.
 * Hidden-category sets are read separately and filter only the search lists.
 */
#include "providers/content_provider.h"

#include "l10n/app_localizations.h"
#include "core/errors.h"
#include "services/accounts_service.h"
#include "services/epg_service.h"
#include "services/favorites_service.h"
#include "services/hidden_categories_service.h"
#include "services/log_categories.h"
#include "services/playlist_identity.h"
#include "utils/run_detached.h"

#include <QDebug>
#include <QPointer>
#include <QQmlEngine>
#include <chrono>

namespace {

using namespace std::chrono_literals;

// A cached list this young is served without asking the provider.
constexpr std::chrono::milliseconds kFreshness = 12h;

// Returns a reference to the static pointer, so callers can fill or empty the slot as well as read
// it. It stays null until instance() is first called.
ContentProvider *&instanceSlot()
{
    static ContentProvider *instance = nullptr;
    return instance;
}

// The error's kind for log lines: a provider error's text may carry the
// request address, and with it the user's password.
QString errorType(const std::exception_ptr &error)
{
    // Rethrowing is the way to learn the type behind an exception_ptr. Anything that is not an
    // AppException falls through to the generic word below.
    try {
        std::rethrow_exception(error);
    } catch (const AppException &e) {
        return e.typeName();
    } catch (...) {
    }
    return QStringLiteral("exception");
}

// Pairs each item's id, written in decimal, with its name, in list order: id 42 named "News" gives
// ("42", "News"). Duplicate ids are all kept here, unlike in categoryNames.
template<typename T, typename IdOf, typename NameOf>
CatalogueNames namesOf(const QList<T> &items, IdOf idOf, NameOf nameOf)
{
    CatalogueNames noms;
    noms.reserve(items.size());
    for (const T &item : items)
        noms.append({QString::number(idOf(item)), nameOf(item)});
    return noms;
}

// This and the two functions after it give namesOf and ordreFavoris one way to read an id,
// whatever the item type calls it.
qint64 idLive(const LiveChannel &c)
{
    return c.streamId;
}
qint64 idMovie(const Movie &m)
{
    return m.streamId;
}
qint64 idSeries(const Series &s)
{
    return s.seriesId;
}
template<typename T>
QString sortModeName(const T &item)
{
    return item.name;
}
// The key that _Visible looks up in the set of hidden category ids.
template<typename T>
QString categorieDe(const T &item)
{
    return item.categoryId;
}

CatalogueNames catalogueNames(const QList<LiveChannel> &items)
{
    return namesOf(items, idLive, sortModeName<LiveChannel>);
}
CatalogueNames catalogueNames(const QList<Movie> &items)
{
    return namesOf(items, idMovie, sortModeName<Movie>);
}
CatalogueNames catalogueNames(const QList<Series> &items)
{
    return namesOf(items, idSeries, sortModeName<Series>);
}

// Carries the favourites of one kind over to a freshly loaded complete list;
// runs on by itself, its failures ignored.
template<typename T>
QCoro::Task<> remapFavorites(QString genre, SharedList<T> list)
{
    // The list has already been delivered when this runs, so a failure here must not reach anyone.
    // The shared list is a by-value parameter and so stays alive in the coroutine across the
    // await.
    try {
        QCoro::Task<> remap = FavoritesService::remapperDepuisCatalogue(genre, catalogueNames(*list));
        co_await std::move(remap);
    } catch (...) {
    }
}

// Category id to name, a later duplicate id overwriting an earlier one's name
// in its first place.
CatalogueNames categoryNames(const QList<XtCategory> &categories)
{
    // Example: ids 5 "A", 7 "B", 5 "C" give (5, "C"), (7, "B"). The hash holds each id's index in
    // the result, which is why the size is read before the append.
    CatalogueNames noms;
    QHash<QString, qsizetype> positions;
    for (const XtCategory &c : categories) {
        const auto it = positions.constFind(c.categoryId);
        if (it != positions.cend()) {
            noms[*it].second = c.categoryName;
        } else {
            positions.insert(c.categoryId, noms.size());
            noms.append({c.categoryId, c.categoryName});
        }
    }
    return noms;
}

} // namespace

// No category at all counts as not being the favourites.
bool isFavoritesCategory(const std::optional<XtCategory> &category)
{
    return category && category->categoryId == XtCategory::favoritesId;
}

XtCategory favoritesCategory(const QString &label)
{
    XtCategory c;
    // Recognition rests on this id alone, here and in the per-category loaders; the label is only
    // for display and may change with the language.
    c.categoryId = XtCategory::favoritesId;
    c.categoryName = label;
    c.parentId = 0;
    return c;
}

ContentProvider::ContentProvider(QObject *parent)
    : QObject(parent)
{
    // Passing this as context ends the connection when the provider is destroyed. Every revision
    // change rereads all three sets, whichever one changed.
    connect(HiddenCategoriesService::instance(), &HiddenCategoriesService::revisionChanged, this, [this] {
        runDetached(_relireMasquees());
    });
    // Until this first read ends the hidden sets are empty, so the search lists show every item.
    runDetached(_relireMasquees());
    // A playlist purge must drop what this holder is still loading; it lies
    // below the holder and cannot call it itself.
    PlaylistIdentity::setDropLoadsInFlight(&ContentProvider::dropLoadsInFlight);
}

// Only the registered instance empties the slot. One built directly through the public constructor
// can be destroyed without disturbing the application's.
ContentProvider::~ContentProvider()
{
    if (instanceSlot() == this)
        instanceSlot() = nullptr;
}

ContentProvider *ContentProvider::instance()
{
    ContentProvider *&slot = instanceSlot();
    if (!slot)
        slot = new ContentProvider();
    return slot;
}

ContentProvider *ContentProvider::create(QQmlEngine *, QJSEngine *)
{
    // A QML singleton factory's object would otherwise belong to the engine and be deleted with
    // it, leaving the slot pointing at freed memory.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void ContentProvider::resetForTests()
{
    // The destructor already empties the slot, and deleting null does nothing. The fresh instance
    // is created by the next instance() call, not here.
    delete instanceSlot();
    instanceSlot() = nullptr;
}

// The revision grows before the signal, so a handler that reads it sees the new value. After
// dispose neither moves.
void ContentProvider::notifier()
{
    if (m_disposed)
        return;
    ++m_revision;
    emit changed();
}

QVariant ContentProvider::activeAccountQml() const
{
    // An invalid QVariant is what QML sees as undefined.
    return m_activeAccount ? QVariant(*m_activeAccount) : QVariant();
}

// Changes only which disk cache later loads use: lists in memory stay, and a running load keeps
// the account it read at its start. An unset account never equals an id, so the first call always
// gets past the test.
void ContentProvider::setActiveAccount(qint64 id)
{
    if (m_activeAccount == id)
        return;
    m_activeAccount = id;
    notifier();
}

std::optional<qint64> ContentProvider::_compte() const
{
    if (m_activeAccount)
        return m_activeAccount;
    return AccountsService::activeAccountId();
}

void ContentProvider::setCredentials(const XtreamCredentials &credentials)
{
    // The client is replaced and memory emptied before the notification, so a listener that
    // reloads at once finds the new client and no old lists. Running loads hold their own copy of
    // the former client.
    m_api.emplace(credentials);
    _resetCaches();
    notifier();
}

void ContentProvider::clear()
{
    // Without a client a load can still succeed from memory or from the disk cache; it throws only
    // when it would have to ask the provider.
    m_api.reset();
    _resetCaches();
    notifier();
}

QCoro::Task<> ContentProvider::viderCacheDisque()
{
    QPointer<ContentProvider> self(this);
    // Loads still running belong to the lists being deleted: none of them
    // may write its list back once the deletion has run.
    ++m_generation;
    const std::optional<qint64> compte = _compte();
    if (compte) {
        QCoro::Task<> vidage = CatalogCache::viderCompte(*compte);
        co_await std::move(vidage);
    }
    if (!self)
        co_return;
    // Moves the generation a second time, which also catches loads begun while the deletion was
    // awaited.
    _resetCaches();
    notifier();
}

// Reads the slot directly instead of calling instance(), so a purge does not create a provider
// just to stop it. Lists already in memory stay.
void ContentProvider::dropLoadsInFlight()
{
    if (ContentProvider *provider = instanceSlot())
        ++provider->m_generation;
}

// Does not notify; callers do so once their own changes are complete.
void ContentProvider::_resetCaches()
{
    ++m_generation;
    m_liveCategories.reset();
    m_moviesCategories.reset();
    m_seriesCategories.reset();
    m_liveByCategory.clear();
    m_moviesByCategory.clear();
    m_seriesByCategory.clear();
    m_allLive.reset();
    m_allMovies.reset();
    m_allSeries.reset();
    // A load still running keeps its SharedLoad through its own pointer, so those waiting on it
    // still get their answer. Dropping it here makes the next call start a new one.
    m_allLiveLoad.reset();
    m_allMoviesLoad.reset();
    m_allSeriesLoad.reset();
    EpgService::vider();
    // The sets in force are not cleared, so hidden categories stay filtered until the new read
    // ends.
    runDetached(_relireMasquees());
}

// Reads the three sets into locals and installs them together after the last await. If one read
// fails, none of the three changes, and m_hiddenRevision never covers a half-updated mix.
QCoro::Task<> ContentProvider::_relireMasquees()
{
    QPointer<ContentProvider> self(this);
    try {
        QCoro::Task<QSet<QString>> liveRead = HiddenCategoriesService::getLiveHidden();
        QSet<QString> live = co_await std::move(liveRead);
        QCoro::Task<QSet<QString>> moviesRead = HiddenCategoriesService::getMoviesHidden();
        QSet<QString> films = co_await std::move(moviesRead);
        QCoro::Task<QSet<QString>> seriesRead = HiddenCategoriesService::getSeriesHidden();
        QSet<QString> series = co_await std::move(seriesRead);
        if (!self)
            co_return;
        m_hiddenLive = std::move(live);
        m_hiddenMovies = std::move(films);
        m_hiddenSeries = std::move(series);
        // Tells the _Visible memos to filter again; they compare this number, not the contents of
        // the sets.
        ++m_hiddenRevision;
        notifier();
    } catch (const std::exception &e) {
        // The previous sets stay in force.
        qCWarning(lcProvider).noquote() << "ContentProvider: catégories masquées illisibles ("
                                               + QString::fromUtf8(e.what()) + ")";
    }
}

// The null signal and slot remove every connection from that service to this object. Loads may
// still run and fill memory afterwards, but silently.
void ContentProvider::dispose()
{
    disconnect(HiddenCategoriesService::instance(), nullptr, this, nullptr);
    m_disposed = true;
}

// The one path behind every list. A forced call skips memory and disk and goes straight to the
// provider, yet still stores the answer in both. Otherwise a disk list 3 hours old is returned
// with no request, and one 20 hours old is returned at once while a background refresh fetches its
// successor.
template<typename T>
QCoro::Task<SharedList<T>> ContentProvider::_charger(bool force, CatalogKind kind, Slot<T> emplacement,
                                                     Requete<T> requete, QString categoryId)
{
    if (!force) {
        // Null means not loaded. A list that was loaded and is empty is non-null, so it counts as
        // a hit. No age is checked for memory.
        if (SharedList<T> memoire = emplacement.lire())
            co_return memoire;
    }
    QPointer<ContentProvider> self(this);
    // Generation, account and client are all taken before the first suspension, so they describe
    // the same state even if credentials change during an await.
    const quint64 generation = m_generation;
    const std::optional<qint64> compte = _compte();
    // The client of this call's credentials, whatever happens meanwhile.
    const std::optional<XtreamApi> api = m_api;

    if (!force && compte) {
        QCoro::Task<std::optional<QList<T>>> lecture = CatalogCache::lire<T>(*compte, kind, categoryId);
        std::optional<QList<T>> cache = co_await std::move(lecture);
        // An empty cached list counts as no cache, so the provider is asked again.
        if (cache && !cache->isEmpty()) {
            auto liste = shareList(std::move(*cache));
            if (!self || generation != m_generation)
                co_return liste;
            // Stored and announced before the age is read, so views can show the list without
            // waiting for that second disk access.
            emplacement.ecrire(liste);
            notifier();
            QCoro::Task<std::optional<std::chrono::milliseconds>> ageRead =
                CatalogCache::age(*compte, kind, categoryId);
            const std::optional<std::chrono::milliseconds> age = co_await std::move(ageRead);
            // Exactly 12 hours is still fresh. An unknown age is treated as too old and leads to a
            // refresh.
            if (age && *age <= kFreshness) {
                const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(*age).count();
                qCInfo(lcProvider).noquote() << "Catalogue " + catalogKindName(kind) + " servi du cache ("
                                                    + QString::number(minutes) + " min, rafraîchissement inutile)";
                co_return liste;
            }
            // Tested again because reading the age suspended. The caller gets the old list either
            // way, and a failed refresh does not reach it.
            if (self && generation == m_generation) {
                runDetached(_rafraichirEnFond<T>(*compte, generation, kind, emplacement, requete, categoryId));
            }
            co_return liste;
        }
    }

    if (!api)
        throw XtreamException(AppLocalizations::of(this)->noProviderConfigured());
    // The request receives a reference to the copy held in this coroutine, which outlives the
    // await; a reference to m_api could change under it.
    QCoro::Task<QList<T>> demande = requete(*api);
    auto liste = shareList(co_await std::move(demande));
    if (!self || generation != m_generation)
        co_return liste;
    // Memory is filled before the disk write, so a load begun during that write finds the list.
    // With no account known, the list lives in memory only.
    emplacement.ecrire(liste);
    if (compte) {
        QCoro::Task<> ecriture = CatalogCache::ecrire<T>(*compte, kind, *liste, categoryId);
        co_await std::move(ecriture);
        if (!self)
            co_return liste;
    }
    notifier();
    co_return liste;
}

// Replaces a stale list behind the caller's back. The generation comes from the load that started
// it, so a reset at any moment since then discards the answer.
template<typename T>
QCoro::Task<> ContentProvider::_rafraichirEnFond(qint64 compte, quint64 generation, CatalogKind kind,
                                                 Slot<T> emplacement, Requete<T> requete, QString categoryId)
{
    QPointer<ContentProvider> self(this);
    // A QCoro task starts running at the call, so this is still the client that the caller's
    // generation test just covered.
    const std::optional<XtreamApi> api = m_api;
    try {
        if (!api)
            throw XtreamException(AppLocalizations::of(this)->noProviderConfigured());
        QCoro::Task<QList<T>> demande = requete(*api);
        auto liste = shareList(co_await std::move(demande));
        // Leaves before both writes: a list from before a reset must reach neither memory nor the
        // disk cache that was perhaps just purged.
        if (!self || generation != m_generation)
            co_return;
        emplacement.ecrire(liste);
        QCoro::Task<> ecriture = CatalogCache::ecrire<T>(compte, kind, *liste, categoryId);
        co_await std::move(ecriture);
        if (self)
            notifier();
    } catch (...) {
        // The list served earlier stays in place; a failed refresh leaves only this log line.
        qCWarning(lcProvider).noquote() << "Rafraîchissement de fond ignoré (" + catalogKindName(kind)
                                               + ") : " + errorType(std::current_exception());
    }
}

// The member pointer selects which category list is read and written, so one body serves the three
// kinds. Once the list is there, from whatever source, the hidden categories are matched against
// it.
QCoro::Task<SharedList<XtCategory>> ContentProvider::_loadCategories(bool force, CatalogKind kind,
                                                                        SharedList<XtCategory> ContentProvider::*memoire,
                                                                        Requete<XtCategory> requete, QString genre)
{
    QPointer<ContentProvider> self(this);
    const quint64 generation = m_generation;
    // The lambdas hold a bare this. They may be called only before the first await or after a
    // QPointer test, as _charger and _rafraichirEnFond do.
    Slot<XtCategory> emplacement{[this, memoire] { return this->*memoire; },
                                        [this, memoire](SharedList<XtCategory> l) { this->*memoire = std::move(l); }};
    QCoro::Task<SharedList<XtCategory>> chargement =
        _charger<XtCategory>(force, kind, std::move(emplacement), std::move(requete), QString());
    SharedList<XtCategory> liste = co_await std::move(chargement);
    // A list from before a reset must not be used to remap the hidden categories of the state that
    // followed.
    if (self && generation == m_generation)
        _masqueesApres(genre, liste);
    co_return liste;
}

// Detached, so the caller gets its categories without waiting for the remapping.
void ContentProvider::_masqueesApres(const QString &genre, const SharedList<XtCategory> &list)
{
    runDetached(HiddenCategoriesService::remapperDepuisCatalogue(genre, categoryNames(*list)));
}

QCoro::Task<SharedList<XtCategory>> ContentProvider::loadLiveCategories(bool force)
{
    // The request captures nothing and takes the client as an argument, which lets _charger run it
    // on the client it noted at its start. The same holds for the other category loaders.
    Requete<XtCategory> requete = [](const XtreamApi &api) { return api.getLiveCategories(); };
    return _loadCategories(force, CatalogKind::liveCategories, &ContentProvider::m_liveCategories,
                              std::move(requete), QStringLiteral("live"));
}

QCoro::Task<SharedList<XtCategory>> ContentProvider::loadMoviesCategories(bool force)
{
    Requete<XtCategory> requete = [](const XtreamApi &api) { return api.getMoviesCategories(); };
    return _loadCategories(force, CatalogKind::movieCategories, &ContentProvider::m_moviesCategories,
                              std::move(requete), QStringLiteral("movie"));
}

QCoro::Task<SharedList<XtCategory>> ContentProvider::loadSeriesCategories(bool force)
{
    Requete<XtCategory> requete = [](const XtreamApi &api) { return api.getSeriesCategories(); };
    return _loadCategories(force, CatalogKind::seriesCategories, &ContentProvider::m_seriesCategories,
                              std::move(requete), QStringLiteral("series"));
}

// Waits on the shared load alone and uses no member of the provider, so a waiter can still be
// answered after the provider is gone.
template<typename T>
QCoro::Task<SharedList<T>> ContentProvider::_await(std::shared_ptr<SharedLoad<T>> partage)
{
    // The signal is emitted once. A caller arriving after the end would wait forever without this
    // test.
    if (!partage->fini) {
        auto fin = qCoro(&partage->notifier, &SingleFlightNotifier::finished);
        co_await std::move(fin);
    }
    // Every waiter on a failed load receives the same exception.
    if (partage->erreur)
        std::rethrow_exception(partage->erreur);
    // A copy: QCoro 0.8 moves from a non-const lvalue given to co_return,
    // which would empty the list that later callers share.
    co_return SharedList<T>(partage->liste);
}

// Runs the load once for all waiters and records its outcome, list or error, in the shared object.
// It is detached, so errors must be kept there to reach anyone.
template<typename T>
QCoro::Task<> ContentProvider::_runAll(std::shared_ptr<SharedLoad<T>> partage,
                                             std::shared_ptr<SharedLoad<T>> ContentProvider::*chargement,
                                             SharedList<T> ContentProvider::*memoire, CatalogKind kind,
                                             Requete<T> requete, QString genre)
{
    QPointer<ContentProvider> self(this);
    const quint64 generation = m_generation;
    Slot<T> emplacement{[this, memoire] { return this->*memoire; },
                               [this, memoire](SharedList<T> l) { this->*memoire = std::move(l); }};
    try {
        QCoro::Task<SharedList<T>> tache =
            _charger<T>(false, kind, std::move(emplacement), std::move(requete), kAllId);
        partage->liste = co_await std::move(tache);
    } catch (...) {
        partage->erreur = std::current_exception();
        // The next call starts a new load.
        if (self && this->*chargement == partage)
            (this->*chargement).reset();
    }
    // Order counts: the outcome is stored first, then the flag, then the signal. Woken waiters
    // read the outcome at once, and later callers rely on the flag alone.
    partage->fini = true;
    emit partage->notifier.finished();
    // Favourites are remapped only against a list that still belongs to the current state.
    if (!partage->erreur && self && generation == m_generation) {
        runDetached(remapFavorites<T>(genre, partage->liste));
    }
}

// Two calls made while a load runs get two tasks but cause one request, since both wait on the
// same SharedLoad. After success the object stays and answers later calls directly.
template<typename T>
QCoro::Task<SharedList<T>> ContentProvider::_loadEverything(
    std::shared_ptr<SharedLoad<T>> ContentProvider::*chargement, SharedList<T> ContentProvider::*memoire,
    CatalogKind kind, Requete<T> requete, QString genre)
{
    std::shared_ptr<SharedLoad<T>> partage = this->*chargement;
    if (!partage) {
        partage = std::make_shared<SharedLoad<T>>();
        // Must be stored before the load starts. With no client and no account the load fails
        // before runDetached returns, and _runAll can only remove it if it is already here; stored
        // later, the failure would answer every further call.
        this->*chargement = partage;
        // Every caller, this one included, awaits its end through the shared load.
        runDetached(_runAll<T>(partage, chargement, memoire, kind, std::move(requete), std::move(genre)));
    }
    return _await<T>(std::move(partage));
}

// The load pointer and the list pointer must belong to the same kind. The kind name goes to
// FavoritesService and has to match the one used in loadLiveChannels.
QCoro::Task<SharedList<LiveChannel>> ContentProvider::loadAllLive()
{
    Requete<LiveChannel> requete = [](const XtreamApi &api) { return api.getLiveChannels(); };
    return _loadEverything<LiveChannel>(&ContentProvider::m_allLiveLoad, &ContentProvider::m_allLive,
                                     CatalogKind::liveChannels, std::move(requete), QStringLiteral("live"));
}

QCoro::Task<SharedList<Movie>> ContentProvider::loadAllMovies()
{
    Requete<Movie> requete = [](const XtreamApi &api) { return api.getMovies(); };
    return _loadEverything<Movie>(&ContentProvider::m_allMoviesLoad, &ContentProvider::m_allMovies, CatalogKind::movies,
                               std::move(requete), QStringLiteral("movie"));
}

QCoro::Task<SharedList<Series>> ContentProvider::loadAllSeries()
{
    Requete<Series> requete = [](const XtreamApi &api) { return api.getSeries(); };
    return _loadEverything<Series>(&ContentProvider::m_allSeriesLoad, &ContentProvider::m_allSeries, CatalogKind::series,
                                std::move(requete), QStringLiteral("series"));
}

template<typename T>
QCoro::Task<SharedList<T>> ContentProvider::_loadCategory(QHash<QString, SharedList<T>> ContentProvider::*memoire,
                                                              CatalogKind kind, Requete<T> requete, QString categoryId)
{
    // A category not yet loaded yields a null list from the hash, which _charger reads as a miss.
    // The id is captured by value because a background refresh can write the list after this call
    // has ended.
    Slot<T> emplacement{[this, memoire, categoryId] { return (this->*memoire).value(categoryId); },
                               [this, memoire, categoryId](SharedList<T> l) {
                                   (this->*memoire).insert(categoryId, std::move(l));
                               }};
    QCoro::Task<SharedList<T>> tache = _charger<T>(false, kind, std::move(emplacement), std::move(requete), categoryId);
    co_return co_await std::move(tache);
}

// Favourites come from the complete list, so opening them may load it. The result is built anew at
// each call and not kept: with items 10, 20, 30 and favourites 30, 99, 10 it holds 30 then 10.
QCoro::Task<SharedList<LiveChannel>> ContentProvider::loadLiveChannels(QString categoryId)
{
    if (categoryId == XtCategory::favoritesId) {
        QCoro::Task<SharedList<LiveChannel>> chargement = loadAllLive();
        const SharedList<LiveChannel> liste = co_await std::move(chargement);
        // Awaited before the ids are read, because the remapping may change them. Unlike in
        // remapFavorites, a failure here reaches the caller.
        QCoro::Task<> remap = FavoritesService::remapperDepuisCatalogue(QStringLiteral("live"), catalogueNames(*liste));
        co_await std::move(remap);
        QCoro::Task<QList<qint64>> lecture = FavoritesService::getLiveIds();
        const QList<qint64> ids = co_await std::move(lecture);
        co_return std::make_shared<const QList<LiveChannel>>(ordreFavoris(*liste, ids, idLive));
    }
    Requete<LiveChannel> requete = [categoryId](const XtreamApi &api) { return api.getLiveChannels(categoryId); };
    QCoro::Task<SharedList<LiveChannel>> tache = _loadCategory<LiveChannel>(
        &ContentProvider::m_liveByCategory, CatalogKind::liveChannels, std::move(requete), categoryId);
    co_return co_await std::move(tache);
}

// Same steps as for live channels. Category lists and the complete list share one cache kind on
// disk and are told apart by category id, the complete one using kAllId.
QCoro::Task<SharedList<Movie>> ContentProvider::loadMovies(QString categoryId)
{
    if (categoryId == XtCategory::favoritesId) {
        QCoro::Task<SharedList<Movie>> chargement = loadAllMovies();
        const SharedList<Movie> liste = co_await std::move(chargement);
        QCoro::Task<> remap = FavoritesService::remapperDepuisCatalogue(QStringLiteral("movie"), catalogueNames(*liste));
        co_await std::move(remap);
        QCoro::Task<QList<qint64>> lecture = FavoritesService::getMoviesIds();
        const QList<qint64> ids = co_await std::move(lecture);
        co_return std::make_shared<const QList<Movie>>(ordreFavoris(*liste, ids, idMovie));
    }
    Requete<Movie> requete = [categoryId](const XtreamApi &api) { return api.getMovies(categoryId); };
    QCoro::Task<SharedList<Movie>> tache =
        _loadCategory<Movie>(&ContentProvider::m_moviesByCategory, CatalogKind::movies, std::move(requete), categoryId);
    co_return co_await std::move(tache);
}

QCoro::Task<SharedList<Series>> ContentProvider::loadSeriesList(QString categoryId)
{
    if (categoryId == XtCategory::favoritesId) {
        QCoro::Task<SharedList<Series>> chargement = loadAllSeries();
        const SharedList<Series> liste = co_await std::move(chargement);
        QCoro::Task<> remap = FavoritesService::remapperDepuisCatalogue(QStringLiteral("series"), catalogueNames(*liste));
        co_await std::move(remap);
        QCoro::Task<QList<qint64>> lecture = FavoritesService::getSeriesIds();
        const QList<qint64> ids = co_await std::move(lecture);
        co_return std::make_shared<const QList<Series>>(ordreFavoris(*liste, ids, idSeries));
    }
    // The id is copied into the request, which a background refresh may still run after the caller
    // has its list.
    Requete<Series> requete = [categoryId](const XtreamApi &api) { return api.getSeries(categoryId); };
    QCoro::Task<SharedList<Series>> tache = _loadCategory<Series>(&ContentProvider::m_seriesByCategory,
                                                                      CatalogKind::series, std::move(requete), categoryId);
    co_return co_await std::move(tache);
}

// Starts no load, only filters what m_allLive holds. Repeated calls return the same object until
// that list or the hidden revision changes, so indexes keyed by identity can be reused.
SharedList<LiveChannel> ContentProvider::liveRecherche()
{
    return m_visibleLive.de(m_allLive, m_hiddenLive, m_hiddenRevision, categorieDe<LiveChannel>);
}

SharedList<Movie> ContentProvider::moviesRecherche()
{
    return m_visibleMovies.de(m_allMovies, m_hiddenMovies, m_hiddenRevision, categorieDe<Movie>);
}

// With category "7" hidden, series carrying "7" are left out and the others keep their order.
// While m_allSeries is null, each call returns a new empty list.
SharedList<Series> ContentProvider::seriesRecherche()
{
    return m_visibleSeries.de(m_allSeries, m_hiddenSeries, m_hiddenRevision, categorieDe<Series>);
}
