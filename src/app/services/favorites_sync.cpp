// FavoritesService's synchronisation with the maker's service; the merge
// rules it applies live apart, in favorites_merge.
#include "core/preferences.h"

#include "core/errors.h"
#include "models/json_document.h"
#include "models/json_value.h"
#include "services/accounts_service.h"
#include "services/favorites_merge.h"
#include "services/favorites_service.h"
#include "services/log_categories.h"
#include "services/service_answer.h"
#include "services/sync_api.h"
#include "services/sync_identity.h"
#include "services/user_data_records.h"
#include "utils/json_writer.h"
#include "utils/single_flight.h"

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

using favorites::kKinds;

namespace {

// What the service holds of one kind.
struct ServerList
{
    bool connue = false; // the answer gave this kind as an array
    QStringList ids;     // each once, in the service's order, as decimal texts
    QHash<QString, FavoriteDisplay> affichage; // the last element's data per id
};

ServerList readServerList(const QJsonValue &value)
{
    ServerList liste;
    if (!value.isArray())
        return liste;
    liste.connue = true;
    QSet<QString> seen;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject item = element.toObject();
        const std::optional<qint64> id = jsonvalue::parseInteger(QStringView(ServiceAnswer::text(item.value("stream_id"))));
        if (!id || *id < 1)
            continue;
        const QString text = QString::number(*id);
        if (!seen.contains(text)) {
            seen.insert(text);
            liste.ids.append(text);
        }
        liste.affichage.insert(text, {ServiceAnswer::text(item.value("name")), ServiceAnswer::text(item.value("icon"))});
    }
    return liste;
}

QString referenceKey(size_t genre)
{
    return AccountsService::cle(QString(kKinds[genre].listPrefKey) + QStringLiteral("_ref"));
}

} // namespace

struct FavoritesService::Loop
{
    SingleFlightNotifier notifier;
    bool done = false;
    bool result = false;
};

QCoro::Task<bool> FavoritesService::synchroniser(quint64 startedAtEpoch)
{
    if (!SyncIdentity::epochHolds(startedAtEpoch))
        co_return false;
    FavoritesService *self = instance();
    if (std::shared_ptr<Loop> loop = self->m_loop) {
        self->m_rerun = true;
        if (!loop->done)
            co_await qCoro(&loop->notifier, &SingleFlightNotifier::finished);
        const bool copy = loop->result;
        co_return copy;
    }

    auto loop = std::make_shared<Loop>();
    self->m_loop = loop;
    bool result = false;
    do {
        self->m_rerun = false;
        result = co_await _synchroniserUneFois(startedAtEpoch);
    } while (self->m_rerun && self->m_loop == loop);
    loop->result = result;
    loop->done = true;
    if (self->m_loop == loop)
        self->m_loop.reset();
    emit loop->notifier.finished();
    co_return result;
}

