#include "core/errors.h"
#include "core/sql_statement.h"
#include "services/app_database.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <sqlite3.h>
#include <functional>
#include <vector>

namespace {

const QString kReady = QStringLiteral("AppDatabase: moteur SQLite FFI actif (desktop)");

QString appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// A new process's state, without a databases folder.
void startOver(std::function<void()> probe = {})
{
    AppDatabase::resetForTests(std::move(probe));
    const QString folder = QDir(appDataFolder()).filePath("databases");
    QDir(folder).removeRecursively();
    QFile::remove(folder);
}

DatabaseSchema keyValueSchema(int version)
{
    DatabaseSchema schema;
    schema.version = version;
    schema.create = [](sqlite3 *db) { SqlStatement::exec(db, "CREATE TABLE kv (k TEXT PRIMARY KEY, v TEXT NOT NULL)"); };
    return schema;
}

int storedVersion(DatabaseHandle db)
{
    return test::await(AppDatabase::run(db, [](sqlite3 *c) {
        SqlStatement q(c, "PRAGMA user_version");
        return q.step() ? int(q.columnInt64(0)) : -1;
    }));
}

} // namespace

TEST(AppDatabase, InitialisesOnceAndLogsItsLine)
{
    AppDatabase::resetForTests();
    test::LogCapture log;
    AppDatabase::ensureInitialized();
    AppDatabase::ensureInitialized();
    EXPECT_EQ(log.linesStartingWith("AppDatabase:"), QStringList{kReady});
    EXPECT_TRUE(AppDatabase::isReady());
}

