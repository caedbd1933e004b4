#pragma once

#include "core/database_worker.h"

#include <QString>
#include <QCoroTask>
#include <functional>

// Makes the SQLite engine ready before the interface starts and tells every
// database user where its file lives. Only static members.
//
// Database users open their file through open() (after ensureInitialized has
// succeeded) and run their statements through run(): all of them go to one
// database worker thread with one connection per file, and the results come
// back to the interface thread. Call everything from the interface thread.
//
//     const QString path = co_await AppDatabase::chemin(QStringLiteral("x.db"));
//     const DatabaseHandle db = co_await AppDatabase::open(path, {1, createTables, {}});
//     auto count = [key](sqlite3 *c) {
//         SqlStatement q(c, "SELECT count(*) FROM t WHERE k = ?");
//         q.bindAll(key);
//         return q.step() ? q.columnInt64(0) : 0;
//     };
//     const qint64 n = co_await AppDatabase::run(db, std::move(count));
//
// (The job is named before the co_await on purpose: see DatabaseWorker.)
class AppDatabase
{
public:
    AppDatabase() = delete;

    // Probes the SQLite library and installs the database worker that every
    // later open() uses. Tried once per process: a failure is logged, never
    // repeated, and leaves every later open() failing. Never throws.
    static void ensureInitialized();

    // The absolute path of a database file in the databases folder, which is
    // created when missing. Throws StorageException when the folder cannot be
    // obtained or created (the next call tries again).
    static QCoro::Task<QString> chemin(QString fileName);
    static QCoro::Task<QString> _dossierDesktop();

    // Opens (or gives the already open connection of) the database at `path`
    // on the worker. Throws StorageException when the engine is not ready or
    // the file cannot be opened or brought up to `schema`.
    static QCoro::Task<DatabaseHandle> open(QString path, DatabaseSchema schema);

    // Runs `job(sqlite3 *)` on the database worker, after every job submitted
    // before it, and gives its result or rethrows its exception. Throws
    // StorageException when the engine is not ready.
    template<typename Job>
    static QCoro::Task<std::invoke_result_t<Job &, sqlite3 *>> run(DatabaseHandle db, Job job)
    {
        DatabaseWorker &worker = readyWorker();
        co_return co_await worker.run(db, std::move(job));
    }

    // True once ensureInitialized has installed the worker.
    static bool isReady();

    // Back to the state of a new process: the worker is stopped (its queued
    // jobs run first, its connections close), the flags and the folder are
    // forgotten. A `probe` replaces the library probe of the next
    // ensureInitialized (it throws to simulate a missing library).
    static void resetForTests(std::function<void()> probe = {});

private:
    static DatabaseWorker &readyWorker();
};
