/*
 * Keeps the ids of hidden categories per kind, and one record of their names, in the preference
 * store and synchronises them with the service. There are no locks: each change of a list is read
 * and written without suspending in between, and a pass reads the lists only once the service's
 * answer is in. A pass fetches the service's lists, merges each with the local list and the
 * reference kept from the last accepted pass, stores the result and posts it back. The references
 * are renewed last, since the next merge tells additions from removals by them.
 */
#include "services/hidden_categories_service.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "services/accounts_service.h"
#include "services/log_categories.h"
#include "services/service_answer.h"
#include "services/sync_api.h"
#include "services/sync_identity.h"
#include "services/user_data_records.h"
#include "utils/json_writer.h"
#include "utils/run_detached.h"

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QScopeGuard>
#include <array>

namespace {

struct Kind
{
    // Used as the kind in requests and answers and as the prefix in the names record.
    QLatin1String name;
    // The key before AccountsService::cle; with "_ref" appended it names the reference list.
    QLatin1String listPrefKey;
};

// Every walk over the kinds goes in this order.
constexpr std::array<Kind, 3> kKinds{{
    {QLatin1String("live"), QLatin1String("hidden_live_cats")},
    {QLatin1String("movie"), QLatin1String("hidden_movies_cats")},
    {QLatin1String("series"), QLatin1String("hidden_series_cats")},
}};

const QString kMeta = QStringLiteral("hidden_meta");

// Gives -1 for an unknown kind, which a caller must rule out before turning the result into a
// size_t.
int kindIndex(const QString &name)
{
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i].name == name)
            return int(i);
    return -1;
}

QString listPrefKey(size_t genre)
{
    return AccountsService::cle(kKinds[genre].listPrefKey);
}

// The suffix is added before cle, so that the reference goes through the same key mapping as its
// list.
QString referenceKey(size_t genre)
{
    return AccountsService::cle(QString(kKinds[genre].listPrefKey) + QStringLiteral("_ref"));
}

// Gives for instance "live:12", the same form the pass builds for the names the service sends.
QString membre(size_t genre, const QString &id)
{
    return QString(kKinds[genre].name) + u':' + id;
}

// A missing list reads as empty. For a reference this means that no removal can be inferred, so a
// first synchronisation only joins the two sides.
QStringList readHiddenList(const QString &key)
{
    return Preferences::instance().getStringList(key).value_or(QStringList());
}

QCoro::Task<QSet<QString>> hiddenOf(size_t genre)
{
    const QStringList list = readHiddenList(listPrefKey(genre));
    co_return QSet<QString>(list.cbegin(), list.cend());
}

// Order and repeats do not count: [1,2] and [2,1] are equal, and the pass then neither rewrites
// the list nor raises the revision.
bool memeEnsemble(const QStringList &a, const QStringList &b)
{
    return QSet<QString>(a.cbegin(), a.cend()) == QSet<QString>(b.cbegin(), b.cend());
}

} // namespace

// Three-way merge that keeps the service's order and appends local additions. With local [3,5],
// reference [3,4] and serveur [4,3,9], 4 was removed here and 5 added here, which gives [3,9,5].
QStringList mergeHidden(const QStringList &local, const QStringList &reference, const QStringList &serveur)
{
    const QSet<QString> inLocal(local.cbegin(), local.cend());
    const QSet<QString> inReference(reference.cbegin(), reference.cend());
    QStringList merged;
    QSet<QString> seen;
    auto add = [&](const QString &id) {
        const bool removedHere = inReference.contains(id) && !inLocal.contains(id);
        if (!removedHere && !seen.contains(id)) {
            seen.insert(id);
            merged.append(id);
        }
    };
    for (const QString &id : serveur)
        add(id);
    // An id in both local and reference that serveur lacks was removed elsewhere, and stays out
    // because it is not added here.
    for (const QString &id : local)
        if (!inReference.contains(id))
            add(id);
    return merged;
}

