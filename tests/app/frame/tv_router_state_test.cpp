/*
 * Checks how the TV side decides between pairing and home. A load reads the login mode, then the
 * secure store if the mode is "xtream", and hands a login that decodes to ContentProvider before
 * the home stage is announced. A memory store stands in for the secure one and can fail or answer
 * late, which lets the tests act while a read is under way. Preferences, database and provider are
 * shared, so the fixture resets them first.
 */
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
        // The database is made ready here because the tests start TVRouterState directly, without
        // the application's own startup around it.
        AppDatabase::ensureInitialized();
        ContentProvider::resetForTests();
        CredentialsStore::setStorage(m_store);
    }
    // The store was handed to a static holder, so it is taken out again before the next test
    // brings its own.
    void TearDown() override { CredentialsStore::resetForTests(); }

    // Runs one load of a fresh router state and gives the view it ends on.
    TVRouterState::Stage loadOnce()
    {
        TVRouterState state;
        QSignalSpy changed(&state, &TVRouterState::stageChanged);
        state.charger();
        // A load that needs no slow read can end inside charger(), with its signal already sent.
        // Waiting for another one would then run out, so the stage is looked at first.
        if (state.stage() == TVRouterState::Stage::Loading) {
            EXPECT_TRUE(changed.wait(10000));
        }
        return state.stage();
    }

    QTemporaryDir m_dir;
    // Shared with CredentialsStore, so a test can change the record or count the reads after the
    // store has been set.
    std::shared_ptr<test::MemorySecureStore> m_store = std::make_shared<test::MemorySecureStore>();
};

