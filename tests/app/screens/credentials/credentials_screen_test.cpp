#include "screens/credentials/credentials_screen.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "l10n/app_localizations.h"
#include "providers/content_provider.h"
#include "services/auth_service.h"
#include "services/playlist_identity.h"
#include "utils/device_type.h"

#include "fake_provider.h"
#include "fresh_services.h"
#include "log_capture.h"
#include "memory_secure_store.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kUnreachable = QStringLiteral("Impossible de se connecter au serveur Xtream. Vérifiez vos identifiants.");

class CredentialsScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        // The touch interface: no TV.
        DeviceType::resetForTests([]() -> QCoro::Task<bool> { co_return false; });
        ASSERT_FALSE(test::await(DeviceType::ensureInitialized()));
        AuthService::resetForTests();
        CredentialsStore::setStorage(m_store);
        // The maker's service is never needed here: nothing listens.
        qputenv("ZUVEX_SERVICE_URL", "http://127.0.0.1:9");
        m_provider.addPlaylist(QStringLiteral("jean"), {QStringLiteral("s3cret"), 100, QStringLiteral("Alpha")});
        m_provider.addPlaylist(QStringLiteral("marie"), {QStringLiteral("pw"), 200, QStringLiteral("Beta")});
        m_state.setLocaleProvider(&m_locale);
    }
    void TearDown() override
    {
        CredentialsScreenState::setCloudSaveForTests({});
        AuthService::resetForTests();
        CredentialsStore::resetForTests();
        DeviceType::resetForTests();
    }

    void fillXtream(const QString &user, const QString &host, const QString &password)
    {
        m_state.setMode(QStringLiteral("xtream"));
        m_state.setPlaylistName(QStringLiteral("  Salon "));
        m_state.setUsername(user);
        m_state.setHost(host);
        m_state.setPassword(password);
    }
    // Submits and waits until the submit has ended.
    void submit()
    {
        m_state._submit();
        QTRY_VERIFY_WITH_TIMEOUT(!m_state.loading(), 10000);
    }
    XtreamCredentials jean() const
    {
        return {QStringLiteral("Salon"), QStringLiteral("jean"), m_provider.baseUrl(), QStringLiteral("s3cret")};
    }
    void storeSignatureOf(const XtreamCredentials &other)
    {
        Preferences::instance().setString(QStringLiteral("playlist_signature"), PlaylistIdentity::empreinte(other));
    }

    QTemporaryDir m_dir;
    test::FakeProvider m_provider;
    std::shared_ptr<test::MemorySecureStore> m_store = std::make_shared<test::MemorySecureStore>();
    QObject m_locale;
    CredentialsScreenState m_state;
};

} // namespace

TEST_F(CredentialsScreenTest, XtreamLoginIsTrimmedCheckedStoredThenTheHomeShellReplacesTheScreen)
{
    Preferences &prefs = Preferences::instance();
    prefs.setString(QStringLiteral("m3u_creds"), QStringLiteral("old"));
    // A signature of another playlist: with no cloud user the save is
    // skipped, so the change of playlist goes through.
    const XtreamCredentials other{QStringLiteral("Avant"), QStringLiteral("marie"), m_provider.baseUrl(),
                                  QStringLiteral("pw")};
    storeSignatureOf(other);
    fillXtream(QStringLiteral(" jean "), QStringLiteral(" ") + m_provider.baseUrl() + QStringLiteral("  "),
               QStringLiteral(" s3cret\t"));
    QSignalSpy loading(&m_state, &CredentialsScreenState::loadingChanged);
    QSignalSpy opening(&m_state, &CredentialsScreenState::replaceWith);
    QSignalSpy errors(&m_state, &CredentialsScreenState::errorToShow);
    test::LogCapture log;

    m_state._submit();
    EXPECT_TRUE(m_state.loading());
    // A second submit while one runs starts nothing.
    m_state._submit();
    QTRY_VERIFY_WITH_TIMEOUT(!m_state.loading(), 10000);

    EXPECT_EQ(loading.size(), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0).value(0).toString().toStdString();
    EXPECT_EQ(m_provider.requests().size(), 1);
    EXPECT_EQ(test::await(CredentialsStore::lireXtream()), jean());
    EXPECT_EQ(prefs.getString(QStringLiteral("login_mode")), QStringLiteral("xtream"));
    EXPECT_FALSE(prefs.containsKey(QStringLiteral("m3u_creds")));
    EXPECT_EQ(prefs.getString(QStringLiteral("playlist_signature")), PlaylistIdentity::empreinte(jean()));
    ASSERT_TRUE(ContentProvider::instance()->api().has_value());
    EXPECT_EQ(ContentProvider::instance()->api()->credentials(), jean());

    ASSERT_EQ(opening.size(), 1);
    EXPECT_EQ(opening.first().at(0).toUrl(), QUrl(QStringLiteral("qrc:/Zuvex/screens/home/HomeShell.qml")));
    const QVariantMap properties = opening.first().at(1).toMap();
    EXPECT_EQ(properties.value(QStringLiteral("firstTab")).toInt(), 0);
    EXPECT_EQ(properties.value(QStringLiteral("localeProvider")).value<QObject *>(), &m_locale);
    EXPECT_FALSE(opening.first().at(2).toBool());

    EXPECT_EQ(log.linesStartingWith(QStringLiteral("CredentialsScreen: aucun utilisateur cloud")).size(), 1);
    EXPECT_TRUE(log.linesStartingWith(QStringLiteral("Backend save failed: ")).isEmpty());
    EXPECT_FALSE(log.anyContains(QStringLiteral("s3cret")));
}