TEST(AppDatabase, FailedProbeIsLoggedOnceAndEveryOpenFails)
{
    startOver([] { throw StorageException(QStringLiteral("libsqlite3 introuvable")); });
    test::LogCapture log;
    AppDatabase::ensureInitialized();
    EXPECT_EQ(log.linesStartingWith("AppDatabase:"),
              QStringList{"AppDatabase: FFI indisponible, caches désactivés (libsqlite3 introuvable)"});
    log.clear();
    AppDatabase::ensureInitialized();
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_FALSE(AppDatabase::isReady());

    const QString path = test::await(AppDatabase::chemin(QStringLiteral("zuvex_catalogue.db")));
    EXPECT_THROW(test::await(AppDatabase::open(path, keyValueSchema(1))), StorageException);
    EXPECT_THROW(test::await(AppDatabase::run(DatabaseHandle(), [](sqlite3 *) { return 1; })), StorageException);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(AppDatabase, CheminJoinsNamesInOneCreatedFolder)
{
    startOver();
    const QString folder = QDir(appDataFolder()).filePath("databases");
    ASSERT_FALSE(QFileInfo::exists(folder));

    const QString progression = test::await(AppDatabase::chemin(QStringLiteral("zuvex_progression.db")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    const QString catalogue = test::await(AppDatabase::chemin(QStringLiteral("zuvex_catalogue.db")));
    EXPECT_EQ(QFileInfo(progression).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_EQ(QFileInfo(catalogue).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_EQ(QFileInfo(catalogue).fileName(), "zuvex_catalogue.db");
    EXPECT_FALSE(QFileInfo::exists(catalogue)); // only the folder is made

    const QString odd = test::await(AppDatabase::chemin(QStringLiteral("../a b.db")));
    EXPECT_TRUE(odd.endsWith(QDir::separator() + QStringLiteral("../a b.db")));
}

TEST(AppDatabase, CheminFailsWhileTheFolderCannotBeMadeAndRetriesLater)
{
    startOver();
    QDir().mkpath(appDataFolder());
    const QString blocker = QDir(appDataFolder()).filePath("databases");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_THROW(test::await(AppDatabase::chemin(QStringLiteral("zuvex_catalogue.db"))), StorageException);
    ASSERT_TRUE(QFile::remove(blocker));
    const QString path = test::await(AppDatabase::chemin(QStringLiteral("zuvex_catalogue.db")));
    EXPECT_TRUE(QFileInfo(blocker).isDir());
    EXPECT_TRUE(path.startsWith(QDir::toNativeSeparators(blocker)));
}

TEST(AppDatabase, JobsRunInOrderOnOneWorkerThreadAndAnswerOnTheCaller)
{
    startOver();
    AppDatabase::ensureInitialized();
    const QString path = test::await(AppDatabase::chemin(QStringLiteral("order.db")));
    const DatabaseHandle db = test::await(AppDatabase::open(path, keyValueSchema(1)));
    ASSERT_TRUE(db.isValid());
    EXPECT_EQ(test::await(AppDatabase::open(path, keyValueSchema(1))), db); // one connection per file

    QThread *interface = QThread::currentThread();
    QList<QThread *> threads;
    QList<int> order;
    std::vector<QCoro::Task<>> tasks;
    for (int i = 0; i < 20; ++i) {
        tasks.push_back([](DatabaseHandle db, int i, QList<int> *order, QList<QThread *> *threads) -> QCoro::Task<> {
            auto job = [i](sqlite3 *c) {
                SqlStatement insert(c, "INSERT OR REPLACE INTO kv (k, v) VALUES ('last', ?)");
                insert.bindAll(QString::number(i)).run();
                return QThread::currentThread();
            };
            QThread *worker = co_await AppDatabase::run(db, std::move(job));
            threads->append(worker);
            order->append(i);
            threads->append(QThread::currentThread());
        }(db, i, &order, &threads));
    }
    const QString last = test::await(AppDatabase::run(db, [](sqlite3 *c) {
        SqlStatement q(c, "SELECT v FROM kv WHERE k = 'last'");
        return q.step() ? q.columnText(0) : QString();
    }));
    EXPECT_EQ(last, "19");
    for (auto &t : tasks)
        test::await(std::move(t));
    ASSERT_EQ(order.size(), 20);
    QThread *worker = threads.first();
    EXPECT_NE(worker, interface);
    for (int i = 0; i < threads.size(); i += 2) {
        EXPECT_EQ(threads[i], worker);
        EXPECT_EQ(threads[i + 1], interface);
    }

    const QString mode = test::await(AppDatabase::run(db, [](sqlite3 *c) {
        SqlStatement q(c, "PRAGMA journal_mode");
        return q.step() ? q.columnText(0) : QString();
    }));
    EXPECT_EQ(mode, "wal");
}

TEST(AppDatabase, JobErrorsReachTheCallerWithSqliteText)
{
    startOver();
    AppDatabase::ensureInitialized();
    const DatabaseHandle db = test::await(
        AppDatabase::open(test::await(AppDatabase::chemin(QStringLiteral("errors.db"))), keyValueSchema(1)));
    try {
        test::await(AppDatabase::run(db, [](sqlite3 *c) { SqlStatement(c, "SELECT v FROM nowhere"); }));
        FAIL() << "no exception";
    } catch (const StorageException &e) {
        EXPECT_EQ(e.message().toStdString(), "no such table: nowhere");
    }
    // The worker goes on with the next job; values are bound, never spliced.
    const QString tricky = QStringLiteral("x'); DROP TABLE kv; --");
    test::await(AppDatabase::run(db, [tricky](sqlite3 *c) {
        SqlStatement(c, "INSERT INTO kv (k, v) VALUES (?, ?)").bindAll(tricky, QString()).run();
    }));
    const qint64 rows = test::await(AppDatabase::run(db, [tricky](sqlite3 *c) {
        SqlStatement q(c, "SELECT count(*) FROM kv WHERE k = ? AND v = ''");
        q.bindAll(tricky);
        return q.step() ? q.columnInt64(0) : -1;
    }));
    EXPECT_EQ(rows, 1);
}

TEST(AppDatabase, SchemaUpgradesAreAllOrNothing)
{
    startOver();
    AppDatabase::ensureInitialized();
    const QString path = test::await(AppDatabase::chemin(QStringLiteral("upgrade.db")));
    DatabaseHandle db = test::await(AppDatabase::open(path, keyValueSchema(1)));
    EXPECT_EQ(storedVersion(db), 1);

    // A failing upgrade keeps version 1 and none of its statements.
    AppDatabase::resetForTests();
    AppDatabase::ensureInitialized();
    DatabaseSchema failing = keyValueSchema(2);
    failing.upgrade = [](sqlite3 *c, int from, int to) {
        EXPECT_EQ(from, 1);
        EXPECT_EQ(to, 2);
        SqlStatement::exec(c, "ALTER TABLE kv ADD COLUMN extra TEXT NOT NULL DEFAULT ''");
        throw StorageException(QStringLiteral("disk full"));
    };
    EXPECT_THROW(test::await(AppDatabase::open(path, failing)), StorageException);

    DatabaseSchema upgrade = keyValueSchema(2);
    int upgrades = 0;
    upgrade.upgrade = [&upgrades](sqlite3 *c, int, int) {
        ++upgrades;
        SqlStatement::exec(c, "ALTER TABLE kv ADD COLUMN extra TEXT NOT NULL DEFAULT ''");
    };
    db = test::await(AppDatabase::open(path, upgrade));
    EXPECT_EQ(upgrades, 1); // the failed attempt left no column behind
    EXPECT_EQ(storedVersion(db), 2);

    // Reopening at the same version runs nothing.
    AppDatabase::resetForTests();
    AppDatabase::ensureInitialized();
    db = test::await(AppDatabase::open(path, upgrade));
    EXPECT_EQ(upgrades, 1);
}

TEST(AppDatabase, PageSizeIsSetOnNewFilesOnly)
{
    startOver();
    AppDatabase::ensureInitialized();
    const auto pageSize = [](DatabaseHandle db) {
        auto query = [](sqlite3 *c) {
            SqlStatement q(c, "PRAGMA page_size");
            return q.step() ? q.columnInt64(0) : -1;
        };
        return test::await(AppDatabase::run(db, std::move(query)));
    };
    DatabaseSchema large = keyValueSchema(1);
    large.pageSize = 65536;
    const QString fresh = test::await(AppDatabase::chemin(QStringLiteral("large.db")));
    EXPECT_EQ(pageSize(test::await(AppDatabase::open(fresh, large))), 65536);

    const QString existing = test::await(AppDatabase::chemin(QStringLiteral("small.db")));
    test::await(AppDatabase::open(existing, keyValueSchema(1)));
    AppDatabase::resetForTests();
    AppDatabase::ensureInitialized();
    EXPECT_EQ(pageSize(test::await(AppDatabase::open(existing, large))), 4096);
}

TEST(AppDatabase, UnopenableFilesAndStaleHandlesFail)
{
    startOver();
    AppDatabase::ensureInitialized();
    const QString path = test::await(AppDatabase::chemin(QStringLiteral("folder.db")));
    QDir().mkpath(path); // a folder where the file should be
    EXPECT_THROW(test::await(AppDatabase::open(path, keyValueSchema(1))), StorageException);

    const DatabaseHandle db = test::await(
        AppDatabase::open(test::await(AppDatabase::chemin(QStringLiteral("ok.db"))), keyValueSchema(1)));
    AppDatabase::resetForTests();
    AppDatabase::ensureInitialized();
    EXPECT_THROW(test::await(AppDatabase::run(db, [](sqlite3 *) { return 1; })), StorageException);
}
