#include "services/app_database.h"

#include "core/errors.h"
#include "services/log_categories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>
#include <sqlite3.h>

namespace {

bool g_initialized = false;
QString g_folder; // the databases folder once resolved
std::function<void()> g_probe;

// Stopped while the application object still exists (its queued jobs run,
// its connections close); after that there is no event delivery to finish
// them, so a worker still present at exit is left to the process's end.
struct WorkerSlot
{
    std::unique_ptr<DatabaseWorker> worker;
    ~WorkerSlot() { (void)worker.release(); }
};
WorkerSlot g_slot;
DatabaseWorker *worker()
{
    return g_slot.worker.get();
}

void stopWorker()
{
    g_slot.worker.reset();
}

void probeLibrary()
{
    // The worker thread uses connections away from the thread that made the
    // probe: a library built without thread support cannot serve it.
    if (sqlite3_threadsafe() == 0)
        throw StorageException(QStringLiteral("SQLite library built without thread support"));
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const QString error = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        throw StorageException(error);
}

} // namespace

void AppDatabase::ensureInitialized()
{
    if (g_initialized)
        return;
    g_initialized = true;
    try {
        if (g_probe)
            g_probe();
        else
            probeLibrary();
        g_slot.worker = std::make_unique<DatabaseWorker>();
        static const bool stopAtExit = [] {
            qAddPostRoutine(&stopWorker);
            return true;
        }();
        Q_UNUSED(stopAtExit);
        qCInfo(lcDatabase).noquote() << "AppDatabase: moteur SQLite FFI actif (desktop)";
    } catch (const std::exception &e) {
        stopWorker();
        qCWarning(lcDatabase).noquote() << "AppDatabase: FFI indisponible, caches désactivés (" + errorText(e) + ")";
    }
}

QCoro::Task<QString> AppDatabase::chemin(QString fileName)
{
    if (g_folder.isNull())
        g_folder = co_await _dossierDesktop();
    co_return g_folder + QDir::separator() + fileName;
}

QCoro::Task<QString> AppDatabase::_dossierDesktop()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        throw StorageException(QStringLiteral("application data folder unavailable"));
    const QString folder = QDir::toNativeSeparators(QDir(base).filePath(QStringLiteral("databases")));
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw StorageException(QStringLiteral("cannot create the folder %1").arg(folder));
    co_return folder;
}

QCoro::Task<DatabaseHandle> AppDatabase::open(QString path, DatabaseSchema schema)
{
    DatabaseWorker &worker = readyWorker();
    co_return co_await worker.open(std::move(path), std::move(schema));
}

bool AppDatabase::isReady()
{
    return worker() != nullptr;
}

DatabaseWorker &AppDatabase::readyWorker()
{
    if (!worker())
        throw StorageException(QStringLiteral("SQLite engine not available"));
    return *worker();
}

void AppDatabase::resetForTests(std::function<void()> probe)
{
    stopWorker();
    g_initialized = false;
    g_folder = QString();
    g_probe = std::move(probe);
}