TEST_F(CredentialsScreenTest, PrefillTakesTheCurrentLoginAndTheHomeThenReplacesEveryPage)
{
    m_state._prefill();
    EXPECT_EQ(m_state.playlistName(), QStringLiteral("Ma Playlist"));
    EXPECT_TRUE(m_state.username().isEmpty());

    ContentProvider::instance()->setCredentials(jean());
    m_state.setM3uUrl(QStringLiteral("kept"));
    m_state.setPrefill(true);
    m_state._prefill();
    EXPECT_EQ(m_state.playlistName(), QStringLiteral("Salon"));
    EXPECT_EQ(m_state.username(), QStringLiteral("jean"));
    EXPECT_EQ(m_state.host(), m_provider.baseUrl());
    EXPECT_EQ(m_state.password(), QStringLiteral("s3cret"));
    EXPECT_EQ(m_state.m3uUrl(), QStringLiteral("kept"));

    QSignalSpy opening(&m_state, &CredentialsScreenState::replaceWith);
    submit();
    ASSERT_EQ(opening.size(), 1);
    EXPECT_TRUE(opening.first().at(2).toBool());
}

TEST_F(CredentialsScreenTest, M3uLinkGivesTheServerWithItsPortAndTheLinksLogin)
{
    m_state.setMode(QStringLiteral("m3u"));
    m_state.setPlaylistName(QStringLiteral(" Salon "));
    // The Xtream fields are not shown: they need no value.
    m_state.setM3uUrl(QStringLiteral("  ") + m_provider.baseUrl()
                      + QStringLiteral("/get.php?username=jean&password=s3cret&type=m3u_plus&output=ts "));
    QSignalSpy opening(&m_state, &CredentialsScreenState::replaceWith);
    submit();
    EXPECT_TRUE(m_state.fieldErrors().isEmpty());
    EXPECT_EQ(opening.size(), 1);
    EXPECT_EQ(test::await(CredentialsStore::lireXtream()), jean());
}

TEST_F(CredentialsScreenTest, FailuresShowTheirTextAndStoreNothing)
{
    struct Case
    {
        const char *name;
        QString mode;
        QString m3u;
        QString user;
        QString password;
        QString host; // empty: the fake provider
        QString message; // empty: m3uStaticUnsupported
        bool requests;
    };
    const Case cases[] = {
        {"link without get.php", "m3u", "http://h.example:8080/playlist.m3u?username=u&password=p", {}, {}, {}, {},
         false},
        {"link without a password", "m3u", "http://h.example:8080/get.php?username=u&type=m3u", {}, {}, {}, {}, false},
        {"link without a user name", "m3u", "http://h.example/get.php?password=p", {}, {}, {}, {}, false},
        {"wrong password", "xtream", {}, "jean", "nope", {}, kUnreachable, true},
        {"unknown user", "xtream", {}, "paul", "s3cret", {}, kUnreachable, true},
        {"nothing listens", "xtream", {}, "jean", "s3cret", "http://127.0.0.1:9", kUnreachable, false},
    };
    const QString unsupported = AppLocalizations::of(nullptr)->m3uStaticUnsupported();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = m_provider.requests().size();
        m_state.setMode(c.mode);
        m_state.setM3uUrl(c.m3u);
        fillXtream(c.user, c.host.isEmpty() ? m_provider.baseUrl() : c.host, c.password);
        m_state.setMode(c.mode);
        QSignalSpy errors(&m_state, &CredentialsScreenState::errorToShow);
        QSignalSpy opening(&m_state, &CredentialsScreenState::replaceWith);
        submit();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors.first().at(0).toString(), c.message.isEmpty() ? unsupported : c.message);
        EXPECT_TRUE(opening.isEmpty());
        EXPECT_EQ(m_provider.requests().size() > before, c.requests);
        EXPECT_FALSE(m_store->text.has_value());
        EXPECT_FALSE(Preferences::instance().containsKey(QStringLiteral("login_mode")));
        EXPECT_FALSE(ContentProvider::instance()->api().has_value());
    }
}