HiddenCategoriesService *HiddenCategoriesService::instance()
{
    static HiddenCategoriesService *const object = new HiddenCategoriesService;
    return object;
}

HiddenCategoriesService *HiddenCategoriesService::create(QQmlEngine *, QJSEngine *)
{
    // Keeps the QML engine from deleting an object that C++ callers go on using.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

int HiddenCategoriesService::revision()
{
    return instance()->m_revision;
}

void HiddenCategoriesService::bump()
{
    // Raised before the signal, so that handlers read the new value.
    ++m_revision;
    emit revisionChanged();
}

void HiddenCategoriesService::bumpRevision()
{
    instance()->bump();
}

void HiddenCategoriesService::resetForTests()
{
    instance()->m_revision = 0;
    // A flag left set would make each later synchroniser call return at once.
    instance()->m_loading = false;
}

void HiddenCategoriesService::startSync()
{
    // The epoch is noted at the moment of the change, so a sign-out that follows makes the pass
    // stop.
    runDetached(synchroniser(SyncIdentity::signOutEpoch()));
}

QCoro::Task<QSet<QString>> HiddenCategoriesService::getLiveHidden()
{
    return hiddenOf(0);
}

QCoro::Task<QSet<QString>> HiddenCategoriesService::getMoviesHidden()
{
    return hiddenOf(1);
}

QCoro::Task<QSet<QString>> HiddenCategoriesService::getSeriesHidden()
{
    return hiddenOf(2);
}

QCoro::Task<> HiddenCategoriesService::toggleLive(QString categoryId)
{
    // Passes the bare key; _basculer applies cle itself, so a key already mapped must not be given
    // here.
    return _basculer(kKinds[0].listPrefKey, std::move(categoryId));
}

QCoro::Task<> HiddenCategoriesService::toggleMovies(QString categoryId)
{
    return _basculer(kKinds[1].listPrefKey, std::move(categoryId));
}

QCoro::Task<> HiddenCategoriesService::toggleSeries(QString categoryId)
{
    return _basculer(kKinds[2].listPrefKey, std::move(categoryId));
}

QCoro::Task<> HiddenCategoriesService::_basculer(QString listKey, QString categoryId)
{
    // Read and written without a suspension in between, so no other change
    // of the list can slip in and be overwritten.
    const QString key = AccountsService::cle(listKey);
    QStringList list = readHiddenList(key);
    if (const qsizetype at = list.indexOf(categoryId); at >= 0)
        list.removeAt(at);
    else
        list.append(categoryId);
    // No name is recorded with the id. It comes later, from a loaded catalogue or from the
    // service's answer.
    Preferences::instance().setStringList(key, list);
    instance()->bump();
    startSync();
    // The list is already set and announced; the wait only delays the caller until the flush is
    // done.
    co_await Preferences::instance().flush();
}

NamesRecord HiddenCategoriesService::_lireNoms(const Preferences &store)
{
    return NamesRecord::fromText(store.getString(AccountsService::cle(kMeta)));
}

void HiddenCategoriesService::_ecrireNoms(Preferences &store, const NamesRecord &names)
{
    store.setString(AccountsService::cle(kMeta), names.toText());
}

// The texts " 7 ", "7" and "9" give [7,9]: ids are trimmed, empty ones dropped and repeats kept at
// their first place. A value that is no array gives an empty list too, so the pass checks for an
// array beforehand; otherwise the merge would take it for a removal of everything elsewhere.
QStringList HiddenCategoriesService::_idsDepuisApi(const QJsonValue &value)
{
    QStringList ids;
    if (!value.isArray())
        return ids;
    for (const QJsonValue &element : value.toArray()) {
        if (element.isNull())
            continue;
        const QString id = ServiceAnswer::text(element).trimmed();
        if (!id.isEmpty() && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

QCoro::Task<> HiddenCategoriesService::remapperDepuisCatalogue(QString kind, CatalogueNames catalogue)
{
    const int found = kindIndex(kind);
    // An empty catalogue tells nothing about changed ids, so the stored ones are kept.
    if (found < 0 || catalogue.isEmpty())
        co_return;
    const size_t genre = size_t(found);
    try {
        Preferences &prefs = Preferences::instance();
        const QString key = listPrefKey(genre);
        // Nothing suspends between this read and the write of the remapped list, so a toggle
        // cannot fall in between.
        const QStringList stored = readHiddenList(key);
        if (stored.isEmpty())
            co_return;

        QHash<QString, QString> catalogueNames;
        catalogueNames.reserve(catalogue.size());
        for (const auto &[id, name] : std::as_const(catalogue))
            catalogueNames.insert(id, name);

        NamesRecord names = _lireNoms(prefs);
        bool namesChanged = false;
        // Brings the names of ids still in the catalogue up to date. An id that is gone from it
        // keeps its last stored name, which correspondances then has to work with.
        for (const QString &id : stored) {
            const QString name = catalogueNames.value(id);
            if (!name.isEmpty() && name != names.value(membre(genre, id))) {
                names.set(membre(genre, id), name);
                namesChanged = true;
            }
        }

        // Taken after the refresh above, so it holds the current names where the catalogue has
        // them.
        QHash<QString, QString> storedNames;
        for (const QString &id : stored)
            storedNames.insert(id, names.value(membre(genre, id)));
        const Correspondances pairs = correspondances(catalogue, stored, storedNames);
        // For a pair 12 to 48 of the live kind, "live:12" leaves the record and "live:48" gets the
        // catalogue's name.
        for (const auto &[oldId, newId] : pairs) {
            names.remove(membre(genre, oldId));
            names.set(membre(genre, newId), catalogueNames.value(newId));
        }
        if (namesChanged || !pairs.isEmpty())
            _ecrireNoms(prefs, names);

        // The same categories stay hidden, so the revision does not move; refreshed names are
        // still sent.
        if (pairs.isEmpty()) {
            if (namesChanged)
                startSync();
            co_return;
        }

        QHash<QString, QString> newIdOf;
        for (const auto &[oldId, newId] : pairs)
            newIdOf.insert(oldId, newId);
        QStringList remapped = stored;
        // An id without a pair falls back to itself, so the list keeps its length and order.
        for (QString &id : remapped)
            id = newIdOf.value(id, id);
        // The reference still holds the old ids. At the next merge they count as removed here and
        // the new ones as added here: local [48], reference [12] and service [12] give [48].
        prefs.setStringList(key, remapped);
        instance()->bump();
        startSync();
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("Catégories masquées: correspondance impossible (") + errorText(e)
                                           + ")";
    }
}

QCoro::Task<> HiddenCategoriesService::synchroniser(quint64 startedAtEpoch)
{
    HiddenCategoriesService *self = instance();
    const std::optional<QString> uid = SyncIdentity::firebaseUid();
    // One pass at a time: a call made during a pass returns at once. Without a cloud identity
    // there is nothing to synchronise with.
    if (!uid || uid->isEmpty() || self->m_loading || !SyncIdentity::epochHolds(startedAtEpoch))
        co_return;
    self->m_loading = true;
    // Clears the flag on each way out, an exception included; left set, it would block the passes
    // that follow.
    const auto fin = qScopeGuard([self] { self->m_loading = false; });
    co_await _synchroniser(startedAtEpoch);
}

QCoro::Task<> HiddenCategoriesService::_synchroniser(quint64 startedAtEpoch)
{
    HiddenCategoriesService *self = instance();
    // After a wait, a pass whose data changed hands (sign-out, another user)
    // stops: what it holds would land in the next owner's lists.
    const quint64 identity = SyncIdentity::generation();
    // Asked again after each of the two requests, since a sign-out or a change of user can happen
    // while they are under way.
    const auto changedHands = [identity, startedAtEpoch] {
        return identity != SyncIdentity::generation() || !SyncIdentity::epochHolds(startedAtEpoch);
    };
    try {
        // Read once and used for both requests, so that the lists are posted under the identity
        // they were fetched for.
        const QString uid = SyncIdentity::firebaseUid().value_or(QString());
        const std::optional<qint64> accountId = SyncIdentity::accountId();
        JsonObjectWriter request;
        request.add(u"firebase_uid", uid);
        if (accountId)
            request.add(u"account_id", *accountId);
        const std::optional<QJsonObject> answer = co_await SyncApi::poster(QStringLiteral("hidden-get.php"), request);
        if (!answer || changedHands())
            co_return;
        const QJsonValue hidden = answer->value(QStringLiteral("hidden"));
        if (!hidden.isObject())
            co_return;

        Preferences &prefs = Preferences::instance();
        NamesRecord names = _lireNoms(prefs);
        const QJsonObject serverNames = answer->value(QStringLiteral("names")).toObject();
        for (const Kind &kind : kKinds) {
            const QJsonObject ofKind = serverNames.value(kind.name).toObject();
            for (auto it = ofKind.constBegin(); it != ofKind.constEnd(); ++it) {
                const QString name = ServiceAnswer::text(it.value());
                const QString key = QString(kind.name) + u':' + it.key();
                // Names from the service only fill gaps; a name already stored here wins.
                if (!name.isEmpty() && names.value(key).isEmpty())
                    names.set(key, name);
            }
        }

        // Gathers all three kinds, because a single "replace" request carries them together.
        QList<JsonObjectWriter> items;
        std::array<QStringList, 3> mergedLists;
        bool listChanged = false;
        for (size_t g = 0; g < kKinds.size(); ++g) {
            // Read after the wait for the answer, so toggles made meanwhile take part in the
            // merge. From here to the second request nothing suspends, and the lists stored below
            // cannot overwrite a newer toggle.
            const QStringList local = readHiddenList(listPrefKey(g));
            const QJsonValue ofKind = hidden.toObject().value(kKinds[g].name);
            // A kind the answer leaves out (or gives as something else than
            // an array) says nothing about that kind: the local list stays and
            // is what the service gets back. Only an empty array means that
            // the service holds none.
            QStringList merged = local;
            if (ofKind.isArray()) {
                const QStringList reference = readHiddenList(referenceKey(g));
                merged = mergeHidden(local, reference, _idsDepuisApi(ofKind));
                // A mere difference in order leaves the stored list alone, though the merged order
                // is what is posted.
                if (!memeEnsemble(merged, local)) {
                    prefs.setStringList(listPrefKey(g), merged);
                    listChanged = true;
                }
            }
            for (const QString &id : std::as_const(merged)) {
                items.append(JsonObjectWriter()
                                 .add(u"type", kKinds[g].name)
                                 .add(u"category_id", id)
                                 .add(u"name", names.value(membre(g, id))));
            }
            mergedLists[g] = merged;
        }
        // Stored before the request, so names learnt from the answer remain even if the post
        // fails.
        _ecrireNoms(prefs, names);

        JsonObjectWriter body;
        body.add(u"firebase_uid", uid);
        if (accountId)
            body.add(u"account_id", *accountId);
        body.add(u"action", QStringLiteral("replace")).add(u"items", items);
        const std::optional<QJsonObject> accepted = co_await SyncApi::poster(QStringLiteral("hidden-set.php"), body);
        // The references describe what the service holds for this owner
        // only: written for another, they would turn its hidden categories
        // into removals at its first synchronisation.
        if (accepted && !changedHands()) {
            Preferences &store = Preferences::instance();
            // Stores the lists as posted, not as they stand now. If [3] was posted and 5 was
            // hidden during the wait, the reference is [3] and the local list [3,5], so the next
            // merge still sees 5 as an addition.
            for (size_t g = 0; g < kKinds.size(); ++g)
                store.setStringList(referenceKey(g), mergedLists[g]);
        }
        // The merged lists were stored before the request, so views must be told even when the
        // service did not accept the post.
        if (listChanged)
            self->bump();
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("Catégories masquées: synchronisation ignorée (")
                                           + errorTypeName(e) + ")";
    }
}
