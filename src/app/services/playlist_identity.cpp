#include "services/playlist_identity.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "services/accounts_service.h"
#include "services/catalog_cache.h"
#include "services/favorites_service.h"
#include "services/hidden_categories_service.h"
#include "services/log_categories.h"
#include "services/playback_progress_service.h"
#include "services/sync_identity.h"

#include <QCryptographicHash>
#include <QDebug>
#include <array>

namespace {

const QString kSignature = QStringLiteral("playlist_signature");

// Sign-out removes every key that begins with one of these, so the
// per-account forms and the reference lists go too.
const std::array<QLatin1String, 8> kPurgedPrefixes{{
    QLatin1String("fav_live"),
    QLatin1String("fav_movies"),
    QLatin1String("fav_series"),
    QLatin1String("fav_meta"),
    QLatin1String("hidden_live_cats"),
    QLatin1String("hidden_movies_cats"),
    QLatin1String("hidden_series_cats"),
    QLatin1String("hidden_meta"),
}};

std::function<void()> &dropLoadsInFlight()
{
    static std::function<void()> drop;
    return drop;
}

QCoro::Task<> purgeCachesAndResumes()
{
    // A catalogue answer still on its way belongs to what is being purged:
    // it must not be written back once the purge has run.
    if (dropLoadsInFlight())
        dropLoadsInFlight()();
    for (qint64 compte : PlaylistIdentity::_accountsToPurge()) {
        QCoro::Task<> vidage = CatalogCache::viderCompte(compte);
        co_await std::move(vidage);
    }
    QCoro::Task<> reprises = PlaybackProgressService::toutOublier();
    co_await std::move(reprises);
}

} // namespace

QString PlaylistIdentity::empreinte(const XtreamCredentials &credentials)
{
    QString adresse = credentials.host.trimmed().toLower();
    if (adresse.startsWith(QLatin1String("http://")))
        adresse.remove(0, 7);
    else if (adresse.startsWith(QLatin1String("https://")))
        adresse.remove(0, 8);
    while (adresse.endsWith(u'/'))
        adresse.chop(1);
    const QString identite = adresse + u'|' + credentials.username.trimmed().toLower();
    return QString::fromLatin1(QCryptographicHash::hash(identite.toUtf8(), QCryptographicHash::Sha1).toHex());
}

void PlaylistIdentity::setDropLoadsInFlight(std::function<void()> drop)
{
    dropLoadsInFlight() = std::move(drop);
}

QList<qint64> PlaylistIdentity::_accountsToPurge()
{
    QList<qint64> comptes;
    for (const std::optional<qint64> &id : {AccountsService::activeAccountId(), SyncIdentity::accountId()})
        if (id && !comptes.contains(*id))
            comptes.append(*id);
    return comptes;
}

QCoro::Task<> PlaylistIdentity::_changerDePlaylist()
{
    QCoro::Task<> purge = purgeCachesAndResumes();
    co_await std::move(purge);
    qCInfo(lcProvider).noquote() << "PlaylistIdentity: playlist changée, caches et reprises purgés";
}

QCoro::Task<bool> PlaylistIdentity::reconcilier(XtreamCredentials credentials)
{
    try {
        Preferences &store = Preferences::instance();
        const std::optional<QString> storedSignature = store.getString(kSignature);
        const QString nouvelle = empreinte(credentials);
        if (storedSignature == nouvelle)
            co_return false;
        if (!storedSignature) {
            store.setString(kSignature, nouvelle);
            co_return false;
        }
        QCoro::Task<> purge = _changerDePlaylist();
        co_await std::move(purge);
        Preferences::instance().setString(kSignature, nouvelle);
        co_return true;
    } catch (const std::exception &e) {
        qCWarning(lcProvider).noquote() << "PlaylistIdentity: réconciliation impossible (" + errorText(e) + ")";
    }
    co_return false;
}

QCoro::Task<bool> PlaylistIdentity::aChange(XtreamCredentials credentials)
{
    const std::optional<QString> storedSignature = Preferences::instance().getString(kSignature);
    co_return storedSignature && *storedSignature != empreinte(credentials);
}

QCoro::Task<> PlaylistIdentity::oublier()
{
    try {
        // Synchronisations still waiting on the network hold the lists
        // being purged: none of them may write them back.
        SyncIdentity::advanceGeneration();
        const QStringList cles = Preferences::instance().keys();
        for (const QString &cle : cles) {
            for (const QLatin1String &prefixe : kPurgedPrefixes) {
                if (cle.startsWith(prefixe)) {
                    Preferences::instance().remove(cle);
                    break;
                }
            }
        }
        QCoro::Task<> purge = purgeCachesAndResumes();
        co_await std::move(purge);
        FavoritesService::bumpRevision();
        HiddenCategoriesService::bumpRevision();
        qCInfo(lcProvider).noquote() << "PlaylistIdentity: playlist changée, données locales purgées";
        Preferences::instance().remove(kSignature);
    } catch (const std::exception &e) {
        qCWarning(lcProvider).noquote() << "PlaylistIdentity: purge impossible (" + errorText(e) + ")";
    }
}
