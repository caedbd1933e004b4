#include "core/database_worker.h"

#include "core/sql_statement.h"

#include <QHash>
#include <QObject>
#include <QPromise>
#include <QScopeGuard>
#include <QThread>
#include <atomic>
#include <sqlite3.h>
#include <unordered_map>

namespace database_detail {

void throwNotOpen()
{
    throw StorageException(QStringLiteral("database is not open"));
}

void throwStopped()
{
    throw StorageException(QStringLiteral("database worker stopped"));
}

} // namespace database_detail

namespace {

std::atomic<quint64> g_nextId{1};

int userVersion(sqlite3 *db)
{
    SqlStatement query(db, "PRAGMA user_version");
    return query.step() ? int(query.columnInt64(0)) : 0;
}

void bringUpToDate(sqlite3 *db, const DatabaseSchema &schema)
{
    if (userVersion(db) >= schema.version)
        return;
    // Another program may open the same file: decide under the write lock.
    SqlTransaction transaction(db, SqlTransaction::Mode::Immediate);
    const int stored = userVersion(db);
    if (stored < schema.version) {
        if (stored == 0) {
            if (schema.create)
                schema.create(db);
        } else if (schema.upgrade) {
            schema.upgrade(db, stored, schema.version);
        }
        // PRAGMA takes no parameters; the version is the program's own number.
        const QByteArray sql = "PRAGMA user_version = " + QByteArray::number(schema.version);
        SqlStatement::exec(db, sql.constData());
    }
    transaction.commit();
}

} // namespace

struct DatabaseWorker::Connections
{
    std::unordered_map<quint64, sqlite3 *> byId;
    QHash<QString, quint64> byPath;

    sqlite3 *find(quint64 id) const
    {
        const auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }

    quint64 open(const QString &path, const DatabaseSchema &schema)
    {
        if (const auto it = byPath.constFind(path); it != byPath.cend())
            return *it;
        sqlite3 *db = nullptr;
        auto closeOnFailure = qScopeGuard([&db] { sqlite3_close_v2(db); });
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                       nullptr);
        if (rc != SQLITE_OK) {
            if (!db)
                throw StorageException(QString::fromUtf8(sqlite3_errstr(rc)));
            SqlStatement::fail(db);
        }
        // Another instance of the program may hold the file for a moment.
        sqlite3_busy_timeout(db, 5000);
        if (schema.pageSize > 0) {
            // Only a new, empty file takes it. PRAGMA takes no parameters;
            // the size is the program's own number.
            const QByteArray sql = "PRAGMA page_size = " + QByteArray::number(schema.pageSize);
            SqlStatement::exec(db, sql.constData());
        }
        SqlStatement journal(db, "PRAGMA journal_mode = WAL");
        journal.run();
        SqlStatement::exec(db, "PRAGMA synchronous = NORMAL");
        bringUpToDate(db, schema);
        closeOnFailure.dismiss();
        const quint64 id = g_nextId.fetch_add(1);
        byId.emplace(id, db);
        byPath.insert(path, id);
        return id;
    }

    void closeAll()
    {
        for (const auto &[id, db] : byId)
            sqlite3_close_v2(db);
        byId.clear();
        byPath.clear();
    }
};

DatabaseWorker::DatabaseWorker()
    : m_connections(std::make_shared<Connections>())
{
}

DatabaseWorker::~DatabaseWorker()
{
    if (!m_thread)
        return;
    // Queued after every job already submitted, so those still run first.
    auto connections = m_connections;
    QMetaObject::invokeMethod(
        m_context,
        [connections] {
            connections->closeAll();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    m_thread->wait();
    delete m_thread;
}

QCoro::Task<DatabaseHandle> DatabaseWorker::open(QString path, DatabaseSchema schema)
{
    auto result = std::make_shared<database_detail::JobResult<quint64>>();
    auto connections = m_connections;
    const QFuture<void> done = post([result, connections, path, schema] {
        result->capture([&] { return connections->open(path, schema); });
    });
    co_await done;
    co_return DatabaseHandle(result->take());
}

QFuture<void> DatabaseWorker::submit(DatabaseHandle db, std::function<void(sqlite3 *)> job)
{
    auto connections = m_connections;
    return post([connections, id = db.id(), job = std::move(job)] { job(connections->find(id)); });
}

QFuture<void> DatabaseWorker::post(std::function<void()> job)
{
    if (!m_thread) {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("database"));
        m_context = new QObject;
        m_context->moveToThread(m_thread);
        QObject::connect(m_thread, &QThread::finished, m_context, &QObject::deleteLater);
        m_thread->start();
    }
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    QMetaObject::invokeMethod(
        m_context,
        [promise, job = std::move(job)] {
            job();
            promise->finish();
        },
        Qt::QueuedConnection);
    return future;
}
