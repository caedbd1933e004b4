/*
 * Tests the TV settings screen's state object: its card texts, the hardware decoding switch and
 * above all the sign-out. For the sign-out, pairedWithData() fills the secure store, the
 * preferences, the databases and the provider in memory, and the tests then compare what is left.
 * Order matters as much as the result: the protected login has to be erased before the keys that
 * describe the account, so that a failed erase leaves the user signed in. WatchedSecureStore makes
 * that order visible and can slow down or fail the erase.
 */
#include "screens/tv/tv_settings_screen.h"

#include "core/errors.h"
#include "frame/locale_provider.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "platform/version_info.h"
#include "player/player_factory.h"
#include "services/player_prefs_service.h"
#include "services/playlist_identity.h"

#include "fresh_services.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QCoroTimer>

#include <sqlite3.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

const XtreamCredentials kSettingsLogin{QStringLiteral("Salon"), QStringLiteral("jean"), QStringLiteral("http://a.example:8080"),
                               QStringLiteral("pw")};
const QList<XtCategory> kSettingsCategories{{QStringLiteral("1"), QStringLiteral("Action"), 0}};

// The protected store, which also notes what the preferences held when the
// record was deleted, and can answer late or fail.
class WatchedSecureStore final : public SecureStorage
{
public:
    QCoro::Task<std::optional<QString>> lire() override { co_return std::optional<QString>(text); }
    QCoro::Task<> ecrire(QString t) override
    {
        text = t;
        co_return;
    }
    QCoro::Task<> effacer() override
    {
        // Noted first, before any wait or failure, so the list shows the preferences as they were
        // when the erase was asked for.
        keysAtDeletion = Preferences::instance().keys();
        // The pause hands control back to the caller in the middle of a sign-out, which lets a
        // test destroy the screen at that point.
        if (slow)
            co_await QCoro::sleepFor(20ms);
        // Throws before the text is touched: a failed erase leaves the login in place.
        if (failing)
            throw StorageException(QStringLiteral("trousseau verrouillé"));
        text.reset();
    }

    std::optional<QString> text;
    QStringList keysAtDeletion;
    bool slow = false;
    bool failing = false;
};

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Every file under the data folder, relative to it.
QStringList dataFiles()
{
    QStringList out;
    // Hidden files are included so that a leftover with a leading dot is not missed.
    QDirIterator it(dataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dataFolder()).relativeFilePath(it.next());
    // The iterator promises no order, so the list is sorted.
    out.sort();
    return out;
}

// Table name -> number of rows, for every table of a database file.
QMap<QString, int> rowCounts(const QString &path)
{
    QMap<QString, int> out;
    sqlite3 *db = nullptr;
    // Read-only opening fails on a missing file instead of creating an empty database. The result
    // is then an empty map, which callers can tell from tables that hold no rows.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed all
        // the same.
        sqlite3_close(db);
        return out;
    }
    QStringList tables;
    sqlite3_stmt *st = nullptr;
    // SQLite's own tables are left out, as their rows are bookkeeping and not user data.
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
                       &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    // The names are read to the end and their statement is finalized first, because the same st is
    // used again for each count.
    for (const QString &table : std::as_const(tables)) {
        const QByteArray sql = "SELECT COUNT(*) FROM \"" + table.toUtf8() + "\"";
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            out.insert(table, sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

class TvSettingsScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The preferences file lies in the data folder itself, so dataFiles() sees it together
        // with the databases.
        test::resetServices(QDir(dataFolder()).filePath(QStringLiteral("preferences.json")));
        ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
        CredentialsStore::setStorage(m_store);
        PlayerPrefsService::resetForTests();
    }
    void TearDown() override
    {
        // The storage and the player settings are static, so each test has to give them back.
        CredentialsStore::resetForTests();
        PlayerPrefsService::resetForTests();
    }

    // A TV paired with account 7, with its login, catalogue, favourites,
    // hidden categories and a resume position, beside the settings that
    // outlive a sign-out.
    void pairedWithData()
    {
        // Most of what follows must be gone after a sign-out. The exceptions are the device id and
        // the settings written from "lang" on.
        Preferences &p = Preferences::instance();
        ASSERT_TRUE(test::await(CredentialsStore::ecrireXtream(kSettingsLogin)));
        // A readable copy of the login beside the protected one, written straight into the
        // preferences. A sign-out has to remove both.
        p.setString(QStringLiteral("xtream_creds"), QStringLiteral("{\"old\":\"clear copy\"}"));
        p.setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
        p.setString(QStringLiteral("m3u_creds"), QStringLiteral("{}"));
        // Kept so that a test can tell the same device id from one newly made after the sign-out.
        m_deviceId = test::await(TvDeviceService::deviceId());
        test::await(TvDeviceService::memoriserCompte(7, SyncIdentity::signOutEpoch()));
        test::await(SyncIdentity::poserTv(7, QStringLiteral("uid"), SyncIdentity::signOutEpoch()));
        test::await(PlaylistIdentity::reconcilier(kSettingsLogin));
        test::await(CatalogCache::ecrire(7, CatalogKind::liveCategories, kSettingsCategories, QString()));
        test::await(FavoritesService::toggleLive(5, QStringLiteral("TF1")));
        test::await(HiddenCategoriesService::toggleMovies(QStringLiteral("12")));
        test::await(PlaybackProgressService::enregistrer(7, QStringLiteral("movie"), 42, 0, 600, 5400,
                                                         QStringLiteral("Film"), QString()));
        p.setString(QStringLiteral("lang"), QStringLiteral("de"));
        p.setString(QStringLiteral("tri_catalogue"), QStringLiteral("az"));
        p.setString(QStringLiteral("abonnement_v1"), QStringLiteral("{}"));
        // Set to the opposite of its default, so that a stored value exists and its survival can
        // be seen.
        PlayerPrefsService::setHardwareDecoding(false);
        // The provider holds account and login in memory, apart from the stores above, and has to
        // be cleared separately.
        ContentProvider::instance()->setActiveAccount(7);
        ContentProvider::instance()->setCredentials(kSettingsLogin);
    }

    std::shared_ptr<WatchedSecureStore> m_store = std::make_shared<WatchedSecureStore>();
    QString m_deviceId;
};

} // namespace