QCoro::Task<bool> FavoritesService::_synchroniserUneFois(quint64 startedAtEpoch)
{
    FavoritesService *self = instance();
    // After a wait, a pass whose data changed hands (sign-out, another user)
    // stops: what it holds would land in the next owner's lists.
    const quint64 identity = SyncIdentity::generation();
    const auto changedHands = [identity, startedAtEpoch] {
        return identity != SyncIdentity::generation() || !SyncIdentity::epochHolds(startedAtEpoch);
    };
    if (changedHands())
        co_return false;
    try {
        const std::optional<QString> uid = SyncIdentity::firebaseUid();
        if (!uid || uid->isEmpty())
            co_return true;
        const std::optional<qint64> accountId = SyncIdentity::accountId();

        JsonObjectWriter request;
        request.add(u"firebase_uid", *uid);
        if (accountId)
            request.add(u"account_id", *accountId);
        const std::optional<QJsonObject> answer = co_await SyncApi::poster(QStringLiteral("favorites-get.php"), request);
        if (!answer || changedHands())
            co_return false;
        const QJsonValue favorites = answer->value(QStringLiteral("favorites"));
        if (!favorites.isObject())
            co_return false;

        // A kind the answer leaves out (or gives as something else than an
        // array) says nothing about that kind: it keeps its local list and
        // that list is what the service gets back. Only an empty array means
        // that everything of the kind was removed elsewhere.
        std::array<ServerList, 3> serveur;
        for (size_t g = 0; g < kKinds.size(); ++g)
            serveur[g] = readServerList(favorites.toObject().value(kKinds[g].name));

        std::array<QStringList, 3> finales;
        bool listChanged = false;
        FavoritesRecord record;
        {
            // No toggle may sit between reading and writing a list while the
            // lists are merged, or it would write back a list without the merge.
            std::array<AsyncMutex::Guard, 3> guards;
            for (size_t g = 0; g < kKinds.size(); ++g)
                guards[g] = co_await self->m_locks[g].lock();
            if (changedHands())
                co_return false;

            Preferences &prefs = Preferences::instance();
            for (size_t g = 0; g < kKinds.size(); ++g) {
                const QString key = AccountsService::cle(kKinds[g].listPrefKey);
                const QStringList local = prefs.getStringList(key).value_or(QStringList());
                if (!serveur[g].connue) {
                    finales[g] = local;
                    continue;
                }
                const QStringList reference = prefs.getStringList(referenceKey(g)).value_or(QStringList());
                const QStringList finale = favorites::merge(local, reference, serveur[g].ids);
                if (finale != local) {
                    prefs.setStringList(key, finale);
                    listChanged = true;
                }
                finales[g] = finale;
            }

            const QString metaKey = AccountsService::cle(QStringLiteral("fav_meta"));
            record = FavoritesRecord::fromText(prefs.getString(metaKey));
            QSet<QString> kept;
            for (size_t g = 0; g < kKinds.size(); ++g) {
                const QString prefix = QString(kKinds[g].name) + u':';
                for (const QString &id : std::as_const(serveur[g].ids)) {
                    const FavoriteDisplay display = serveur[g].affichage.value(id);
                    record.fill(prefix + id, display.name, display.icon);
                }
                for (const QString &id : std::as_const(finales[g]))
                    kept.insert(prefix + id);
            }
            record.retainOnly(kept);
            prefs.setString(metaKey, record.toText());
        }

        QList<JsonObjectWriter> items;
        for (size_t g = 0; g < kKinds.size(); ++g) {
            for (const QString &id : std::as_const(finales[g])) {
                const std::optional<qint64> number = jsonvalue::parseInteger(QStringView(id));
                if (!number || *number < 1)
                    continue;
                const FavoriteDisplay display = record.value(QString(kKinds[g].name) + u':' + id);
                items.append(JsonObjectWriter()
                                 .add(u"type", kKinds[g].name)
                                 .add(u"stream_id", *number)
                                 .add(u"name", display.name)
                                 .add(u"icon", display.icon));
            }
        }
        JsonObjectWriter body;
        body.add(u"firebase_uid", *uid);
        if (accountId)
            body.add(u"account_id", *accountId);
        body.add(u"action", QStringLiteral("replace")).add(u"ordre", true).add(u"items", items);
        const std::optional<QJsonObject> accepted = co_await SyncApi::poster(QStringLiteral("favorites-set.php"), body);

        if (listChanged)
            self->bump();
        // The references describe what the service holds for this owner
        // only: written for another, they would turn its favourites into
        // removals at its first synchronisation.
        if (!accepted || changedHands())
            co_return false;

        Preferences &prefs = Preferences::instance();
        for (size_t g = 0; g < kKinds.size(); ++g)
            prefs.setStringList(referenceKey(g), finales[g]);
        co_return true;
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("Favoris: synchronisation ignorée (") + errorTypeName(e) + ")";
    }
    co_return false;
}
