/*
 * Keeps an ordered list of favourite ids per kind and one display record shared by the three
 * kinds, both in the preference store. A change to a list takes that kind's lock, reads, writes,
 * raises the revision and then starts a detached synchronisation; only ranger waits for the
 * outcome, because it has to undo its change on failure. The display record is not covered by a
 * single kind's lock, so each method here reads and writes it without suspending in between.
 */
#include "services/favorites_service.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "models/json_document.h"
#include "models/json_value.h"
#include "services/accounts_service.h"
#include "services/favorites_merge.h"
#include "services/log_categories.h"
#include "services/sync_identity.h"
#include "services/user_data_records.h"
#include "utils/run_detached.h"

#include <QDebug>
#include <QHash>
#include <QQmlEngine>

using favorites::kKinds;

namespace {

// One record for all three kinds. The synchronisation pass spells out the same key itself, so the
// two must stay equal.
const QString kMeta = QStringLiteral("fav_meta");

// Gives for instance "movie:42". The synchronisation builds its keys in the same form, and retains
// or drops record entries by them. The index is not checked and must be 0 to 2.
QString membre(int genre, const QString &id)
{
    return QString(kKinds[size_t(genre)].name) + u':' + id;
}

// A key without a stored list counts as an empty list.
QStringList readHiddenList(const QString &key)
{
    return Preferences::instance().getStringList(key).value_or(QStringList());
}

} // namespace

FavoritesService *FavoritesService::instance()
{
    static FavoritesService *const object = new FavoritesService;
    return object;
}

FavoritesService *FavoritesService::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine could delete the object, which C++ callers keep reaching through
    // instance().
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

int FavoritesService::revision()
{
    return instance()->m_revision;
}

void FavoritesService::bump()
{
    // Raised before the signal, so that a handler reading `revision` gets the new value.
    ++m_revision;
    emit revisionChanged();
}

void FavoritesService::bumpRevision()
{
    instance()->bump();
}

void FavoritesService::resetForTests()
{
    FavoritesService *self = instance();
    self->m_revision = 0;
    // A loop still running in synchroniser compares m_loop with its own and so stops after its
    // current pass.
    self->m_loop.reset();
    self->m_rerun = false;
}

void FavoritesService::startSync()
{
    // Its result only matters to ranger, which awaits the synchronisation itself.
    runDetached(synchroniser(SyncIdentity::signOutEpoch()));
}

QCoro::Task<QList<qint64>> FavoritesService::ids(int genre)
{
    const QStringList list = readHiddenList(AccountsService::cle(kKinds[size_t(genre)].listPrefKey));
    QList<qint64> ids;
    ids.reserve(list.size());
    for (const QString &text : list) {
        const std::optional<qint64> id = jsonvalue::parseInteger(QStringView(text));
        if (!id)
            throw FormatException(QStringLiteral("identifiant de favori invalide: ") + text);
        // A repeated id keeps its first place only, so the result can be shorter than the stored
        // list.
        if (!ids.contains(*id))
            ids.append(*id);
    }
    co_return ids;
}

QCoro::Task<QList<qint64>> FavoritesService::getLiveIds()
{
    // The indexes 0, 1 and 2 used here and in the toggles follow the order of kKinds, which
    // m_locks shares.
    return ids(0);
}

QCoro::Task<QList<qint64>> FavoritesService::getMoviesIds()
{
    return ids(1);
}

QCoro::Task<QList<qint64>> FavoritesService::getSeriesIds()
{
    return ids(2);
}

QCoro::Task<> FavoritesService::toggleLive(qint64 streamId, QString name, QString icon)
{
    return _basculer(0, streamId, std::move(name), std::move(icon));
}

QCoro::Task<> FavoritesService::toggleMovie(qint64 streamId, QString name, QString icon)
{
    return _basculer(1, streamId, std::move(name), std::move(icon));
}