TEST_F(TvSettingsScreenTest, CardTextsFollowTheirRules)
{
    // The separator appears only between two filled parts: a missing name or user leaves the other
    // alone, and two empty ones give an empty text.
    const struct
    {
        const char *name, *user, *expected;
    } accounts[] = {
        {"Salon", "jean", "Salon  ·  jean"},
        {"", "jean", "jean"},
        {"Salon", "", "Salon"},
        {"", "", ""},
    };
    for (const auto &c : accounts)
        EXPECT_EQ(TvSettingsScreenState::formatAccountText(QString::fromUtf8(c.name), QString::fromUtf8(c.user)),
                  QString::fromUtf8(c.expected));

    // The part after the plus sign is the build number and goes in brackets. An empty version
    // stays empty rather than giving empty brackets.
    EXPECT_EQ(TvSettingsScreenState::formatVersionText(QStringLiteral("1.4.2+17")), QStringLiteral("1.4.2 (17)"));
    EXPECT_EQ(TvSettingsScreenState::formatVersionText(QString()), QString());

    EXPECT_EQ(TvSettingsScreenState::nativeName(QStringLiteral("ar")), QStringLiteral("العربية"));
    EXPECT_EQ(TvSettingsScreenState::nativeName(QStringLiteral("fr")), QStringLiteral("Français"));
    // A language code without a known name is shown as it is.
    EXPECT_EQ(TvSettingsScreenState::nativeName(QStringLiteral("pt")), QStringLiteral("pt"));
}

TEST_F(TvSettingsScreenTest, AccountCardFollowsTheCatalogueHolder)
{
    TvSettingsScreenState state;
    // With no login the card shows a dash, although formatAccountText() gives an empty text for
    // empty parts.
    EXPECT_EQ(state.accountText(), QStringLiteral("—"));
    EXPECT_FALSE(state.hasClient());

    QSignalSpy changed(&state, &TvSettingsScreenState::accountChanged);
    ContentProvider::instance()->setCredentials(kSettingsLogin);
    // Setting a login may announce more than one change, so only the lower bound is checked.
    EXPECT_GE(changed.size(), 1);
    EXPECT_EQ(state.accountText(), QStringLiteral("Salon  ·  jean"));
    EXPECT_TRUE(state.hasClient());
}

TEST_F(TvSettingsScreenTest, VersionAndLanguageTiles)
{
    TvSettingsScreenState state;
    // The version is read by start(), not by the constructor.
    EXPECT_EQ(state.versionText(), QString());
    state.start();
    EXPECT_EQ(state.versionText(), TvSettingsScreenState::formatVersionText(platform::productVersion()));
    EXPECT_FALSE(state.versionText().isEmpty());

    LocaleProvider locale;
    state.setLocaleProvider(&locale);
    // A fresh provider gives French. The tile then follows the provider's own change, with exactly
    // one signal and no call on the state.
    EXPECT_EQ(state.languageName(), QStringLiteral("Français"));
    QSignalSpy changed(&state, &TvSettingsScreenState::languageChanged);
    test::await(locale.setLocale(QStringLiteral("de")));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(state.languageName(), QStringLiteral("Deutsch"));
}