TEST_F(CredentialsScreenTest, BlankFieldsAreRequiredAndNothingStarts)
{
    const QString required = AppLocalizations::of(nullptr)->fieldRequired();
    fillXtream(QStringLiteral("  "), QString(), QStringLiteral("pw"));
    m_state.setPlaylistName(QStringLiteral("\t"));
    QSignalSpy loading(&m_state, &CredentialsScreenState::loadingChanged);
    m_state._submit();
    EXPECT_EQ(m_state.fieldErrors(), (QVariantMap{{QStringLiteral("playlist"), required},
                                                  {QStringLiteral("username"), required},
                                                  {QStringLiteral("host"), required}}));
    EXPECT_TRUE(loading.isEmpty());

    // Only the fields shown count; the errors stay until the next submit.
    m_state.setMode(QStringLiteral("m3u"));
    m_state.setPlaylistName(QStringLiteral("Salon"));
    EXPECT_EQ(m_state.fieldErrors().size(), 3);
    m_state._submit();
    EXPECT_EQ(m_state.fieldErrors(), (QVariantMap{{QStringLiteral("m3uUrl"), required}}));
    EXPECT_TRUE(loading.isEmpty());
    EXPECT_TRUE(m_provider.requests().isEmpty());
}

TEST_F(CredentialsScreenTest, FailedCloudSaveStopsOnlyAChangeOfPlaylistAndItsErrorIsLoggedMasked)
{
    AuthService::resetForTests(CloudUser{QStringLiteral("cloud-1")});
    int saves = 0;
    CredentialsScreenState::setCloudSaveForTests(
        [&saves](QString, QString, QString, QString, QString) -> QCoro::Task<bool> {
            ++saves;
            throw NetworkException(QStringLiteral(
                "Exception: échec de https://cloud.example/save?username=jean&password=s3cret (refusé)"));
            co_return true;
        });
    const QString masked = QStringLiteral("Backend save failed: échec de [URL] (refusé)");

    // Another playlist is stored: nothing is stored, the bar says network error.
    storeSignatureOf({QStringLiteral("Avant"), QStringLiteral("marie"), m_provider.baseUrl(), QStringLiteral("pw")});
    fillXtream(QStringLiteral("jean"), m_provider.baseUrl(), QStringLiteral("s3cret"));
    QSignalSpy errors(&m_state, &CredentialsScreenState::errorToShow);
    QSignalSpy opening(&m_state, &CredentialsScreenState::replaceWith);
    {
        test::LogCapture log;
        submit();
        EXPECT_EQ(log.linesStartingWith(QStringLiteral("Backend save failed: ")), QStringList{masked});
        EXPECT_FALSE(log.anyContains(QStringLiteral("s3cret")));
    }
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().at(0).toString(), AppLocalizations::of(nullptr)->networkError());
    EXPECT_TRUE(opening.isEmpty());
    EXPECT_FALSE(m_store->text.has_value());

    // The same playlist (another password is no other playlist): it goes on.
    storeSignatureOf({QStringLiteral("Avant"), QStringLiteral("JEAN"), m_provider.baseUrl() + QStringLiteral("/"),
                      QStringLiteral("old")});
    submit();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(opening.size(), 1);

    // No stored signature: it goes on too.
    Preferences::instance().remove(QStringLiteral("playlist_signature"));
    m_store->text.reset();
    submit();
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(opening.size(), 2);
    EXPECT_EQ(test::await(CredentialsStore::lireXtream()), jean());
}

