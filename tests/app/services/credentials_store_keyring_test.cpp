// The credential record against a real Secret Service (gnome-keyring on this
// test's own session bus), reached through the secure-storage plug-in served
// in process by the test host.
#include "core/errors.h"
#include "core/preferences.h"
#include "keyring_lock.h"
#include "log_capture.h"
#include "plugin_test_host.h"
#include "secure_storage.h"
#include "services/credentials_store.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QCborMap>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QCoroTask>
#include <QCoroTimer>

namespace {

// The same key names both places a record can be: the clear copy in the preferences, which the
// tests plant or look for, and the item that secret-tool looks up by its "key" attribute.
const QString kStoreKey = QStringLiteral("xtream_creds");

// Only the password varies, so two records made here differ in that member alone. The name and
// some of the passwords hold non-ASCII characters, which carries UTF-8 through the JSON text, the
// plug-in and the keyring.
XtreamCredentials credentialsWith(const QString &password)
{
    return {QStringLiteral("Salon ✓"), QStringLiteral("jean"), QStringLiteral("http://iptv.example:8080/"), password};
}

// What the Secret Service holds, asked by another program than ours.
std::optional<QString> keyringText()
{
    // A tool that cannot start, runs past 60 s, crashes or exits with a code other than 0 gives
    // nullopt, just as a missing item does. The tests therefore also expect a text from this
    // helper at a point where the item must exist.
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("key"), kStoreKey});
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Whether `secret` appears in clear in any file below `folder`.
bool inClearUnder(const QString &folder, const QString &secret)
{
    // Hidden and system entries are left out by QDirIterator unless asked for, and a settings or
    // keyring folder is often hidden. The search compares raw UTF-8 bytes, so it finds the secret
    // inside JSON or binary files as well.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret.toUtf8()))
            return true;
    }
    return false;
}

// Googletest builds a new fixture for each case, so preferences folder and plug-in host are fresh
// each time. The keyring is not, which is why SetUp empties it through the service itself.
class CredentialsStoreKeyring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The preferences move to the temporary file first, because forgetting the record below
        // also removes the preference key. The plug-in must likewise be registered before that
        // call, which reaches the keyring through it.
        Preferences::reloadForTests(m_prefs.filePath(QStringLiteral("preferences.json")));
        CredentialsStore::resetForTests();
        m_host.registerPlugin("secure_storage", &zuvexRegisterSecureStorage);
        // Cases may share one process, and so one keyring. The case without
        // a secret service has none to clear.
        try {
            test::await(CredentialsStore::oublierXtream());
        } catch (const StorageException &) {
        }
    }
    // Some cases install their own store with setStorage and do not take it out again; this reset
    // runs after them whether they passed or failed.
    void TearDown() override { CredentialsStore::resetForTests(); }

    static Preferences &prefs() { return Preferences::instance(); }
    static std::optional<XtreamCredentials> readStored() { return test::await(CredentialsStore::lireXtream()); }
    static bool hasPlaylist() { return test::await(CredentialsStore::aUnePlaylist()); }
    // Writes straight to the store in use, past the JSON encoding and the read-back check of
    // ecrireXtream. That lets a case plant texts the service would not write itself, such as an
    // empty one or broken JSON.
    static void storeAsIs(const QString &text) { test::await(CredentialsStore::stockage().ecrire(text)); }

    QTemporaryDir m_prefs;
    test::PluginTestHost m_host;
};

// Stores through the platform store, then lets another writer's text land
// before the read-back, as a second program writing the same item would.
class OverwrittenStore final : public SecureStorage
{
public:
    QCoro::Task<std::optional<QString>> lire() override { return m_platform.lire(); }
    QCoro::Task<> ecrire(QString text) override
    {
        // Both writes are awaited before the task ends, so the caller's read-back is sure to find
        // the second text. That text is valid JSON and not empty: only comparing it with what was
        // written can reveal the change.
        co_await m_platform.ecrire(text);
        co_await m_platform.ecrire(QStringLiteral("{\"username\":\"autre\"}"));
    }
    QCoro::Task<> effacer() override { return m_platform.effacer(); }

private:
    StockagePlateforme m_platform;
};

