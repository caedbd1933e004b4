// Prepares the profile of the current environment as a TV that has been
// paired and used: a stored login, the paired account and that account's
// catalogue in the disk cache (FILMS films in 120 categories, 2,000 live
// channels, 5,000 series, all written now, so they count as fresh). With
// FILMS 0 the cache stays empty: the catalogue then comes from SERVER.
//   seed_tv_profile SERVER ACCOUNT FILMS
#include "await_task.h"
#include "catalogue_generator.h"
#include "plugin_test_host.h"
#include "secure_storage.h"

#include "core/preferences.h"
#include "models/iptv_models.h"
#include "services/app_database.h"
#include "services/catalog_cache.h"
#include "services/credentials_store.h"
#include "services/playlist_identity.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <string>

namespace {

template<typename Record>
QList<Record> decode(const std::string &json)
{
    return Record::listFromJson(QByteArrayView(json.data(), qsizetype(json.size())));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The program's own names: they choose the profile's folders.
    QCoreApplication::setOrganizationName(QStringLiteral("ZUVEX"));
    QCoreApplication::setApplicationName(QStringLiteral("IPTV ZUVEX"));
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: seed_tv_profile SERVER ACCOUNT FILMS\n");
        return 2;
    }
    const qint64 account = args.at(2).toLongLong();
    const int films = args.at(3).toInt();

    AppDatabase::ensureInitialized();
    test::PluginTestHost host;
    host.registerPlugin("secure_storage", &zuvexRegisterSecureStorage);
    const XtreamCredentials login{QStringLiteral("Bench"), QStringLiteral("bench"), args.at(1),
                                  QStringLiteral("bench-password")};
    if (!test::await(CredentialsStore::ecrireXtream(login))) {
        std::fprintf(stderr, "seed_tv_profile: the login could not be stored\n");
        return 1;
    }
    Preferences &prefs = Preferences::instance();
    prefs.setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
    prefs.setInt(QStringLiteral("tv_account_id"), account);
    test::await(PlaylistIdentity::reconcilier(login));

    if (films == 0) {
        prefs.flushNow();
        return 0;
    }
    bench::CatalogueGenerator generator(42);
    const QString all = QStringLiteral("__tout__");
    test::await(CatalogCache::ecrire(account, CatalogKind::movieCategories,
                                     decode<XtCategory>(generator.categories(120)), QString()));
    test::await(CatalogCache::ecrire(account, CatalogKind::movies, decode<Movie>(generator.vodStreams(films, 120)), all));
    test::await(CatalogCache::ecrire(account, CatalogKind::liveCategories,
                                     decode<XtCategory>(generator.categories(40, 500)), QString()));
    test::await(CatalogCache::ecrire(account, CatalogKind::liveChannels,
                                     decode<LiveChannel>(generator.liveStreams(2000, 40)), all));
    test::await(CatalogCache::ecrire(account, CatalogKind::seriesCategories,
                                     decode<XtCategory>(generator.categories(60, 900)), QString()));
    test::await(CatalogCache::ecrire(account, CatalogKind::series, decode<Series>(generator.series(5000, 60)), all));
    prefs.flushNow();
    return 0;
}