TEST_F(CredentialsScreenTest, ShownErrorsLoseTheirExceptionPrefixAndTheirCredentials)
{
    struct Case
    {
        QString raw;
        QString shown;
    };
    const Case cases[] = {
        {"Exception: disque plein", "disque plein"},
        {"StorageException: Exception: x", "StorageException: x"},
        {"lecture de http://jean:s3cret@h.example:8080/player_api.php?username=jean&password=s3cret impossible",
         "lecture de [URL] impossible"},
        {"refus (username=jean&password=s3cret)", "refus (username=***&password=***"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CredentialsScreenState::errorShown(AppException(c.raw)), c.shown);

    // A failure of the protected store reaches the bar as such.
    m_store->failing = true;
    fillXtream(QStringLiteral("jean"), m_provider.baseUrl(), QStringLiteral("s3cret"));
    QSignalSpy errors(&m_state, &CredentialsScreenState::errorToShow);
    submit();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(errors.first().at(0).toString().startsWith(QStringLiteral("Exception: ")));
    EXPECT_FALSE(Preferences::instance().containsKey(QStringLiteral("login_mode")));
}

TEST_F(CredentialsScreenTest, AScreenClosedDuringTheSubmitStillStoresButNeitherNavigatesNorShows)
{
    auto *state = new CredentialsScreenState;
    state->setPlaylistName(QStringLiteral("Salon"));
    state->setUsername(QStringLiteral("jean"));
    state->setHost(m_provider.baseUrl());
    state->setPassword(QStringLiteral("s3cret"));
    QSignalSpy opening(state, &CredentialsScreenState::replaceWith);
    state->_submit();
    delete state;
    QTRY_VERIFY_WITH_TIMEOUT(Preferences::instance().containsKey(QStringLiteral("playlist_signature")), 10000);
    QTest::qWait(50);
    EXPECT_TRUE(opening.isEmpty());
    EXPECT_FALSE(ContentProvider::instance()->api().has_value());
}

TEST_F(CredentialsScreenTest, KeysFollowTheFocusOrderOfTheMode)
{
    struct Case
    {
        const char *mode;
        const char *node;
        int key;
        const char *focus; // "" passes on
    };
    const Case cases[] = {
        {"xtream", "xtreamMode", Qt::Key_Down, "playlist"},
        {"xtream", "m3uMode", Qt::Key_Down, "playlist"},
        {"xtream", "xtreamMode", Qt::Key_Up, ""},
        {"xtream", "m3uMode", Qt::Key_Up, ""},
        {"xtream", "xtreamMode", Qt::Key_Left, ""},
        {"xtream", "playlist", Qt::Key_Down, "username"},
        {"xtream", "playlist", Qt::Key_Up, "xtreamMode"},
        {"xtream", "host", Qt::Key_Up, "username"},
        {"xtream", "password", Qt::Key_Down, "submit"},
        {"xtream", "password", Qt::Key_Return, ""},
        {"xtream", "username", Qt::Key_A, ""},
        {"xtream", "submit", Qt::Key_Up, "password"},
        {"xtream", "submit", Qt::Key_Down, ""},
        {"xtream", "submit", Qt::Key_Return, ""},
        {"m3u", "playlist", Qt::Key_Up, "xtreamMode"},
        {"m3u", "playlist", Qt::Key_Down, "m3uUrl"},
        {"m3u", "m3uUrl", Qt::Key_Down, "submit"},
        {"m3u", "submit", Qt::Key_Up, "m3uUrl"},
        // A field the mode does not show is in no order.
        {"m3u", "username", Qt::Key_Down, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.node + " " + std::to_string(c.key));
        m_state.setMode(QString::fromLatin1(c.mode));
        EXPECT_EQ(m_state._keyDown(QString::fromLatin1(c.node), c.key), QString::fromLatin1(c.focus));
    }
    // Repeats pass on.
    m_state.setMode(QStringLiteral("xtream"));
    EXPECT_EQ(m_state._keyDown(QStringLiteral("playlist"), Qt::Key_Down, true), QString());

    // OK on a mode button sets the mode in place; the fields keep their text.
    m_state.setUsername(QStringLiteral("jean"));
    for (const int key : {int(Qt::Key_Select), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        EXPECT_EQ(m_state._keyDown(QStringLiteral("m3uMode"), key), QStringLiteral("m3uMode"));
        EXPECT_EQ(m_state.mode(), QStringLiteral("m3u"));
        EXPECT_EQ(m_state._keyDown(QStringLiteral("xtreamMode"), key), QStringLiteral("xtreamMode"));
        EXPECT_EQ(m_state.mode(), QStringLiteral("xtream"));
    }
    EXPECT_EQ(m_state.username(), QStringLiteral("jean"));
}

TEST_F(CredentialsScreenTest, ConfirmingAFieldMovesOnAndOnlyTheLastSubmits)
{
    fillXtream(QStringLiteral("jean"), m_provider.baseUrl(), QStringLiteral("s3cret"));
    EXPECT_EQ(m_state._advanceOrSubmit(QStringLiteral("playlist")), QStringLiteral("username"));
    EXPECT_EQ(m_state._advanceOrSubmit(QStringLiteral("password")), QStringLiteral("submit"));
    EXPECT_FALSE(m_state.loading());
    m_state.setMode(QStringLiteral("m3u"));
    EXPECT_EQ(m_state._advanceOrSubmit(QStringLiteral("m3uUrl")), QStringLiteral("submit"));
    EXPECT_FALSE(m_state.loading());

    // Nothing after it: the submit runs.
    m_state.setMode(QStringLiteral("xtream"));
    QSignalSpy opening(&m_state, &CredentialsScreenState::replaceWith);
    EXPECT_EQ(m_state._advanceOrSubmit(QStringLiteral("submit")), QString());
    EXPECT_TRUE(m_state.loading());
    EXPECT_TRUE(opening.wait(10000));
}

TEST_F(CredentialsScreenTest, BackPopsOrOpensTheHomeShellOnItsFirstTab)
{
    QSignalSpy popping(&m_state, &CredentialsScreenState::popRequested);
    QSignalSpy opening(&m_state, &CredentialsScreenState::replaceWith);
    m_state._retour(true);
    EXPECT_EQ(popping.size(), 1);
    EXPECT_TRUE(opening.isEmpty());

    m_state._retour(false);
    ASSERT_EQ(opening.size(), 1);
    EXPECT_EQ(opening.first().at(0).toUrl(), QUrl(QStringLiteral("qrc:/Zuvex/screens/home/HomeShell.qml")));
    EXPECT_EQ(opening.first().at(1).toMap().value(QStringLiteral("firstTab")).toInt(), 0);
    EXPECT_EQ(opening.first().at(1).toMap().value(QStringLiteral("localeProvider")).value<QObject *>(), &m_locale);
}

TEST_F(CredentialsScreenTest, OnATvTheScreenGivesWayToThePairingAndALoginOpensTheTvHome)
{
    QSignalSpy opening(&m_state, &CredentialsScreenState::replaceWith);
    m_state._redirectIfTv();
    EXPECT_TRUE(opening.isEmpty());

    DeviceType::resetForTests([]() -> QCoro::Task<bool> { co_return true; });
    ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
    m_state._redirectIfTv();
    ASSERT_EQ(opening.size(), 1);
    EXPECT_EQ(opening.first().at(0).toUrl(), QUrl(QStringLiteral("qrc:/Zuvex/screens/tv/TVPairingScreen.qml")));
    EXPECT_EQ(opening.first().at(1).toMap().value(QStringLiteral("localeProvider")).value<QObject *>(), &m_locale);
    EXPECT_TRUE(m_provider.requests().isEmpty());

    fillXtream(QStringLiteral("jean"), m_provider.baseUrl(), QStringLiteral("s3cret"));
    submit();
    ASSERT_EQ(opening.size(), 2);
    EXPECT_EQ(opening.last().at(0).toUrl(), QUrl(QStringLiteral("qrc:/Zuvex/frame/TVRouter.qml")));
}

TEST_F(CredentialsScreenTest, TheFormScrollsAFocusedElementToThreeTenthsOfTheView)
{
    EXPECT_DOUBLE_EQ(CredentialsScreenState::scrollTarget(600, 50, 400, 1200), 600 - 0.3 * 350);
    EXPECT_DOUBLE_EQ(CredentialsScreenState::scrollTarget(20, 50, 400, 1200), 0);
    EXPECT_DOUBLE_EQ(CredentialsScreenState::scrollTarget(1150, 50, 400, 1200), 800);
    EXPECT_DOUBLE_EQ(CredentialsScreenState::scrollTarget(100, 50, 400, 300), 0);
}
