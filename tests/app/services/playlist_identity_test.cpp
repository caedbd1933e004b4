#include "services/playlist_identity.h"

#include "core/preferences.h"
#include "services/accounts_service.h"
#include "services/app_database.h"
#include "services/catalog_cache.h"
#include "services/favorites_service.h"
#include "services/hidden_categories_service.h"
#include "services/playback_progress_service.h"
#include "services/sync_identity.h"
#include "utils/device_type.h"

#include "http_test_server.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

XtreamCredentials login(const QString &host, const QString &user = QStringLiteral("jean"),
                        const QString &password = QStringLiteral("pw"))
{
    return {QStringLiteral("Salon"), user, host, password};
}

const QList<XtCategory> kCategories{{QStringLiteral("1"), QStringLiteral("Action"), 0}};

class PlaylistIdentityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::reloadForTests(m_dir.filePath(QStringLiteral("preferences.json")));
        AccountsService::resetForTests();
        SyncIdentity::resetForTests();
        DeviceType::resetForTests();
        FavoritesService::resetForTests();
        HiddenCategoriesService::resetForTests();
        PlaybackProgressService::resetForTests();
        AppDatabase::resetForTests();
        CatalogCache::resetForTests();
        AppDatabase::ensureInitialized();
        qputenv("ZUVEX_SERVICE_URL", m_service.baseUrl().toUtf8());
    }

    // Active server account 3, synchronisation account 7; a cached list for
    // each and for account 9, and one resume position.
    void fillStores()
    {
        ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
        test::await(SyncIdentity::poserTv(7, QStringLiteral("uid"), SyncIdentity::signOutEpoch()));
        AccountsService::setActiveAccountIdForTests(3);
        for (qint64 account : {3, 7, 9})
            test::await(CatalogCache::ecrire(account, CatalogKind::liveCategories, kCategories, QString()));
        test::await(PlaybackProgressService::enregistrer(7, QStringLiteral("movie"), 42, 0, 600, 5400,
                                                         QStringLiteral("Film"), QString()));
        ASSERT_EQ(test::await(PlaybackProgressService::reprises(7)).size(), 1);
    }
    static bool cached(qint64 account)
    {
        return test::await(CatalogCache::lire<XtCategory>(account, CatalogKind::liveCategories, QString())).has_value();
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_service;
};

} // namespace

TEST(PlaylistIdentityEmpreinte, SameServerAndUserGiveOneFingerprintWhateverTheSpelling)
{
    const QString reference = PlaylistIdentity::empreinte(login(QStringLiteral("iptv.example.com:8080")));
    // SHA-1 of "iptv.example.com:8080|jean".
    EXPECT_EQ(reference, QStringLiteral("7ea4962787a3e45d155ebfdbb9ab92111e554fa1"));

    const QList<XtreamCredentials> same{
        login(QStringLiteral("http://iptv.example.com:8080")),
        login(QStringLiteral("HTTPS://IPTV.Example.com:8080/")),
        login(QStringLiteral("  hTTp://iptv.example.com:8080/// \t")),
        login(QStringLiteral("iptv.example.com:8080"), QStringLiteral(" JEAN ")),
        login(QStringLiteral("iptv.example.com:8080"), QStringLiteral("jean"), QStringLiteral("another password")),
    };
    for (const XtreamCredentials &c : same)
        EXPECT_EQ(PlaylistIdentity::empreinte(c), reference) << c.host.toStdString() << "|" << c.username.toStdString();

    const QList<XtreamCredentials> different{
        login(QStringLiteral("iptv.example.com:8081")),
        login(QStringLiteral("iptv.example.com")),
        login(QStringLiteral("iptv.example.com:8080/live")),
        login(QStringLiteral("iptv.example.com:8080"), QStringLiteral("jeanne")),
        // Only a leading scheme goes.
        login(QStringLiteral("ftp://iptv.example.com:8080")),
    };
    for (const XtreamCredentials &c : different)
        EXPECT_NE(PlaylistIdentity::empreinte(c), reference) << c.host.toStdString() << "|" << c.username.toStdString();

    EXPECT_EQ(PlaylistIdentity::empreinte(login(QStringLiteral("///"), QString())),
              PlaylistIdentity::empreinte(login(QString(), QString())));
}