// A protected store in memory whose writes take a while, so that calls
// overlap.
class SlowStore final : public SecureStorage
{
public:
    QCoro::Task<std::optional<QString>> lire() override
    {
        const std::optional<QString> copy = text;
        co_return copy;
    }
    QCoro::Task<> ecrire(QString fresh) override
    {
        // The sleep comes before the assignment, so for 50 ms lire() still gives the old text. An
        // operation that did not wait for its turn would run inside that gap.
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
        text = std::move(fresh);
    }
    QCoro::Task<> effacer() override
    {
        // There is nothing to await here; the co_return is what makes this function a coroutine
        // and gives the caller a task.
        text.reset();
        co_return;
    }

    // Public so that a case holding the store can check its content without another call to the
    // service. Nullopt means no record.
    std::optional<QString> text;
};

} // namespace

TEST_F(CredentialsStoreKeyring, KeepsTheRecordInTheSecretServiceOnlyUntilForgotten)
{
    const XtreamCredentials creds = credentialsWith(QStringLiteral("s3cret-Été"));
    EXPECT_FALSE(hasPlaylist());
    EXPECT_EQ(readStored(), std::nullopt);

    EXPECT_TRUE(test::await(CredentialsStore::ecrireXtream(creds)));
    // The raw text is compared, not the decoded record: the keyring must hold exactly what
    // toJson() gives.
    EXPECT_EQ(keyringText(), QString::fromUtf8(creds.toJson()));
    EXPECT_FALSE(prefs().containsKey(kStoreKey));
    // Preferences still waiting to be written must reach the disk before the folders are searched,
    // or a clear copy could be missed.
    test::await(prefs().flush());
    EXPECT_FALSE(inClearUnder(test::scratchDir(), creds.password));
    EXPECT_FALSE(inClearUnder(m_prefs.path(), creds.password));
    EXPECT_EQ(readStored(), creds);
    EXPECT_TRUE(hasPlaylist());

    // A new login replaces the old one.
    const XtreamCredentials other = credentialsWith(QStringLiteral("autre"));
    EXPECT_TRUE(test::await(CredentialsStore::ecrireXtream(other)));
    EXPECT_EQ(readStored(), other);

    // A clear copy is planted beside the protected record, so that forgetting has two places to
    // empty. If either were left, the next read would bring the login back.
    prefs().setString(kStoreKey, QString::fromUtf8(creds.toJson()));
    test::await(CredentialsStore::oublierXtream());
    EXPECT_FALSE(prefs().containsKey(kStoreKey));
    EXPECT_EQ(keyringText(), std::nullopt);
    EXPECT_EQ(readStored(), std::nullopt);
    EXPECT_FALSE(hasPlaylist());

    // An M3U login counts as a playlist whatever it holds, but is no Xtream record.
    prefs().setString(QStringLiteral("m3u_creds"), QString());
    EXPECT_TRUE(hasPlaylist());
    EXPECT_EQ(readStored(), std::nullopt);
}

TEST_F(CredentialsStoreKeyring, MovesALegacyClearCopyIntoTheSecretServiceOnFirstRead)
{
    const XtreamCredentials legacy = credentialsWith(QStringLiteral("ancien"));
    // The keyring already holds another record, "plus-ancien". The clear copy "ancien" must win:
    // it is returned and takes the place of the protected text.
    storeAsIs(QString::fromUtf8(credentialsWith(QStringLiteral("plus-ancien")).toJson()));
    prefs().setString(kStoreKey, QString::fromUtf8(legacy.toJson()));

    EXPECT_EQ(readStored(), legacy);
    EXPECT_FALSE(prefs().containsKey(kStoreKey));
    EXPECT_EQ(keyringText(), QString::fromUtf8(legacy.toJson()));
    // The clear copy is gone by now, so this second read can only be answered by the keyring.
    EXPECT_EQ(readStored(), legacy);

    // Through hasPlaylist too, without decoding: a clear copy that is not
    // JSON still counts and is moved.
    prefs().setString(kStoreKey, QStringLiteral("pas du json"));
    EXPECT_TRUE(hasPlaylist());
    EXPECT_FALSE(prefs().containsKey(kStoreKey));
    EXPECT_EQ(keyringText(), QStringLiteral("pas du json"));
}