TEST_F(TvSettingsScreenTest, HardwareDecodingSwitchIsStoredAndReachesTheNextPlayer)
{
    TvSettingsScreenState state;
    QSignalSpy changed(&state, &TvSettingsScreenState::hardwareDecodingChanged);
    // The rest of the test relies on decoding being on at first, so it stops here if it is not.
    ASSERT_TRUE(state.hardwareDecoding());
    EXPECT_EQ(state.hardwareDecodingKey(), QStringLiteral("hwDecodingOn"));

    state.toggleHardwareDecoding();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(state.hardwareDecodingKey(), QStringLiteral("hwDecodingOff"));
    EXPECT_EQ(Preferences::instance().getBool(QStringLiteral("player_hardware_decoding")), false);
    // The player options are worked out at the time of the call, so the switch takes effect with
    // the next player. Off gives hwdec=no, on gives auto-safe, checked once for films and once for
    // live.
    EXPECT_TRUE(PlayerFactory::mpvOptions(PlaybackKind::vod).contains(std::pair(QStringLiteral("hwdec"), QStringLiteral("no"))));

    state.toggleHardwareDecoding();
    EXPECT_TRUE(PlayerFactory::mpvOptions(PlaybackKind::live)
                    .contains(std::pair(QStringLiteral("hwdec"), QStringLiteral("auto-safe"))));
}

TEST_F(TvSettingsScreenTest, CancelOrDismissChangesNothing)
{
    pairedWithData();
    // Taken after the set-up, so any key added or removed by a cancelled dialog shows up in the
    // comparison.
    const QStringList keys = Preferences::instance().keys();
    TvSettingsScreenState state;
    QSignalSpy out(&state, &TvSettingsScreenState::signedOut);

    state._confirmDisconnect();
    EXPECT_TRUE(state.confirming());
    state.answerConfirmation(false);
    EXPECT_FALSE(state.confirming());
    // Leaves time for a sign-out started by mistake to do visible work before the checks.
    QTest::qWait(50);

    EXPECT_EQ(out.size(), 0);
    EXPECT_EQ(Preferences::instance().keys(), keys);
    EXPECT_TRUE(m_store->text.has_value());
    EXPECT_TRUE(ContentProvider::instance()->hasCredentials());
}

TEST_F(TvSettingsScreenTest, SignOutLeavesOnlyTheDeviceAndTheSettings)
{
    pairedWithData();
    TvSettingsScreenState state;
    QSignalSpy out(&state, &TvSettingsScreenState::signedOut);
    // Read before the sign-out, to see afterwards that clearing the favourites moved it on.
    const int favourites = FavoritesService::revision();

    state._confirmDisconnect();
    state.answerConfirmation(true);
    // The run may end before the wait starts when the database answers first.
    if (out.isEmpty()) {
        ASSERT_TRUE(out.wait(20000));
    }
    EXPECT_EQ(out.size(), 1);

    // The protected record went first: the keys of the later steps were
    // still there when it did.
    for (const char *key : {"m3u_creds", "login_mode", "tv_account_id", "playlist_signature", "sync_tv_uid"})
        EXPECT_TRUE(m_store->keysAtDeletion.contains(QString::fromLatin1(key))) << key;
    // The readable copy is the exception to that order: it was already gone when the protected
    // record was erased.
    EXPECT_FALSE(m_store->keysAtDeletion.contains(QStringLiteral("xtream_creds")));

    // The secret store, the preferences (in memory and on disk), the data
    // folder and the databases' rows.
    EXPECT_FALSE(m_store->text.has_value());
    // Preferences may still be waiting to be written, so they are flushed before the file is read.
    test::await(Preferences::instance().flush());
    // The four settings and the device id, five keys in all. An exact comparison also catches a
    // key that should have been removed but is not named in this test.
    QStringList expected{"lang", "player_hardware_decoding", "tri_catalogue", "abonnement_v1", "tv_device_id"};
    expected.sort();
    QStringList keys = Preferences::instance().keys();
    keys.sort();
    EXPECT_EQ(keys, expected);
    QFile file(Preferences::instance().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList onDisk = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("values")).toObject().keys();
    onDisk.sort();
    EXPECT_EQ(onDisk, expected);
    // Asking for the id would make a new one if it had been lost, so it is compared with the one
    // from before.
    EXPECT_EQ(test::await(TvDeviceService::deviceId()), m_deviceId);

    const QStringList allowed{"preferences.json", "databases/zuvex_catalogue.db", "databases/zuvex_progression.db"};
    for (const QString &path : dataFiles()) {
        // SQLite's side files end in -wal or -shm. Cutting at the dash turns
        // databases/zuvex_catalogue.db-wal into databases/zuvex_catalogue.db, so they pass along
        // with their database.
        const QString base = path.section(u'-', 0, 0);
        EXPECT_TRUE(allowed.contains(base)) << path.toStdString();
        // Only the database itself is opened for counting, not its side files.
        if (base.endsWith(QStringLiteral(".db")) && path == base) {
            const QMap<QString, int> counts = rowCounts(QDir(dataFolder()).filePath(path));
            // An empty map means the file could not be read or has no tables, and the loop below
            // would then pass without checking a single row.
            EXPECT_FALSE(counts.isEmpty()) << path.toStdString();
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                EXPECT_EQ(it.value(), 0) << path.toStdString() << " " << it.key().toStdString();
        }
    }
    // Makes sure the loop above had the catalogue database to look at.
    EXPECT_TRUE(dataFiles().contains(QStringLiteral("databases/zuvex_catalogue.db")));

    EXPECT_FALSE(ContentProvider::instance()->hasCredentials());
    EXPECT_FALSE(SyncIdentity::tvUid().has_value());
    EXPECT_GT(FavoritesService::revision(), favourites);
}

