#include "core/errors.h"
#include "core/preferences.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <csignal>

namespace {

QString freshPath(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("prefs/preferences.json"));
}

} // namespace

TEST(Preferences, KeepsEveryTypeAcrossRestarts)
{
    QTemporaryDir dir;
    Preferences::reloadForTests(freshPath(dir));
    auto &p = Preferences::instance();
    p.setString("lang", "ar");
    p.setString("empty", "");
    p.setInt("big", qint64(1) << 40);
    p.setBool("player_hardware_decoding", false);
    p.setDouble("player_volume", 158.7);
    p.setDouble("whole", 2.0);
    p.setStringList("fav_live", {"12", "7", "Été ✓"});
    p.setStringList("none", {});
    p.setString("gone", "x");
    p.remove("gone");
    test::await(p.flush());

    Preferences::reloadForTests(freshPath(dir));
    auto &q = Preferences::instance();
    EXPECT_EQ(q.getString("lang"), "ar");
    EXPECT_EQ(q.getString("empty"), "");
    EXPECT_EQ(q.getInt("big"), qint64(1) << 40);
    EXPECT_EQ(q.getBool("player_hardware_decoding"), false);
    EXPECT_EQ(q.getDouble("player_volume"), 158.7);
    EXPECT_EQ(q.typeOf("whole"), Preferences::Type::Double);
    EXPECT_EQ(q.getStringList("fav_live"), QStringList({"12", "7", "Été ✓"}));
    EXPECT_EQ(q.getStringList("none"), QStringList());
    EXPECT_FALSE(q.containsKey("gone"));
    EXPECT_EQ(q.getString("absent"), std::nullopt);
    QStringList keys = q.keys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({"big", "empty", "fav_live", "lang", "none", "player_hardware_decoding",
                                 "player_volume", "whole"}));
}

TEST(Preferences, AFlushThatCannotWriteFailsAndTheNextOneTriesAgain)
{
    const QString path = test::unwritablePath(QStringLiteral("preferences.json"));
    const QString blocker = QFileInfo(path).path();
    Preferences::reloadForTests(path);
    auto &p = Preferences::instance();
    p.setString("lang", "ar");
    EXPECT_THROW(test::await(p.flush()), StorageException);
    // Nothing changed since, but nothing is on disk either.
    EXPECT_THROW(test::await(p.flush()), StorageException);

    ASSERT_TRUE(QFile::remove(blocker));
    test::await(p.flush());
    Preferences::reloadForTests(path);
    EXPECT_EQ(Preferences::instance().getString("lang"), "ar");
}

TEST(Preferences, ReadingUnderAnotherTypeThrows)
{
    QTemporaryDir dir;
    Preferences::reloadForTests(freshPath(dir));
    auto &p = Preferences::instance();
    p.setInt("n", 5);
    p.setString("s", "5");
    EXPECT_THROW(p.getString("n"), TypeException);
    EXPECT_THROW(p.getDouble("n"), TypeException);
    EXPECT_THROW(p.getStringList("s"), TypeException);
    EXPECT_EQ(p.getInt("n"), 5);
}

TEST(Preferences, UnreadableFileIsSetAsideNotOverwritten)
{
    QTemporaryDir dir;
    const QString path = freshPath(dir);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"values\": {\"lang\": {\"t\":\"s\",\"v\":\"fr\"");
    f.close();

    Preferences::reloadForTests(path);
    EXPECT_TRUE(Preferences::instance().keys().isEmpty());
    EXPECT_TRUE(QFile::exists(path + ".illisible"));
    Preferences::instance().setString("lang", "en");
    test::await(Preferences::instance().flush());
    Preferences::reloadForTests(path);
    EXPECT_EQ(Preferences::instance().getString("lang"), "en");
}

TEST(Preferences, NotifiesChanges)
{
    QTemporaryDir dir;
    Preferences::reloadForTests(freshPath(dir));
    QSignalSpy spy(&Preferences::instance(), &Preferences::changed);
    Preferences::instance().setBool("b", true);
    Preferences::instance().remove("b");
    Preferences::instance().remove("never-set");
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), "b");
}

// Run by KilledWriterLosesAtMostTheLastChange in a child process: writes a
// growing counter and says which values are surely on disk.
TEST(PreferencesChild, WritesUntilKilled)
{
    const QString path = qEnvironmentVariable("ZUVEX_PREFS_CHILD");
    if (path.isEmpty())
        GTEST_SKIP() << "child process only";
    Preferences::reloadForTests(path);
    auto &p = Preferences::instance();
    const QString filler(20000, QLatin1Char('x'));
    for (int i = 1;; ++i) {
        p.setInt("counter", i);
        p.setString("filler", filler + QString::number(i));
        test::await(p.flush());
        std::printf("flushed %d\n", i);
        std::fflush(stdout);
    }
}

TEST(Preferences, KilledWriterLosesAtMostTheLastChange)
{
    QTemporaryDir dir;
    const QString path = freshPath(dir);
    for (int round = 0; round < 3; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZUVEX_PREFS_CHILD", path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PreferencesChild.WritesUntilKilled"});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray out;
        // Let it write a while: until it reports some durable writes.
        while (out.count("flushed") < 20 + round * 15 && child.waitForReadyRead(30000))
            out += child.readAllStandardOutput();
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        out += child.readAllStandardOutput();

        const QList<QByteArray> lines = out.trimmed().split('\n');
        const int lastReported = lines.last().mid(8).toInt();
        ASSERT_GT(lastReported, 0);

        Preferences::reloadForTests(path);
        const auto counter = Preferences::instance().getInt("counter");
        ASSERT_TRUE(counter.has_value()) << "file unreadable after kill, round " << round;
        EXPECT_GE(*counter, lastReported);
        EXPECT_EQ(Preferences::instance().getString("filler"), QString(20000, 'x') + QString::number(*counter));
        EXPECT_FALSE(QFile::exists(path + ".illisible"));
    }
}