TEST_F(CredentialsStoreKeyring, EmptyTextsAreNoRecord)
{
    const XtreamCredentials stored = credentialsWith(QStringLiteral("protégé"));
    ASSERT_TRUE(test::await(CredentialsStore::ecrireXtream(stored)));
    // An empty preference is not taken for a clear copy. It neither hides nor overwrites the
    // protected record, and it stays where it is instead of being moved.
    prefs().setString(kStoreKey, QString());
    EXPECT_EQ(readStored(), stored);
    EXPECT_EQ(prefs().getString(kStoreKey), QString());

    storeAsIs(QString());
    // The raw read gives nullopt too, so an empty text is dropped before any decoding takes place.
    EXPECT_EQ(test::await(CredentialsStore::lireXtreamBrut()), std::nullopt);
    EXPECT_EQ(readStored(), std::nullopt);
    EXPECT_FALSE(hasPlaylist());
}

TEST_F(CredentialsStoreKeyring, UndecodableRecordsReadAsAbsentButStillCount)
{
    // The four texts fail at different steps: broken JSON, an array, a bare number, then an object
    // whose username is not a string. A wrong type rejects the whole record, whereas the missing
    // members further down are accepted.
    for (const QString &text : {QStringLiteral("{pas du json"), QStringLiteral("[\"a\"]"), QStringLiteral("42"),
                               QStringLiteral("{\"username\":7}")}) {
        storeAsIs(text);
        // Made after the text is stored and anew for each text, so it covers the two reads below
        // and nothing else. An undecodable record must not log a line.
        test::LogCapture log;
        EXPECT_EQ(readStored(), std::nullopt) << text.toStdString();
        EXPECT_TRUE(hasPlaylist()) << text.toStdString();
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
    }
    // Missing members read as empty texts.
    storeAsIs(QStringLiteral("{\"username\":\"u\"}"));
    EXPECT_EQ(readStored(), (XtreamCredentials{QString(), QStringLiteral("u"), QString(), QString()}));
}

TEST_F(CredentialsStoreKeyring, AMoveNeverReplacesALoginWrittenWhileItWaited)
{
    // The case keeps its own shared pointer to the store, to look at the text directly once both
    // calls are over.
    auto store = std::make_shared<SlowStore>();
    CredentialsStore::setStorage(store);
    const QString older = QString::fromUtf8(credentialsWith(QStringLiteral("ancien")).toJson());
    const XtreamCredentials fresh = credentialsWith(QStringLiteral("nouveau"));
    prefs().setString(kStoreKey, older);

    // The write has the store first; the read that finds the clear copy
    // waits for its turn, by which time the copy is gone.
    auto both = [&]() -> QCoro::Task<std::pair<bool, std::optional<QString>>> {
        // A QCoro task starts running when it is created, not when it is awaited. The write
        // therefore goes as far as its 50 ms sleep before the read begins, and the order of the
        // two co_await lines below does not change who came first.
        QCoro::Task<bool> writing = CredentialsStore::ecrireXtream(fresh);
        QCoro::Task<std::optional<QString>> reading = CredentialsStore::lireXtreamBrut();
        const bool written = co_await std::move(writing);
        std::optional<QString> readBack = co_await std::move(reading);
        co_return std::pair{written, readBack};
    };
    // The captures of a coroutine lambda live in the lambda object, not in the coroutine's frame,
    // so `both` has to outlive the task. Waiting here for the end keeps it and the captured locals
    // alive long enough.
    const auto [written, readBack] = test::await(both());

    EXPECT_TRUE(written);
    // Had the read moved the clear copy it saw at the start, the store would now hold "ancien" and
    // the new login would be lost.
    EXPECT_EQ(store->text, QString::fromUtf8(fresh.toJson()));
    EXPECT_EQ(readBack, QString::fromUtf8(fresh.toJson()));
    EXPECT_FALSE(prefs().containsKey(kStoreKey));
}

TEST_F(CredentialsStoreKeyring, AReadBackThatDiffersFailsAndLeavesNoClearCopy)
{
    // The older clear copy is there before the write. It must be gone afterwards even though the
    // write reports failure: a failed write does not bring back the clear text.
    prefs().setString(kStoreKey, QString::fromUtf8(credentialsWith(QStringLiteral("ancien")).toJson()));
    CredentialsStore::setStorage(std::make_shared<OverwrittenStore>());
    test::LogCapture log;

    EXPECT_FALSE(test::await(CredentialsStore::ecrireXtream(credentialsWith(QStringLiteral("nouveau")))));
    EXPECT_FALSE(prefs().containsKey(kStoreKey));
    // Exactly one line is expected, and it names the mismatch without quoting either text.
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("CredentialsStore:")),
              QStringList{QStringLiteral("CredentialsStore: relecture chiffrée non conforme")});
}