// A protected record that cannot be deleted (a keyring locked at that
// moment) is no sign-out: the login stays stored, the user stays signed in
// and reads why, and the log says it.
TEST_F(TvSettingsScreenTest, ALoginThatCannotBeErasedStopsTheSignOut)
{
    pairedWithData();
    m_store->failing = true;
    TvSettingsScreenState state;
    QSignalSpy out(&state, &TvSettingsScreenState::signedOut);
    QSignalSpy failed(&state, &TvSettingsScreenState::signOutFailed);
    test::LogCapture log;

    // Called directly rather than through the dialog, so the returned false can be checked. The
    // signal and the log lines are there once the await ends.
    EXPECT_FALSE(test::await(TvSettingsScreenState::signOut(&state)));
    EXPECT_TRUE(out.isEmpty());
    ASSERT_EQ(failed.size(), 1);
    // The store's own message reaches the user after the error label, and the log carries the same
    // reason.
    EXPECT_EQ(failed.first().at(0).toString(),
              L10n::instance()->catalogue()->errorLabel() + QStringLiteral(" : trousseau verrouillé"));
    EXPECT_EQ(log.linesStartingWith("CredentialsStore:"),
              QStringList{QStringLiteral("CredentialsStore: effacement chiffré impossible (trousseau verrouillé)")});
    EXPECT_EQ(log.linesStartingWith("TvSettingsScreen:"),
              QStringList{QStringLiteral("TvSettingsScreen: déconnexion interrompue (trousseau verrouillé)")});
    EXPECT_TRUE(m_store->text.has_value());
    Preferences &p = Preferences::instance();
    // The erase failed before the later steps ran, so login mode, account and signature are all
    // still there and match the login that stayed.
    EXPECT_EQ(p.getString(QStringLiteral("login_mode")), QStringLiteral("xtream"));
    EXPECT_EQ(p.getInt(QStringLiteral("tv_account_id")), 7);
    EXPECT_TRUE(p.containsKey(QStringLiteral("playlist_signature")));
    EXPECT_EQ(SyncIdentity::tvAccountId(), 7);
    EXPECT_TRUE(ContentProvider::instance()->hasCredentials());
}

TEST_F(TvSettingsScreenTest, ScreenGoneMidwayClearsStoresButNotTheHolder)
{
    pairedWithData();
    // Without the pause in the erase, the run could be over before the screen is destroyed.
    m_store->slow = true;
    auto state = std::make_unique<TvSettingsScreenState>();
    QSignalSpy out(state.get(), &TvSettingsScreenState::signedOut);
    QCoro::Task<bool> run = TvSettingsScreenState::signOut(state.get());
    // The task belongs to the test and not to the screen, so it carries on after the state is
    // gone.
    state.reset();

    // The sign-out still counts as done: the stores are cleared to the end, and only the steps
    // that need the screen are left out.
    EXPECT_TRUE(test::await(std::move(run)));
    EXPECT_EQ(out.size(), 0);
    EXPECT_FALSE(Preferences::instance().containsKey(QStringLiteral("sync_tv_uid")));
    EXPECT_FALSE(Preferences::instance().containsKey(QStringLiteral("playlist_signature")));
    // The provider in memory keeps its login, as clearing it is one of the steps tied to a living
    // screen.
    EXPECT_TRUE(ContentProvider::instance()->hasCredentials());
}
