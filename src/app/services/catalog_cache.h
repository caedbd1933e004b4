#pragma once

#include "core/database_worker.h"
#include "models/iptv_models.h"

#include <QList>
#include <QString>
#include <QCoroTask>
#include <chrono>
#include <functional>
#include <optional>

// The kind of a cached list; stored by its name ("liveCategories", ...).
enum class CatalogKind { liveCategories, liveChannels, movieCategories, movies, seriesCategories, series };

QString catalogKindName(CatalogKind kind);

// The provider catalogue on disk, per account: whole lists (all live
// categories, the films of one category, the complete series list, ...),
// each one JSON array text in the table `catalogue` of
// "zuvex_catalogue.db", with the time of its last write.
//
// The category id of a list is "" for the category lists, "__tout__" for a
// complete list, else the provider's category id.
//
// Nothing here throws: every failure is logged and gives "nothing" (no list,
// no age, nothing written). A database that fails to open disables the
// cache for the rest of the process. Statements run on the database worker
// thread; encoding runs there too, in call order, and decoding runs on a
// pool thread, so a list of 100,000 records never holds up the interface
// thread. Call from the interface thread.
class CatalogCache
{
public:
    CatalogCache() = delete;

    // The largest number of characters read back in one piece.
    static constexpr qint64 kPieceChars = 400000;

    // Stores `items` as the list of (account, kind, category), replacing the
    // list stored there before.
    template<typename Record>
    static QCoro::Task<> ecrire(qint64 accountId, CatalogKind kind, QList<Record> items, QString categoryId);

    // The stored list, or nothing when there is none, the stored text is not
    // a JSON array, the cache is disabled or the read failed (the text is not
    // JSON, or an element is not an object).
    //
    // `Record` is XtCategory, LiveChannel, Movie or Series (the four are
    // built with the cache).
    template<typename Record>
    static QCoro::Task<std::optional<QList<Record>>> lire(qint64 accountId, CatalogKind kind, QString categoryId);

    // Now minus the list's last write; nothing when there is no such list,
    // the cache is disabled or the query failed. Negative after the clock was
    // set back.
    static QCoro::Task<std::optional<std::chrono::milliseconds>> age(qint64 accountId, CatalogKind kind,
                                                                     QString categoryId);

    // Deletes every list of the account.
    static QCoro::Task<> viderCompte(qint64 accountId);

    // The open database, or an invalid handle when it is disabled. Opened
    // once; concurrent first callers share one opening.
    static QCoro::Task<DatabaseHandle> _ouvrir();

    // Back to a new process's state (closed, not disabled); the database
    // itself goes with AppDatabase::resetForTests.
    static void resetForTests();
    // Milliseconds since 1970 for the write times and ages (the system clock
    // when empty).
    static void setClockForTests(std::function<qint64()> clock);
    // How many pieces all reads so far were made of.
    static qint64 piecesReadForTests();
};