TEST_F(CredentialsStoreKeyring, OverlappingWritesAreEachVerified)
{
    const XtreamCredentials a = credentialsWith(QStringLiteral("a"));
    const XtreamCredentials b = credentialsWith(QStringLiteral("b"));
    auto both = [&]() -> QCoro::Task<std::pair<bool, bool>> {
        // Both writes are under way before either is awaited. If the second could land between the
        // first one's write and its read-back, the first would read "b" where it wrote "a", return
        // false and log a mismatch.
        QCoro::Task<bool> first = CredentialsStore::ecrireXtream(a);
        QCoro::Task<bool> second = CredentialsStore::ecrireXtream(b);
        const bool okA = co_await std::move(first);
        const bool okB = co_await std::move(second);
        co_return std::pair{okA, okB};
    };
    test::LogCapture log;
    EXPECT_EQ(test::await(both()), std::pair(true, true));
    // The write started last is the one that stays.
    EXPECT_EQ(readStored(), b);
    EXPECT_TRUE(log.linesStartingWith(QStringLiteral("CredentialsStore:")).isEmpty());
}

TEST_F(CredentialsStoreKeyring, WithoutASecretServiceNothingIsStoredInClear)
{
    // The variable separates the two roles of this case. Without it the process only starts the
    // child and judges its output; with it, in the child, the checks after this block run.
    if (qEnvironmentVariableIsEmpty("ZUVEX_TEST_SANS_TROUSSEAU")) {
        // libsecret keeps its first bus connection for the whole process: the
        // case runs in a child whose session bus address leads nowhere.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZUVEX_TEST_SANS_TROUSSEAU"), QStringLiteral("1"));
        // The path lies in this case's own temporary folder, where nothing creates a socket, so
        // connecting to the bus fails. The parent waits for the child, which keeps the folder in
        // place meanwhile.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + m_prefs.filePath(QStringLiteral("aucun-bus")));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=CredentialsStoreKeyring.WithoutASecretServiceNothingIsStoredInClear")});
        const bool finished = child.waitForFinished(60000);
        if (!finished)
            child.kill();
        const QString output = QString::fromUtf8(child.readAll());
        ASSERT_TRUE(finished) << "no answer within 60 s\n" << output.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // An exit code of 0 is not enough, since googletest also succeeds when the filter matches
        // no test. This line proves that one test really ran, so the name in the filter must
        // follow any renaming of the case.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        return;
    }

    const XtreamCredentials creds = credentialsWith(QStringLiteral("jamais-en-clair-7f3"));
    const QString legacy = QString::fromUtf8(credentialsWith(QStringLiteral("ancien-en-clair-9c1")).toJson());
    // The capture starts after SetUp, whose own attempt to forget the record fails in the child as
    // well. Its log line would otherwise upset the count of four below.
    test::LogCapture log;

    prefs().setString(kStoreKey, legacy);
    // A failed write is reported as false rather than thrown, and the older clear copy is removed
    // all the same.
    EXPECT_FALSE(test::await(CredentialsStore::ecrireXtream(creds)));
    EXPECT_FALSE(prefs().containsKey(kStoreKey));

    // A legacy copy whose move fails is still returned, and stays for the next read.
    prefs().setString(kStoreKey, legacy);
    EXPECT_EQ(test::await(CredentialsStore::lireXtreamBrut()), legacy);
    EXPECT_EQ(prefs().getString(kStoreKey), legacy);
    prefs().remove(kStoreKey);
    // With no clear copy to fall back on, a store that cannot be read gives no record instead of
    // an exception.
    EXPECT_EQ(readStored(), std::nullopt);
    // Nothing could be deleted either, which the caller hears.
    EXPECT_THROW(test::await(CredentialsStore::oublierXtream()), StorageException);

    const QStringList lines = log.linesStartingWith(QStringLiteral("CredentialsStore:"));
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    // One line for each failure, in order: the write, the move of the clear copy, which is a write
    // too, the read and the delete. The cause in parentheses varies, so only the start and the
    // closing parenthesis are checked.
    const QStringList starts = {QStringLiteral("CredentialsStore: écriture chiffrée impossible ("),
                                QStringLiteral("CredentialsStore: écriture chiffrée impossible ("),
                                QStringLiteral("CredentialsStore: lecture chiffrée impossible ("),
                                QStringLiteral("CredentialsStore: effacement chiffré impossible (")};
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].startsWith(starts[i]) && lines[i].endsWith(u')')) << lines[i].toStdString();
        EXPECT_FALSE(lines[i].contains(QStringLiteral("jamais-en-clair"))) << lines[i].toStdString();
    }
    test::await(prefs().flush());
    EXPECT_FALSE(inClearUnder(test::scratchDir(), creds.password));
    EXPECT_FALSE(inClearUnder(m_prefs.path(), creds.password));
    // The home folder is searched too, in case a library left the secret somewhere other than the
    // folders the test chose.
    EXPECT_FALSE(inClearUnder(qEnvironmentVariable("HOME"), creds.password));
}

