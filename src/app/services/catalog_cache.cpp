#include "services/catalog_cache.h"

#include "core/errors.h"
#include "core/sql_statement.h"
#include "models/json_document.h"
#include "services/app_database.h"
#include "services/log_categories.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <QPromise>
#include <QScopeGuard>
#include <QThreadPool>
#include <QTimer>
#include <QThread>
#include <QtConcurrent>
#include <QCoroFuture>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>
#include <simdjson.h>
#include <sqlite3.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const QString kFileName = QStringLiteral("zuvex_catalogue.db");

DatabaseHandle g_db;
bool g_disabled = false;
std::optional<QFuture<DatabaseHandle>> g_opening; // the opening under way
quint64 g_generation = 0; // moves on at each reset, so a late opening keeps nothing
std::function<qint64()> g_clock;
std::atomic<qint64> g_piecesRead{0};

qint64 maintenantMs()
{
    return g_clock ? g_clock() : QDateTime::currentMSecsSinceEpoch();
}

DatabaseSchema schema()
{
    DatabaseSchema s;
    s.version = 1;
    // Lists of several megabytes: with 64 KiB pages a list is read and
    // written in a few hundred pages instead of thousands.
    s.pageSize = 65536;
    s.create = [](sqlite3 *db) {
        SqlStatement::exec(db, "CREATE TABLE catalogue ("
                               "account_id INTEGER NOT NULL, "
                               "kind TEXT NOT NULL, "
                               "category_id TEXT NOT NULL, "
                               "payload TEXT NOT NULL, "
                               "updated_at INTEGER NOT NULL, "
                               "PRIMARY KEY (account_id, kind, category_id))");
    };
    return s;
}

bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Characters as SQLite's length() counts them in UTF-8 text: every byte that
// does not continue a character (10xxxxxx) starts one. Sixteen bytes at a
// time (eight without SSE2): a list's text runs to tens of megabytes.
qint64 characterStarts(const char *bytes, qint64 size)
{
    qint64 continuations = 0;
    qint64 done = 0;
#if defined(__SSE2__)
    // A continuation byte, read as signed, is below -64. Per-lane counters
    // of at most 255 blocks, summed before they can overflow.
    const __m128i below = _mm_set1_epi8(-64);
    const qint64 blocks = size / 16;
    for (qint64 first = 0; first < blocks; first += 255) {
        __m128i lanes = _mm_setzero_si128();
        const qint64 last = std::min(blocks, first + 255);
        for (qint64 b = first; b < last; ++b) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + b * 16));
            lanes = _mm_sub_epi8(lanes, _mm_cmplt_epi8(v, below));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        continuations += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
    done = blocks * 16;
#else
    constexpr quint64 kHighBits = 0x8080808080808080ULL;
    const qint64 words = size / 8;
    for (qint64 first = 0; first < words; first += 255) {
        // Eight lane counters, one per byte position; 255 words at most, so
        // that no lane overflows.
        quint64 lanes = 0;
        const qint64 last = std::min(words, first + 255);
        for (qint64 w = first; w < last; ++w) {
            quint64 v;
            std::memcpy(&v, bytes + w * 8, 8);
            lanes += (v & ~(v << 1) & kHighBits) >> 7;
        }
        lanes = (lanes & 0x00FF00FF00FF00FFULL) + ((lanes >> 8) & 0x00FF00FF00FF00FFULL);
        lanes = (lanes & 0x0000FFFF0000FFFFULL) + ((lanes >> 16) & 0x0000FFFF0000FFFFULL);
        continuations += qint64((lanes & 0xFFFFFFFFULL) + (lanes >> 32));
    }
    done = words * 8;
#endif
    for (qint64 i = done; i < size; ++i)
        continuations += isContinuation(bytes[i]) ? 1 : 0;
    return size - continuations;
}

// Where a read puts the stored text and parses it. Allocating and first
// touching these buffers (the text, and the parser's, several times its
// size) costs more than the parse itself, and a start-up reads several large
// lists in a row: one scratch is kept for the next read and dropped once
// reads stop for a while.
//
// A long list is read in pieces at once, each on its own thread with its
// own parser, in place: as the text is read, the comma between two elements
// at each cut becomes "]" and a "[" is put after it, so that every piece is
// a list of its own (the bytes after the j-th cut lie j + 1 further on).
struct Scratch
{
    std::vector<char> text; // the text (spread at the cuts), then SIMDJSON_PADDING zero bytes
    size_t size = 0; // of the stored text
    std::vector<size_t> cuts; // where the commas at the cuts stand in the stored text
    CacheJsonParser cacheParser;
    std::vector<std::unique_ptr<CacheJsonParser>> pieceParsers; // of the further pieces
    std::unique_ptr<simdjson::dom::parser> treeParser; // only for a text the cache reader does not take

