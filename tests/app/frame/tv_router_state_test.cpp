#include "frame/tv_router_state.h"

#include "core/preferences.h"
#include "frame/locale_provider.h"
#include "providers/content_provider.h"
#include "services/app_database.h"
#include "services/credentials_store.h"
#include "services/playlist_identity.h"

#include "memory_secure_store.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QCoroTimer>

namespace {

const XtreamCredentials kLogin{QStringLiteral("Salon"), QStringLiteral("jean"), QStringLiteral("http://127.0.0.1:9"),
                               QStringLiteral("secret")};

class TVRouterStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::reloadForTests(m_dir.filePath(QStringLiteral("preferences.json")));
        AppDatabase::resetForTests();
        AppDatabase::ensureInitialized();
        ContentProvider::resetForTests();
        CredentialsStore::setStockage(m_stockage);
    }
    void TearDown() override { CredentialsStore::resetForTests(); }

    // Runs one load of a fresh router state and gives the view it ends on.
    TVRouterState::Etat charger()
    {
        TVRouterState etat;
        QSignalSpy fin(&etat, &TVRouterState::etatChanged);
        etat.charger();
        if (etat.etat() == TVRouterState::Etat::Chargement) {
            EXPECT_TRUE(fin.wait(10000));
        }
        return etat.etat();
    }

    QTemporaryDir m_dir;
    std::shared_ptr<test::MemorySecureStore> m_stockage = std::make_shared<test::MemorySecureStore>();
};

TEST_F(TVRouterStateTest, LeadsToPairingUnlessAnXtreamLoginReadsBack)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> mode;
        std::optional<QString> enregistrement;
        bool echec;
        int lecturesAttendues;
    };
    const QString json = QString::fromUtf8(kLogin.toJson());
    const QList<Cas> cas{
        {"no login mode", std::nullopt, json, false, 0},
        {"m3u login", QStringLiteral("m3u"), json, false, 0},
        {"mode not exactly xtream", QStringLiteral("Xtream"), json, false, 0},
        {"xtream without a record", QStringLiteral("xtream"), std::nullopt, false, 1},
        {"undecodable record", QStringLiteral("xtream"), QStringLiteral("{pas du json"), false, 1},
        {"store failure", QStringLiteral("xtream"), json, true, 1},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        Preferences::instance().remove(QStringLiteral("login_mode"));
        if (c.mode)
            Preferences::instance().setString(QStringLiteral("login_mode"), *c.mode);
        m_stockage->text = c.enregistrement;
        m_stockage->failing = c.echec;
        m_stockage->reads = 0;

        EXPECT_EQ(charger(), TVRouterState::Etat::Appairage);
        EXPECT_EQ(m_stockage->reads, c.lecturesAttendues);
        EXPECT_FALSE(ContentProvider::instance()->hasCredentials());
    }

    // A preference of the wrong type is a failed read: pairing too.
    Preferences::instance().setInt(QStringLiteral("login_mode"), 1);
    EXPECT_EQ(charger(), TVRouterState::Etat::Appairage);
}

TEST_F(TVRouterStateTest, StoredLoginIsCheckedAndHandedOverBeforeTheHomeIsBuilt)
{
    Preferences::instance().setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
    m_stockage->text = QString::fromUtf8(kLogin.toJson());
    m_stockage->deferred = true;

    TVRouterState etat;
    bool identifiantsALaConstruction = false;
    std::optional<QString> signatureALaConstruction;
    QObject::connect(&etat, &TVRouterState::etatChanged, [&] {
        if (etat.etat() != TVRouterState::Etat::Accueil)
            return;
        identifiantsALaConstruction = ContentProvider::instance()->hasCredentials();
        signatureALaConstruction = Preferences::instance().getString(QStringLiteral("playlist_signature"));
    });
    etat.charger();
    // The spinner shows while the record is read.
    EXPECT_EQ(etat.etat(), TVRouterState::Etat::Chargement);
    QTRY_COMPARE_WITH_TIMEOUT(etat.etat(), TVRouterState::Etat::Accueil, 10000);

    EXPECT_EQ(etat.screenName(), QStringLiteral("TvHomeScreen"));
    EXPECT_TRUE(identifiantsALaConstruction);
    EXPECT_EQ(signatureALaConstruction, PlaylistIdentity::empreinte(kLogin));
    ASSERT_TRUE(ContentProvider::instance()->api().has_value());
}

TEST_F(TVRouterStateTest, AViewGoneBeforeTheReadEndsHandsNothingOver)
{
    Preferences::instance().setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
    m_stockage->text = QString::fromUtf8(kLogin.toJson());
    m_stockage->deferred = true;

    auto *contexte = new QObject;
    QCoro::Task<std::optional<XtreamCredentials>> lecture = TVRouterState::_loadTVXtream(QPointer<QObject>(contexte));
    delete contexte;
    const std::optional<XtreamCredentials> resultat = test::await(std::move(lecture));

    EXPECT_EQ(resultat, kLogin);
    EXPECT_FALSE(ContentProvider::instance()->hasCredentials());
}

TEST_F(TVRouterStateTest, ALanguageChangeReloadsAndBuildsAFreshView)
{
    Preferences::instance().setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
    m_stockage->text = QString::fromUtf8(kLogin.toJson());
    m_stockage->deferred = true;

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Zuvex/frame/TVRouter.qml")));
    // A holder of the test's own: the router listens to its changes.
    QObject proprietaire;
    auto *locale = new LocaleProvider(&proprietaire);
    std::unique_ptr<QObject> routeur(component.createWithInitialProperties(
        {{QStringLiteral("localeProvider"), QVariant::fromValue<QObject *>(locale)}}));
    ASSERT_TRUE(routeur) << component.errorString().toStdString();
    auto *etat = routeur->property("etat").value<TVRouterState *>();
    ASSERT_TRUE(etat);

    const auto ecran = [&]() -> QObject * {
        for (QQuickItem *enfant : qobject_cast<QQuickItem *>(routeur.get())->childItems()) {
            if (auto *item = enfant->property("item").value<QQuickItem *>())
                return item;
        }
        return nullptr;
    };
    QTRY_COMPARE_WITH_TIMEOUT(etat->etat(), TVRouterState::Etat::Accueil, 10000);
    QPointer<QObject> premier = ecran();
    ASSERT_TRUE(premier);
    EXPECT_TRUE(QString::fromUtf8(premier->metaObject()->className()).startsWith(QStringLiteral("TvHomeScreen")));

    ContentProvider::instance()->clear();
    emit locale->localeChanged();
    EXPECT_EQ(etat->etat(), TVRouterState::Etat::Chargement);
    QTRY_COMPARE_WITH_TIMEOUT(etat->etat(), TVRouterState::Etat::Accueil, 10000);
    QTRY_VERIFY(ecran() != nullptr);
    QTRY_VERIFY(premier.isNull());
    // The catalogue state holder got the login again.
    EXPECT_TRUE(ContentProvider::instance()->hasCredentials());
}

} // namespace