TEST(SecureStoragePlugin, AnswersEachMethodOrAClearError)
{
    test::PluginTestHost host;
    host.registerPlugin("secure_storage", &zuvexRegisterSecureStorage);
    auto call = [&](const char *method, const QCborMap &args) {
        return host.call(QStringLiteral("zuvex/secure_storage"), QString::fromLatin1(method), QCborValue(args));
    };
    // This key differs from the one the credential record uses, so the case does not touch the
    // item of the others when they share a keyring.
    const QCborMap key{{QStringLiteral("key"), QStringLiteral("essai ✓")}};
    QCborMap write = key;
    write.insert(QStringLiteral("value"), QStringLiteral("valeur ✓"));

    EXPECT_TRUE(call("write", write).ok);
    EXPECT_EQ(call("read", key).value, QCborValue(QStringLiteral("valeur ✓")));
    EXPECT_TRUE(call("delete", key).ok);
    const zuvex::ChannelResult absent = call("read", key);
    // An absent key is a success with a null value, not an error, and deleting it once more
    // succeeds too.
    EXPECT_TRUE(absent.ok);
    EXPECT_TRUE(absent.value.isNull());
    EXPECT_TRUE(call("delete", key).ok);

    struct Case
    {
        const char *method;
        QCborMap args;
        const char *code;
    };
    // The refused arguments are a missing key, a key that is not a string, a write without a value
    // and a value made of one NUL character. The last row has valid arguments but an unknown
    // method, which gets its own code.
    const Case cases[] = {
        {"read", {}, "invalid_arguments"},
        {"read", {{QStringLiteral("key"), 3}}, "invalid_arguments"},
        {"write", key, "invalid_arguments"},
        {"write", {{QStringLiteral("key"), QStringLiteral("k")}, {QStringLiteral("value"), QString(QChar(0))}},
         "invalid_arguments"},
        {"list", key, "not_implemented"},
    };
    for (const Case &c : cases) {
        const zuvex::ChannelResult r = call(c.method, c.args);
        EXPECT_FALSE(r.ok) << c.method;
        EXPECT_EQ(r.error.code, QString::fromLatin1(c.code)) << c.method;
    }
}

// A record in a collection locked at the moment of the delete stays where it
// is: the delete fails, rather than passing for "nothing to remove".
TEST_F(CredentialsStoreKeyring, ADeleteFromALockedCollectionFails)
{
    const XtreamCredentials login = credentialsWith(QStringLiteral("pw-locked"));
    ASSERT_TRUE(test::await(CredentialsStore::ecrireXtream(login)));
    // Locked only after the write, so that the item exists and the lock alone can make the delete
    // fail.
    ASSERT_TRUE(test::lockKeyring());
    EXPECT_THROW(test::await(CredentialsStore::stockage().effacer()), StorageException);

    // The lookup waits for the unlocking, and then shows that the failed delete left the record
    // whole.
    ASSERT_TRUE(test::unlockKeyring());
    EXPECT_EQ(keyringText(), QString::fromUtf8(login.toJson()));
    // Unlocked, the same delete removes it; with nothing left, it succeeds.
    test::await(CredentialsStore::stockage().effacer());
    EXPECT_EQ(keyringText(), std::nullopt);
    test::await(CredentialsStore::stockage().effacer());
}

TEST(CredentialsApi, SaveCredentialsFailsAtOnce)
{
    // No plug-in host is set up here. EXPECT_THROW accepts an exception from the call itself as
    // well as one that comes out when the task is awaited.
    EXPECT_THROW(test::await(CredentialsApi::saveCredentials(QStringLiteral("p"), QStringLiteral("u"),
                                                             QStringLiteral("http://h"), QStringLiteral("pw"),
                                                             QString())),
                 AppException);
}