    // Where the stored text's byte at `offset` lies in `text`.
    size_t at(size_t offset) const
    {
        return offset + size_t(std::lower_bound(cuts.begin(), cuts.end(), offset) - cuts.begin());
    }

    // Back to the stored text as it is, in one piece.
    void rassembler()
    {
        for (size_t j = 0; j < cuts.size(); ++j) {
            const size_t begin = cuts[j] + 1;
            const size_t end = j + 1 < cuts.size() ? cuts[j + 1] + 1 : size;
            text[cuts[j]] = ',';
            std::memmove(text.data() + begin, text.data() + begin + j + 1, end - begin);
        }
        cuts.clear();
        std::fill_n(text.begin() + qsizetype(size), simdjson::SIMDJSON_PADDING, '\0');
    }
};

constexpr std::chrono::seconds kScratchIdle{10};
std::mutex g_scratchMutex;
std::shared_ptr<Scratch> g_scratch; // kept between reads

std::shared_ptr<Scratch> takeScratch()
{
    std::lock_guard lock(g_scratchMutex);
    return g_scratch ? std::exchange(g_scratch, nullptr) : std::make_shared<Scratch>();
}

void giveScratch(std::shared_ptr<Scratch> scratch)
{
    std::lock_guard lock(g_scratchMutex);
    if (!g_scratch)
        g_scratch = std::move(scratch);
}

// Called on the interface thread after each read: the kept scratch goes
// (freed on a pool thread) when no read came for kScratchIdle.
void scheduleScratchDrop()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(kScratchIdle);
        QObject::connect(timer, &QTimer::timeout, [] {
            std::shared_ptr<Scratch> dropped;
            {
                std::lock_guard lock(g_scratchMutex);
                dropped = std::exchange(g_scratch, nullptr);
            }
            if (dropped)
                QThreadPool::globalInstance()->start([dropped = std::move(dropped)]() mutable { dropped.reset(); });
        });
    }
    timer->start();
}

// Below this size a list is read by one thread: starting a second one
// costs more than it saves.
constexpr size_t kHalvesFrom = 1 << 20;

// How many pieces a long list is read in at once: one per kBytesPerPiece of
// text, two at least, and at most half the cores, up to four (the read
// itself already holds one pool thread). Each further piece costs handoffs
// between threads: 100,000 films (34 MB) took about a fifth more processor
// time in three pieces than in two, and no less wall time.
constexpr size_t kBytesPerPiece = 20 << 20;

int piecesToRead(size_t size)
{
    const int cores = std::clamp(QThread::idealThreadCount() / 2, 2, 4);
    return std::clamp(int((size + kBytesPerPiece - 1) / kBytesPerPiece), 2, cores);
}

// How far past its share of the text a piece looks for its cut: further
// than any element the writer writes is long. Without a cut there, the
// list has one piece fewer.
constexpr qint64 kCutWindow = 64 * 1024;

// Where a long list the writer produced can be cut: the comma of the first
// "},{\"" in `window`. Outside a text those bytes only occur between two
// elements of the outer list; inside one, the cut leaves the piece that ends
// there with an unclosed text, which the reader refuses, and the whole list
// is then read in one piece.
std::optional<size_t> cutPoint(std::string_view window)
{
    const size_t at = window.find("},{\"");
    return at == std::string_view::npos ? std::nullopt : std::optional<size_t>(at + 1);
}