TEST_F(PlaylistIdentityTest, FirstPlaylistIsStoredAndAnotherOnePurgesCacheAndResumePositions)
{
    fillStores();
    Preferences::instance().setStringList(QStringLiteral("fav_live_a3"), {QStringLiteral("5")});
    test::LogCapture log;

    EXPECT_FALSE(test::await(PlaylistIdentity::aChange(login(QStringLiteral("a.tv")))));
    EXPECT_FALSE(test::await(PlaylistIdentity::reconcilier(login(QStringLiteral("a.tv")))));
    EXPECT_EQ(Preferences::instance().getString(QStringLiteral("playlist_signature")),
              PlaylistIdentity::empreinte(login(QStringLiteral("a.tv"))));
    EXPECT_TRUE(cached(3) && cached(7) && cached(9));

    // The same playlist, spelt otherwise, with a new password.
    EXPECT_FALSE(test::await(PlaylistIdentity::aChange(login(QStringLiteral("http://A.tv/"), "jean", "new"))));
    EXPECT_FALSE(test::await(PlaylistIdentity::reconcilier(login(QStringLiteral("http://A.tv/"), "jean", "new"))));
    EXPECT_TRUE(cached(3) && cached(7));

    EXPECT_TRUE(test::await(PlaylistIdentity::aChange(login(QStringLiteral("b.tv")))));
    EXPECT_TRUE(test::await(PlaylistIdentity::reconcilier(login(QStringLiteral("b.tv")))));
    EXPECT_FALSE(cached(3));
    EXPECT_FALSE(cached(7));
    EXPECT_TRUE(cached(9)); // not an account of this installation's playlist
    EXPECT_TRUE(test::await(PlaybackProgressService::reprises(7)).isEmpty());
    EXPECT_EQ(Preferences::instance().getStringList(QStringLiteral("fav_live_a3")), QStringList{QStringLiteral("5")});
    EXPECT_EQ(Preferences::instance().getString(QStringLiteral("playlist_signature")),
              PlaylistIdentity::empreinte(login(QStringLiteral("b.tv"))));
    EXPECT_EQ(log.linesStartingWith("PlaylistIdentity:"),
              QStringList{QStringLiteral("PlaylistIdentity: playlist changée, caches et reprises purgés")});
}

TEST_F(PlaylistIdentityTest, PurgeSetHoldsEachKnownAccountOnce)
{
    EXPECT_TRUE(PlaylistIdentity::_accountsToPurge().isEmpty());
    ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
    test::await(SyncIdentity::poserTv(7, QStringLiteral("uid"), SyncIdentity::signOutEpoch()));
    EXPECT_EQ(PlaylistIdentity::_accountsToPurge(), QList<qint64>{7});
    AccountsService::setActiveAccountIdForTests(7);
    EXPECT_EQ(PlaylistIdentity::_accountsToPurge(), QList<qint64>{7});
    AccountsService::setActiveAccountIdForTests(3);
    EXPECT_EQ(PlaylistIdentity::_accountsToPurge(), (QList<qint64>{3, 7}));
}

TEST_F(PlaylistIdentityTest, SignOutRemovesUserDataKeysAndTheSignatureOnly)
{
    fillStores();
    Preferences &store = Preferences::instance();
    const QStringList purged{"fav_live", "fav_live_ref", "fav_movies_a7", "fav_series_a3_ref", "fav_meta",
                             "hidden_live_cats_a7", "hidden_movies_cats", "hidden_series_cats_ref", "hidden_meta"};
    const QStringList kept{"tv_device_id", "tri_catalogue", "lang", "favorites", "my_fav_live"};
    for (const QString &key : purged + kept)
        store.setString(key, QStringLiteral("x"));
    EXPECT_FALSE(test::await(PlaylistIdentity::reconcilier(login(QStringLiteral("a.tv")))));
    const int favourites = FavoritesService::revision();
    const int hidden = HiddenCategoriesService::revision();
    test::LogCapture log;

    test::await(PlaylistIdentity::oublier());
    for (const QString &key : purged)
        EXPECT_FALSE(store.containsKey(key)) << key.toStdString();
    for (const QString &key : kept)
        EXPECT_TRUE(store.containsKey(key)) << key.toStdString();
    EXPECT_FALSE(store.containsKey(QStringLiteral("playlist_signature")));
    EXPECT_FALSE(cached(3));
    EXPECT_FALSE(cached(7));
    EXPECT_TRUE(test::await(PlaybackProgressService::reprises(7)).isEmpty());
    EXPECT_EQ(FavoritesService::revision(), favourites + 1);
    EXPECT_EQ(HiddenCategoriesService::revision(), hidden + 1);
    EXPECT_EQ(log.linesStartingWith("PlaylistIdentity:"),
              QStringList{QStringLiteral("PlaylistIdentity: playlist changée, données locales purgées")});

    // The next playlist counts as a first one.
    EXPECT_FALSE(test::await(PlaylistIdentity::reconcilier(login(QStringLiteral("b.tv")))));
    EXPECT_TRUE(store.containsKey(QStringLiteral("playlist_signature")));
}

TEST_F(PlaylistIdentityTest, UnreadableSignatureIsLoggedAndCountsAsNoChange)
{
    Preferences::instance().setInt(QStringLiteral("playlist_signature"), 5);
    test::LogCapture log;
    EXPECT_FALSE(test::await(PlaylistIdentity::reconcilier(login(QStringLiteral("a.tv")))));
    const QStringList lines = log.linesStartingWith("PlaylistIdentity: réconciliation impossible (");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith(u')'));
    EXPECT_EQ(Preferences::instance().getInt(QStringLiteral("playlist_signature")), 5);
    EXPECT_THROW(test::await(PlaylistIdentity::aChange(login(QStringLiteral("a.tv")))), std::exception);
}