// Each failing case must end on pairing without leaving credentials behind. The number of reads
// shows where the load stopped: 0 when the mode already ruled it out, 1 when the record was asked
// for and found missing, broken or unreadable.
TEST_F(TVRouterStateTest, LeadsToPairingUnlessAnXtreamLoginReadsBack)
{
    struct Case
    {
        const char *name;
        std::optional<QString> mode;
        std::optional<QString> record;
        bool failing;
        int expectedReads;
    };
    const QString json = QString::fromUtf8(kLogin.toJson());
    const QList<Case> cases{
        {"no login mode", std::nullopt, json, false, 0},
        {"m3u login", QStringLiteral("m3u"), json, false, 0},
        {"mode not exactly xtream", QStringLiteral("Xtream"), json, false, 0},
        {"xtream without a record", QStringLiteral("xtream"), std::nullopt, false, 1},
        {"undecodable record", QStringLiteral("xtream"), QStringLiteral("{pas du json"), false, 1},
        {"store failure", QStringLiteral("xtream"), json, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first so that the case without a mode does not inherit the one set by an earlier
        // case.
        Preferences::instance().remove(QStringLiteral("login_mode"));
        if (c.mode)
            Preferences::instance().setString(QStringLiteral("login_mode"), *c.mode);
        m_store->text = c.record;
        m_store->failing = c.failing;
        // The store lives through the whole loop, so the counter starts again for each case.
        m_store->reads = 0;

        EXPECT_EQ(loadOnce(), TVRouterState::Stage::Pairing);
        EXPECT_EQ(m_store->reads, c.expectedReads);
        EXPECT_FALSE(ContentProvider::instance()->hasCredentials());
    }

    // A preference of the wrong type is a failed read: pairing too.
    Preferences::instance().setInt(QStringLiteral("login_mode"), 1);
    EXPECT_EQ(loadOnce(), TVRouterState::Stage::Pairing);
}

TEST_F(TVRouterStateTest, StoredLoginIsCheckedAndHandedOverBeforeTheHomeIsBuilt)
{
    Preferences::instance().setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
    m_store->text = QString::fromUtf8(kLogin.toJson());
    // The read now ends later, which leaves the Loading stage visible after charger() returns.
    m_store->deferred = true;

    TVRouterState state;
    bool credentialsWhenBuilt = false;
    std::optional<QString> signatureWhenBuilt;
    // The state is sampled inside the signal because the home view is built in answer to it.
    // Credentials or a signature that came later would be missing when the screen first asks for
    // its content.
    QObject::connect(&state, &TVRouterState::stageChanged, [&] {
        if (state.stage() != TVRouterState::Stage::Home)
            return;
        credentialsWhenBuilt = ContentProvider::instance()->hasCredentials();
        signatureWhenBuilt = Preferences::instance().getString(QStringLiteral("playlist_signature"));
    });
    state.charger();
    // The spinner shows while the record is read.
    EXPECT_EQ(state.stage(), TVRouterState::Stage::Loading);
    QTRY_COMPARE_WITH_TIMEOUT(state.stage(), TVRouterState::Stage::Home, 10000);

    EXPECT_EQ(state.screenName(), QStringLiteral("TvHomeScreen"));
    EXPECT_TRUE(credentialsWhenBuilt);
    // The stored signature must be the one computed from this very login, so the home finds a
    // playlist identity that matches the credentials it was given.
    EXPECT_EQ(signatureWhenBuilt, PlaylistIdentity::empreinte(kLogin));
    ASSERT_TRUE(ContentProvider::instance()->api().has_value());
}

TEST_F(TVRouterStateTest, AViewGoneBeforeTheReadEndsHandsNothingOver)
{
    Preferences::instance().setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
    m_store->text = QString::fromUtf8(kLogin.toJson());
    m_store->deferred = true;

    auto *context = new QObject;
    QCoro::Task<std::optional<XtreamCredentials>> read = TVRouterState::_loadTVXtream(QPointer<QObject>(context));
    // The task started reading when it was called and is now suspended. Deleting the context
    // empties the QPointer it holds, as when a view closes during the read.
    delete context;
    const std::optional<XtreamCredentials> result = test::await(std::move(read));

    // The caller still gets the login that was read. What the missing context prevents is the
    // handover to the provider.
    EXPECT_EQ(result, kLogin);
    EXPECT_FALSE(ContentProvider::instance()->hasCredentials());
}

TEST_F(TVRouterStateTest, ALanguageChangeReloadsAndBuildsAFreshView)
{
    Preferences::instance().setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
    m_store->text = QString::fromUtf8(kLogin.toJson());
    m_store->deferred = true;

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Zuvex/frame/TVRouter.qml")));
    // A holder of the test's own: the router listens to its changes.
    QObject owner;
    // Its owner is declared before the router, so the holder is still alive when the router is
    // destroyed at the end.
    auto *locale = new LocaleProvider(&owner);
    std::unique_ptr<QObject> router(component.createWithInitialProperties(
        {{QStringLiteral("localeProvider"), QVariant::fromValue<QObject *>(locale)}}));
    ASSERT_TRUE(router) << component.errorString().toStdString();
    auto *state = router->property("routerState").value<TVRouterState *>();
    ASSERT_TRUE(state);

    // Looks through the router's direct children for one whose item property is set, as a Loader
    // has once it has built its content, and gives null while none is loaded.
    const auto shownScreen = [&]() -> QObject * {
        for (QQuickItem *child : qobject_cast<QQuickItem *>(router.get())->childItems()) {
            if (auto *item = child->property("item").value<QQuickItem *>())
                return item;
        }
        return nullptr;
    };
    QTRY_COMPARE_WITH_TIMEOUT(state->stage(), TVRouterState::Stage::Home, 10000);
    // A QPointer, so that the test can tell later when this screen has been destroyed.
    QPointer<QObject> first = shownScreen();
    ASSERT_TRUE(first);
    EXPECT_TRUE(QString::fromUtf8(first->metaObject()->className()).startsWith(QStringLiteral("TvHomeScreen")));

    // Emptied on purpose: credentials present at the end can then come only from the reload and
    // not from the first load.
    ContentProvider::instance()->clear();
    emit locale->localeChanged();
    // Checked without running the event loop, so the return to Loading has to happen within the
    // signal itself.
    EXPECT_EQ(state->stage(), TVRouterState::Stage::Loading);
    QTRY_COMPARE_WITH_TIMEOUT(state->stage(), TVRouterState::Stage::Home, 10000);
    QTRY_VERIFY(shownScreen() != nullptr);
    // The old screen may go a little after the new one appears, hence the wait. It has to be
    // destroyed, which shows that the home was built afresh rather than kept.
    QTRY_VERIFY(first.isNull());
    // The catalogue state holder got the login again.
    EXPECT_TRUE(ContentProvider::instance()->hasCredentials());
}

} // namespace