QCoro::Task<> FavoritesService::toggleSeries(qint64 seriesId, QString name, QString icon)
{
    return _basculer(2, seriesId, std::move(name), std::move(icon));
}

QCoro::Task<> FavoritesService::_basculer(int genre, qint64 id, QString name, QString icon)
{
    FavoritesService *self = instance();
    // Held from reading the list to writing it: a second toggle of the same
    // kind waits here instead of writing back a list that lacks this change.
    AsyncMutex::Guard guard = co_await self->m_locks[size_t(genre)].lock();

    const QString key = AccountsService::cle(kKinds[size_t(genre)].listPrefKey);
    QStringList list = readHiddenList(key);
    const QString idText = QString::number(id);
    if (const qsizetype at = list.indexOf(idText); at >= 0) {
        list.removeAt(at);
    } else {
        list.append(idText);
        const QString metaKey = AccountsService::cle(kMeta);
        // From here to setString nothing suspends: a toggle of another kind holds another lock,
        // yet writes this same record.
        const FavoritesRecord before = FavoritesRecord::fromText(Preferences::instance().getString(metaKey));
        FavoritesRecord record = before;
        record.fill(membre(genre, idText), name, icon);
        const QString text = record.toText();
        if (text != before.toText()) {
            Preferences::instance().setString(metaKey, text);
            // The record is flushed before the id enters the list. The lock stays held meanwhile,
            // because a synchronisation drops entries whose id is in no list and would otherwise
            // discard the new one.
            co_await Preferences::instance().flush();
        }
    }
    Preferences::instance().setStringList(key, list);
    // Released before the last flush, so that the pass started below need not wait for it to get
    // this lock.
    guard.release();

    self->bump();
    startSync();
    co_await Preferences::instance().flush();
}

QCoro::Task<bool> FavoritesService::ranger(QList<qint64> order)
{
    QStringList texts;
    texts.reserve(order.size());
    // Same decimal form as the toggles store, which the text comparison in reorder depends on.
    for (const qint64 id : order)
        texts.append(QString::number(id));
    return ranger(texts);
}

QCoro::Task<bool> FavoritesService::ranger(QStringList order)
{
    // Noted before any wait: after a sign-out during the wait for the lock, synchroniser refuses
    // this epoch.
    const quint64 epoch = SyncIdentity::signOutEpoch();
    FavoritesService *self = instance();
    const QString key = AccountsService::cle(kKinds[0].listPrefKey);
    QStringList before;
    QStringList reordered;
    {
        // The block ends the lock before synchroniser is awaited. A pass takes all three locks, so
        // holding this one would leave each waiting for the other.
        AsyncMutex::Guard guard = co_await self->m_locks[0].lock();
        before = readHiddenList(key);
        reordered = favorites::reorder(before, order);
        // Also the case when the order names one of the ids twice or none of them; nothing is
        // stored or sent.
        if (reordered == before)
            co_return true;
        Preferences::instance().setStringList(key, reordered);
    }
    self->bump();

    // With [1,2,3] and order [3,1] the list is now [3,2,1]. If the pass fails and the list still
    // reads so, [1,2,3] is put back below.
    if (co_await synchroniser(epoch))
        co_return true;

    {
        AsyncMutex::Guard guard = co_await self->m_locks[0].lock();
        // A change made meanwhile (a toggle, a merge) is kept as it is.
        if (readHiddenList(key) != reordered)
            co_return false;
        Preferences::instance().setStringList(key, before);
    }
    // A second change of the revision, so that views drop the order they have just shown.
    self->bump();
    co_return false;
}

