#pragma once

#include "core/errors.h"

#include <QFuture>
#include <QString>
#include <QtGlobal>
#include <QCoroFuture>
#include <QCoroTask>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

struct sqlite3;
class QThread;
class QObject;

// An open database of a DatabaseWorker: a small value naming one connection.
// Ids are unique in the process, so a handle kept across a worker's end
// never reaches another worker's connection; jobs on it then fail.
class DatabaseHandle
{
public:
    DatabaseHandle() = default;
    bool isValid() const { return m_id != 0; }
    explicit operator bool() const { return isValid(); }
    quint64 id() const { return m_id; }
    friend bool operator==(DatabaseHandle a, DatabaseHandle b) { return a.m_id == b.m_id; }

private:
    friend class DatabaseWorker;
    explicit DatabaseHandle(quint64 id)
        : m_id(id)
    {
    }
    quint64 m_id = 0;
};

// What a database file must look like. `version` is kept in
// PRAGMA user_version. A file below it is brought up to it in one
// transaction: `create` for a new file (stored version 0), else `upgrade`
// with the stored and the wanted versions; then the version is recorded.
// Either callback may throw; nothing of the step is kept then. A file of a
// newer version than wanted is opened as it is.
struct DatabaseSchema
{
    int version = 1;
    // The page size of a new file (0: SQLite's default). Large pages suit
    // tables of large texts: a multi-megabyte value spans far fewer pages.
    // A file that already exists keeps its own.
    int pageSize = 0;
    std::function<void(sqlite3 *db)> create;
    std::function<void(sqlite3 *db, int from, int to)> upgrade;
};

namespace database_detail {

[[noreturn]] void throwNotOpen();
[[noreturn]] void throwStopped();

// The outcome of one job, filled on the worker thread and read on the
// caller's thread after the job's future has finished.
template<typename R>
struct JobResult
{
    std::optional<R> value;
    std::exception_ptr error;

    template<typename F>
    void capture(F &&f)
    {
        try {
            value.emplace(f());
        } catch (...) {
            error = std::current_exception();
        }
    }
    R take()
    {
        if (error)
            std::rethrow_exception(error);
        if (!value)
            throwStopped();
        return std::move(*value);
    }
};

template<>
struct JobResult<void>
{
    std::exception_ptr error;
    bool done = false;

    template<typename F>
    void capture(F &&f)
    {
        try {
            f();
            done = true;
        } catch (...) {
            error = std::current_exception();
        }
    }
    void take()
    {
        if (error)
            std::rethrow_exception(error);
        if (!done)
            throwStopped();
    }
};

} // namespace database_detail

// The one thread that runs every SQL statement of the program. It keeps one
// connection per database file (WAL journal, opened once) and runs jobs one
// at a time in the order they were submitted; a job's result or exception
// comes back to the thread that awaits it (the interface thread). The thread
// starts with the first job. Jobs receive the raw connection and use
// SqlStatement / SqlTransaction with bound parameters. Jobs must not touch
// interface objects; a long job delays every later one, so large decoding
// belongs on a QtConcurrent pool thread after the read.
//
// g++ 12 destroys a capturing lambda written inside a co_await expression
// twice (its captures are released twice): name the job first.
//     auto job = [key](sqlite3 *db) { ... };
//     const auto value = co_await AppDatabase::run(handle, std::move(job));
class DatabaseWorker
{
public:
    DatabaseWorker();
    // Runs the jobs already submitted, closes every connection and stops the
    // thread.
    ~DatabaseWorker();
    Q_DISABLE_COPY_MOVE(DatabaseWorker)

    // Opens the database file at `path` (created when missing) with `schema`,
    // or gives the connection already open for that path. Throws
    // StorageException when the file cannot be opened or brought up to date;
    // nothing is kept open then.
    QCoro::Task<DatabaseHandle> open(QString path, DatabaseSchema schema);

    // Runs `job(sqlite3 *)` on the worker thread after every job submitted
    // before it and gives its result; its exception is rethrown here. A
    // handle that is not open here makes the job fail with StorageException.
    template<typename Job>
    QCoro::Task<std::invoke_result_t<Job &, sqlite3 *>> run(DatabaseHandle db, Job job)
    {
        using R = std::invoke_result_t<Job &, sqlite3 *>;
        auto result = std::make_shared<database_detail::JobResult<R>>();
        auto shared = std::make_shared<Job>(std::move(job));
        const QFuture<void> done = submit(db, [result, shared](sqlite3 *connection) {
            result->capture([&]() -> R {
                if (!connection)
                    database_detail::throwNotOpen();
                return (*shared)(connection);
            });
        });
        co_await done;
        co_return result->take();
    }

private:
    struct Connections;

    // Runs `job` on the worker thread with the handle's connection (null
    // when it is not open); the future finishes after the job.
    QFuture<void> submit(DatabaseHandle db, std::function<void(sqlite3 *)> job);
    QFuture<void> post(std::function<void()> job);

    QThread *m_thread = nullptr;
    QObject *m_context = nullptr; // lives on the worker thread; jobs are its queued calls
    std::shared_ptr<Connections> m_connections; // touched on the worker thread only
};