// Reads the payload of one row into `scratch`, in pieces of kPieceChars
// characters straight from the stored text (incremental blob I/O), so that
// each piece costs its own size: a substr() statement per piece would load
// the whole text again for every piece. A long list is spread at its cuts
// as it is read (see Scratch). The caller holds the read transaction that
// makes the row's pieces one snapshot.
void readPayload(sqlite3 *db, sqlite3_int64 rowid, Scratch &scratch)
{
    sqlite3_blob *blob = nullptr;
    const int rc = sqlite3_blob_open(db, "main", "catalogue", "payload", rowid, 0, &blob);
    auto close = qScopeGuard([&blob] { sqlite3_blob_close(blob); });
    if (rc != SQLITE_OK)
        SqlStatement::fail(db);
    const auto readBlob = [&](char *out, qint64 at, qint64 count) {
        if (sqlite3_blob_read(blob, out, int(count), int(at)) != SQLITE_OK)
            SqlStatement::fail(db);
    };
    const qint64 size = sqlite3_blob_bytes(blob);
    scratch.size = size_t(size);
    scratch.cuts.clear();
    if (size_t(size) >= kHalvesFrom) {
        const int count = piecesToRead(size_t(size));
        std::vector<char> window(static_cast<size_t>(kCutWindow));
        for (int k = 1; k < count; ++k) {
            const qint64 from = std::max(size * k / count, scratch.cuts.empty() ? 0 : qint64(scratch.cuts.back()) + 1);
            const qint64 length = std::min(kCutWindow, size - from);
            if (length <= 0)
                break;
            readBlob(window.data(), from, length);
            const std::optional<size_t> cut = cutPoint(std::string_view(window.data(), size_t(length)));
            if (!cut)
                break;
            scratch.cuts.push_back(size_t(from) + *cut);
        }
    }
    const size_t spread = scratch.size + scratch.cuts.size();
    if (scratch.text.size() < spread + simdjson::SIMDJSON_PADDING)
        scratch.text.resize(spread + simdjson::SIMDJSON_PADDING);
    std::fill_n(scratch.text.begin() + qsizetype(spread), simdjson::SIMDJSON_PADDING, '\0');
    char *out = scratch.text.data();
    // Bytes [at, at + count) of the stored text, each run between two cuts
    // to its place; gives the characters they start.
    const auto readBytes = [&](qint64 at, qint64 count) {
        qint64 chars = 0;
        while (count > 0) {
            const size_t j = size_t(std::lower_bound(scratch.cuts.begin(), scratch.cuts.end(), size_t(at))
                                    - scratch.cuts.begin());
            const qint64 run = j < scratch.cuts.size() ? std::min(count, qint64(scratch.cuts[j]) + 1 - at) : count;
            char *to = out + at + qint64(j);
            readBlob(to, at, run);
            chars += characterStarts(to, run);
            at += run;
            count -= run;
        }
        return chars;
    };
    qint64 offset = 0;
    while (offset < size) {
        // A character takes one to four bytes: reading as many bytes as
        // characters are still missing never goes past the piece.
        qint64 chars = 0;
        while (chars < CatalogCache::kPieceChars && offset < size) {
            const qint64 count = std::min(size - offset, CatalogCache::kPieceChars - chars);
            chars += readBytes(offset, count);
            offset += count;
        }
        // The piece's last character may go on for up to three bytes.
        const qint64 tail = std::min<qint64>(3, size - offset);
        if (tail > 0) {
            readBytes(offset, tail);
            qint64 k = 0;
            while (k < tail && isContinuation(out[scratch.at(size_t(offset + k))]))
                ++k;
            offset += k;
        }
        g_piecesRead.fetch_add(1, std::memory_order_relaxed);
    }
    for (size_t j = 0; j < scratch.cuts.size(); ++j) {
        out[scratch.cuts[j] + j] = ']';
        out[scratch.cuts[j] + j + 1] = '[';
    }
}

template<typename Record>
struct Decodage
{
    std::optional<QList<Record>> liste;
    std::optional<QString> erreur;
};

// A list read spread at its cuts, each piece where it lies. Absent when a
// piece is not the writer's form.
template<typename Record>
std::optional<QList<Record>> readInPieces(Scratch &scratch)
{
    const std::vector<size_t> &cuts = scratch.cuts;
    while (scratch.pieceParsers.size() < cuts.size())
        scratch.pieceParsers.push_back(std::make_unique<CacheJsonParser>());
    std::vector<CacheJsonPiece> pieces;
    pieces.reserve(cuts.size() + 1);
    const char *text = scratch.text.data();
    size_t begin = 0;
    for (size_t j = 0; j <= cuts.size(); ++j) {
        // Up to the "]" at the cut; the last piece keeps the list's own "]".
        const size_t end = j < cuts.size() ? cuts[j] + j + 1 : scratch.size + cuts.size();
        pieces.push_back({j == 0 ? &scratch.cacheParser : scratch.pieceParsers[j - 1].get(),
                          std::string_view(text + begin, end - begin)});
        begin = end;
    }
    return Record::listFromCacheJsonPieces(pieces);
}