QCoro::Task<> FavoritesService::memoriserDepuisCatalogue(QList<LiveChannel> channels, QList<Movie> films,
                                                         QList<Series> series)
{
    try {
        FavoritesRecord given;
        for (const LiveChannel &c : channels)
            given.set(membre(0, QString::number(c.streamId)), {c.name, c.streamIcon.value_or(QString())});
        for (const Movie &m : films)
            given.set(membre(1, QString::number(m.streamId)), {m.name, m.streamIconText().value_or(QString())});
        for (const Series &s : series)
            given.set(membre(2, QString::number(s.seriesId)), {s.name, s.cover.value_or(QString())});
        if (given.members().isEmpty())
            co_return;

        // Needs no lock: the lists are left alone, and the record is read and written without a
        // suspension in between.
        const QString metaKey = AccountsService::cle(kMeta);
        const FavoritesRecord before = FavoritesRecord::fromText(Preferences::instance().getString(metaKey));
        FavoritesRecord record = before;
        for (const QString &member : given.members()) {
            const FavoriteDisplay display = given.value(member);
            record.overwrite(member, display.name, display.icon);
        }
        const QString text = record.toText();
        // Comparing the texts avoids a write and a synchronisation each time a catalogue page
        // brings nothing new.
        if (text == before.toText())
            co_return;
        Preferences::instance().setString(metaKey, text);
        startSync();
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("Favoris: mémorisation impossible (") + errorText(e) + ")";
    }
}

QCoro::Task<> FavoritesService::remapperDepuisCatalogue(QString kind, CatalogueNames catalogue)
{
    const int genre = favorites::kindIndex(kind);
    if (genre < 0 || catalogue.isEmpty())
        co_return;
    FavoritesService *self = instance();
    try {
        AsyncMutex::Guard guard = co_await self->m_locks[size_t(genre)].lock();
        const QString key = AccountsService::cle(kKinds[size_t(genre)].listPrefKey);
        const QStringList list = readHiddenList(key);
        if (list.isEmpty())
            co_return;

        QHash<QString, QString> catalogueNames;
        catalogueNames.reserve(catalogue.size());
        for (const auto &[id, name] : std::as_const(catalogue))
            catalogueNames.insert(id, name);

        const QString metaKey = AccountsService::cle(kMeta);
        const FavoritesRecord before = FavoritesRecord::fromText(Preferences::instance().getString(metaKey));
        FavoritesRecord record = before;
        QHash<QString, QString> storedNames;
        // Names as they stood before this catalogue; the fills below go to `record` and do not
        // reach them.
        for (const QString &id : list)
            storedNames.insert(id, before.value(membre(genre, id)).name);

        const Correspondances pairs = correspondances(catalogue, list, storedNames);

        for (const QString &id : list) {
            const auto found = catalogueNames.constFind(id);
            if (found != catalogueNames.cend())
                record.fill(membre(genre, id), *found, QString());
        }

        // The list stays as it is, so the revision does not move; only names filled in above are
        // worth storing and sending.
        if (pairs.isEmpty()) {
            const QString text = record.toText();
            if (text != before.toText()) {
                Preferences::instance().setString(metaKey, text);
                guard.release();
                startSync();
            }
            co_return;
        }

        QHash<QString, QString> newIdOf;
        for (const auto &[oldId, newId] : pairs)
            newIdOf.insert(oldId, newId);
        // Each slot is replaced in place, which keeps the user's order: with the pair 10 to 20,
        // [10,11] becomes [20,11].
        QStringList remapped = list;
        for (QString &id : remapped)
            id = newIdOf.value(id, id);

        for (const auto &[oldId, newId] : pairs) {
            // The icon moves from the old id to the new one, while the name comes from the
            // catalogue. Without an old entry the icon is left empty.
            const std::optional<FavoriteDisplay> removed = record.take(membre(genre, oldId));
            record.set(membre(genre, newId),
                       {catalogueNames.value(newId), removed ? removed->icon : QString()});
        }

        Preferences::instance().setString(metaKey, record.toText());
        // The reference list is left alone. At the next merge an old id then counts as removed
        // here and its new id as added here, so the service follows: local [20], reference [10]
        // and service [10] give [20].
        Preferences::instance().setStringList(key, remapped);
        guard.release();
        self->bump();
        startSync();
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("Favoris: correspondance impossible (") + errorText(e) + ")";
    }
}