template<typename Record>
Decodage<Record> decoder(Scratch &scratch)
{
    Decodage<Record> out;
    try {
        // The lists this program wrote are read without a tree; the tree
        // reader has the last word on anything else (an object, a bad text).
        if (!scratch.cuts.empty()) {
            if ((out.liste = readInPieces<Record>(scratch)))
                return out;
            scratch.rassembler();
        }
        if ((out.liste = Record::listFromCacheJson(scratch.cacheParser, scratch.text.data(), scratch.size)))
            return out;
        if (!scratch.treeParser)
            scratch.treeParser = std::make_unique<simdjson::dom::parser>();
        simdjson::dom::element root;
        if (const auto error = scratch.treeParser->parse(scratch.text.data(), scratch.size, false).get(root))
            throw FormatException(QStringLiteral("JSON invalide (%1)").arg(QLatin1String(simdjson::error_message(error))));
        if (root.is_array())
            out.liste = Record::listFromJson(root);
    } catch (const std::exception &e) {
        out.erreur = errorText(e);
    }
    return out;
}

} // namespace

QString catalogKindName(CatalogKind kind)
{
    switch (kind) {
    case CatalogKind::liveCategories: return QStringLiteral("liveCategories");
    case CatalogKind::liveChannels: return QStringLiteral("liveChannels");
    case CatalogKind::movieCategories: return QStringLiteral("movieCategories");
    case CatalogKind::movies: return QStringLiteral("movies");
    case CatalogKind::seriesCategories: return QStringLiteral("seriesCategories");
    case CatalogKind::series: return QStringLiteral("series");
    }
    return {};
}

QCoro::Task<DatabaseHandle> CatalogCache::_ouvrir()
{
    if (g_disabled)
        co_return DatabaseHandle();
    if (g_db) {
        const DatabaseHandle copy = g_db;
        co_return copy;
    }
    if (g_opening) {
        const QFuture<DatabaseHandle> opening = *g_opening;
        co_return co_await opening;
    }
    const quint64 generation = g_generation;
    auto promise = std::make_shared<QPromise<DatabaseHandle>>();
    promise->start();
    g_opening = promise->future();

    DatabaseHandle db;
    std::optional<QString> erreur;
    try {
        const QString path = co_await AppDatabase::chemin(kFileName);
        db = co_await AppDatabase::open(path, schema());
    } catch (const std::exception &e) {
        erreur = errorText(e);
    }
    if (generation == g_generation) {
        g_opening.reset();
        if (erreur) {
            qCWarning(lcDatabase).noquote() << "CatalogCache: base indisponible, cache désactivé (" + *erreur + ")";
            g_disabled = true;
        }
        g_db = db;
    }
    promise->addResult(db);
    promise->finish();
    co_return db;
}

template<typename Record>
QCoro::Task<> CatalogCache::ecrire(qint64 accountId, CatalogKind kind, QList<Record> items, QString categoryId)
{
    const DatabaseHandle db = co_await _ouvrir();
    if (!db)
        co_return;
    // Encoded on the worker, so that writes keep their call order.
    auto job = [accountId, kindName = catalogKindName(kind), items = std::move(items), categoryId,
                now = maintenantMs()](sqlite3 *c) {
        const QByteArray payload = Record::listToJson(items);
        SqlStatement insert(c, "INSERT OR REPLACE INTO catalogue (account_id, kind, category_id, payload, updated_at) "
                               "VALUES (?, ?, ?, ?, ?)");
        insert.bindAll(accountId, kindName, categoryId);
        insert.bind(4, std::string_view(payload.constData(), size_t(payload.size())), true);
        insert.bind(5, now);
        insert.run();
    };
    try {
        co_await AppDatabase::run(db, std::move(job));
    } catch (const std::exception &e) {
        qCWarning(lcDatabase).noquote() << "CatalogCache: écriture impossible (" + errorText(e) + ")";
    }
}

template<typename Record>
QCoro::Task<std::optional<QList<Record>>> CatalogCache::lire(qint64 accountId, CatalogKind kind, QString categoryId)
{
    const DatabaseHandle db = co_await _ouvrir();
    if (!db)
        co_return std::nullopt;
    auto job = [accountId, kindName = catalogKindName(kind), categoryId](sqlite3 *c) {
        // One read transaction: the row cannot change between its pieces.
        SqlTransaction lecture(c);
        SqlStatement query(c, "SELECT rowid, typeof(payload) FROM catalogue "
                              "WHERE account_id = ? AND kind = ? AND category_id = ? LIMIT 1");
        query.bindAll(accountId, kindName, categoryId);
        if (!query.step())
            return std::shared_ptr<Scratch>();
        if (query.columnUtf8(1) != "text")
            throw TypeException(QStringLiteral("payload is not a text"));
        std::shared_ptr<Scratch> scratch = takeScratch();
        readPayload(c, query.columnInt64(0), *scratch);
        lecture.commit();
        return scratch;
    };
    std::optional<QString> erreur;
    try {
        const std::shared_ptr<Scratch> scratch = co_await AppDatabase::run(db, std::move(job));
        if (!scratch)
            co_return std::nullopt;
        // The records go straight to the caller: a future's own copy of
        // the result would keep the list alive until the future goes.
        auto resultat = std::make_shared<Decodage<Record>>();
        auto decodage = [scratch, resultat] {
            *resultat = decoder<Record>(*scratch);
            giveScratch(scratch);
        };
        const QFuture<void> fini = QtConcurrent::run(std::move(decodage));
        co_await fini;
        scheduleScratchDrop();
        if (!resultat->erreur)
            co_return std::move(resultat->liste);
        erreur = resultat->erreur;
    } catch (const std::exception &e) {
        erreur = errorText(e);
    }
    qCWarning(lcDatabase).noquote() << "CatalogCache: lecture impossible (" + *erreur + ")";
    co_return std::nullopt;
}

QCoro::Task<std::optional<std::chrono::milliseconds>> CatalogCache::age(qint64 accountId, CatalogKind kind,
                                                                        QString categoryId)
{
    const DatabaseHandle db = co_await _ouvrir();
    if (!db)
        co_return std::nullopt;
    auto job = [accountId, kindName = catalogKindName(kind), categoryId](sqlite3 *c) -> std::optional<qint64> {
        SqlStatement query(c, "SELECT updated_at FROM catalogue "
                              "WHERE account_id = ? AND kind = ? AND category_id = ? LIMIT 1");
        query.bindAll(accountId, kindName, categoryId);
        if (!query.step() || query.columnType(0) != SQLITE_INTEGER)
            return std::nullopt;
        return query.columnInt64(0);
    };
    try {
        const std::optional<qint64> updatedAt = co_await AppDatabase::run(db, std::move(job));
        if (!updatedAt)
            co_return std::nullopt;
        co_return std::chrono::milliseconds(maintenantMs() - *updatedAt);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<> CatalogCache::viderCompte(qint64 accountId)
{
    const DatabaseHandle db = co_await _ouvrir();
    if (!db)
        co_return;
    auto job = [accountId](sqlite3 *c) {
        SqlStatement(c, "DELETE FROM catalogue WHERE account_id = ?").bindAll(accountId).run();
        return SqlStatement::changes(c);
    };
    try {
        const qint64 purged = co_await AppDatabase::run(db, std::move(job));
        qCInfo(lcDatabase).noquote() << "CatalogCache: " + QString::number(purged)
                                            + " entrée(s) purgée(s) pour le compte " + QString::number(accountId);
    } catch (const std::exception &e) {
        qCWarning(lcDatabase).noquote() << "CatalogCache: purge impossible (" + errorText(e) + ")";
    }
}

void CatalogCache::resetForTests()
{
    ++g_generation;
    g_db = DatabaseHandle();
    g_disabled = false;
    g_opening.reset();
    g_clock = nullptr;
}

void CatalogCache::setClockForTests(std::function<qint64()> clock)
{
    g_clock = std::move(clock);
}

qint64 CatalogCache::piecesReadForTests()
{
    return g_piecesRead.load();
}

template QCoro::Task<> CatalogCache::ecrire(qint64, CatalogKind, QList<XtCategory>, QString);
template QCoro::Task<> CatalogCache::ecrire(qint64, CatalogKind, QList<LiveChannel>, QString);
template QCoro::Task<> CatalogCache::ecrire(qint64, CatalogKind, QList<Movie>, QString);
template QCoro::Task<> CatalogCache::ecrire(qint64, CatalogKind, QList<Series>, QString);
template QCoro::Task<std::optional<QList<XtCategory>>> CatalogCache::lire(qint64, CatalogKind, QString);
template QCoro::Task<std::optional<QList<LiveChannel>>> CatalogCache::lire(qint64, CatalogKind, QString);
template QCoro::Task<std::optional<QList<Movie>>> CatalogCache::lire(qint64, CatalogKind, QString);
template QCoro::Task<std::optional<QList<Series>>> CatalogCache::lire(qint64, CatalogKind, QString);
