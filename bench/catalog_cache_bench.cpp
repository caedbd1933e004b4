// The catalogue cache with the 100,000-film list: written through
// CatalogCache, read back and decoded into records, against the bare costs
// of the same bytes measured in the same run (a simdjson parse with a warm
// parser, a plain SQLite insert). While the cache works, a 1 ms timer on
// the calling (interface) thread records the longest gap between its ticks:
// how long a cache call holds up the interface's event loop. The
// 100,000-series list, with its longer texts, is read the same way for
// comparison.
#include "await_task.h"
#include "bench_stats.h"
#include "catalogue_generator.h"

#include "core/heap_tuning.h"
#include "core/sql_statement.h"
#include "models/iptv_models.h"
#include "models/json_document.h"
#include "services/app_database.h"
#include "services/catalog_cache.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QCoroTask>
#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <optional>
#include <sqlite3.h>
#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

const QString kAll = QStringLiteral("__tout__");

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// CPU time of the whole process (every thread) or of the calling thread, in
// seconds: unlike wall time, it does not count the waits of a busy machine.
double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

const QList<Movie> &films()
{
    static const QList<Movie> list = [] {
        const std::string json = bench::CatalogueGenerator(7).vodStreams(100000, 120);
        return Movie::listFromJson(QByteArrayView(json.data(), qsizetype(json.size())));
    }();
    return list;
}

// The bytes the cache stores for the list.
const QByteArray &payload()
{
    static const QByteArray bytes = Movie::listToJson(films());
    return bytes;
}

using test::await;

// The longest gap between ticks of a 1 ms timer on this thread while it
// lives, in wall time and in this thread's CPU time (the work done between
// two ticks, without the time the machine gave to other processes).
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double cpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            m_longestWall = std::max(m_longestWall, seconds(Clock::now() - m_lastWall));
            m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu);
            m_lastWall = Clock::now();
            m_lastCpu = cpu;
        });
        m_lastWall = Clock::now();
        m_lastCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        m_timer.start();
    }
    double longestWallMs() const { return m_longestWall * 1e3; }
    double longestCpuMs() const { return m_longestCpu * 1e3; }

private:
    QTimer m_timer;
    Clock::time_point m_lastWall;
    double m_lastCpu = 0;
    double m_longestWall = 0;
    double m_longestCpu = 0;
};

struct Bare
{
    double wall = std::numeric_limits<double>::max();
    double cpu = std::numeric_limits<double>::max();
};

// Wall time and CPU time (of every thread of the process, summed) of a
// series of runs: a read split across threads costs its CPU time on every
// one of them, which wall time hides.
struct Timed
{
    bench::Runs wall;
    bench::Runs cpu;

    template<typename Work>
    auto measure(Work &&work)
    {
        const auto start = Clock::now();
        const double cpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        auto result = work();
        cpu.add(cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart);
        wall.add(seconds(Clock::now() - start));
        return result;
    }
};

// A warm simdjson parser reading the bytes from an already padded buffer:
// the bare reference, run once after each measured read.
class BareParse
{
public:
    explicit BareParse(const QByteArray &bytes) : m_text(bytes.constData(), size_t(bytes.size())) {}

    void run(Timed &timed)
    {
        timed.measure([this] { return m_parser.parse(m_text).error(); });
    }

private:
    const simdjson::padded_string m_text;
    simdjson::dom::parser m_parser;
};

// A read and its bare reference: best and average, wall and CPU time.
void reportRead(benchmark::State &state, const Timed &read, const Timed &bare)
{
    state.counters["bare_parse_ms"] = bare.wall.best * 1e3;
    state.counters["bare_parse_avg_ms"] = bare.wall.average() * 1e3;
    state.counters["bare_parse_cpu_ms"] = bare.cpu.best * 1e3;
    state.counters["bare_parse_avg_cpu_ms"] = bare.cpu.average() * 1e3;
    state.counters["best_read_decode_ms"] = read.wall.best * 1e3;
    state.counters["avg_read_decode_ms"] = read.wall.average() * 1e3;
    state.counters["best_read_decode_cpu_ms"] = read.cpu.best * 1e3;
    state.counters["avg_read_decode_cpu_ms"] = read.cpu.average() * 1e3;
    state.counters["ratio_read_decode_to_bare_parse"] = read.wall.best / bare.wall.best;
    state.counters["avg_ratio_read_decode_to_bare_parse"] = read.wall.average() / bare.wall.average();
    state.counters["ratio_read_decode_cpu_to_bare_parse_cpu"] = read.cpu.best / bare.cpu.best;
    state.counters["avg_ratio_read_decode_cpu_to_bare_parse_cpu"] = read.cpu.average() / bare.cpu.average();
}

// A plain insert of the same bytes into a table of the same shape, with the
// cache's page size and journal settings, on this thread.
Bare bareInsert(const QByteArray &bytes)
{
    const QString path = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("bare.db"));
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    SqlStatement::exec(db, "PRAGMA page_size = 65536");
    SqlStatement(db, "PRAGMA journal_mode = WAL").run();
    SqlStatement::exec(db, "PRAGMA synchronous = NORMAL");
    SqlStatement::exec(db, "CREATE TABLE IF NOT EXISTS catalogue (account_id INTEGER NOT NULL, kind TEXT NOT NULL, "
                           "category_id TEXT NOT NULL, payload TEXT NOT NULL, updated_at INTEGER NOT NULL, "
                           "PRIMARY KEY (account_id, kind, category_id))");
    Bare best;
    for (int i = 0; i < 7; ++i) {
        const auto start = Clock::now();
        const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        SqlStatement insert(db, "INSERT OR REPLACE INTO catalogue VALUES (?, ?, ?, ?, ?)");
        insert.bindAll(qint64(1), "movies", "__tout__");
        insert.bind(4, std::string_view(bytes.constData(), size_t(bytes.size())), true);
        insert.bind(5, qint64(i));
        insert.run();
        best.wall = std::min(best.wall, seconds(Clock::now() - start));
        best.cpu = std::min(best.cpu, cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu);
    }
    sqlite3_close(db);
    return best;
}

void BM_CacheWriteFilms100k(benchmark::State &state)
{
    const QList<Movie> &list = films();
    const Bare bare = bareInsert(payload());
    Bare best;
    double stallWall = 0, stallCpu = 0;
    for (auto _ : state) {
        StallMeter meter;
        const auto start = Clock::now();
        const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        await(CatalogCache::ecrire(1, CatalogKind::movies, list, kAll));
        const double elapsed = seconds(Clock::now() - start);
        state.SetIterationTime(elapsed);
        best.wall = std::min(best.wall, elapsed);
        best.cpu = std::min(best.cpu, cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu);
        stallWall = std::max(stallWall, meter.longestWallMs());
        stallCpu = std::max(stallCpu, meter.longestCpuMs());
    }
    double encode = std::numeric_limits<double>::max();
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(Movie::listToJson(list).size());
        encode = std::min(encode, seconds(Clock::now() - start));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * payload().size());
    state.counters["payload_MB"] = double(payload().size()) / 1e6;
    state.counters["bare_insert_ms"] = bare.wall * 1e3;
    state.counters["best_write_ms"] = best.wall * 1e3;
    state.counters["encode_ms"] = encode * 1e3;
    state.counters["ratio_write_to_bare_insert"] = best.wall / bare.wall;
    state.counters["ratio_write_cpu_to_bare_insert_cpu"] = best.cpu / bare.cpu;
    state.counters["max_stall_wall_ms"] = stallWall;
    state.counters["max_stall_cpu_ms"] = stallCpu;
}
BENCHMARK(BM_CacheWriteFilms100k)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The records alone, on one thread: the same bytes read with a warm parser
// and turned into records by the reader the cache uses (which, for a list
// this long, runs on several threads at once, one per piece).
template<typename Record>
double decodeOnlySeconds(const QByteArray &bytes)
{
    const simdjson::padded_string text(bytes.constData(), size_t(bytes.size()));
    CacheJsonParser parser;
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < 7; ++i) {
        const auto start = Clock::now();
        const std::optional<QList<Record>> list = Record::listFromCacheJson(parser, text.data(), text.size());
        best = std::min(best, seconds(Clock::now() - start));
        if (!list)
            return 0;
        benchmark::DoNotOptimize(list->data());
    }
    return best;
}

void BM_CacheReadDecodeFilms100k(benchmark::State &state)
{
    await(CatalogCache::ecrire(1, CatalogKind::movies, films(), kAll));
    BareParse bareParse(payload());
    // On another thread: the lists it makes and frees would otherwise sit
    // in this thread's heap, whose next large allocation then sorts them
    // out inside a measured read.
    double decodeOnly = 0;
    std::thread([&decodeOnly] { decodeOnly = decodeOnlySeconds<Movie>(payload()); }).join();
    Timed read, bare;
    double stallWall = 0, stallCpu = 0, idleStallWall = 0, lastElapsed = 0;
    qsizetype items = 0;
    for (auto _ : state) {
        std::optional<QList<Movie>> list;
        {
            StallMeter meter;
            list = read.measure([] { return await(CatalogCache::lire<Movie>(1, CatalogKind::movies, kAll)); });
            lastElapsed = read.wall.last;
            state.SetIterationTime(lastElapsed);
            stallWall = std::max(stallWall, meter.longestWallMs());
            stallCpu = std::max(stallCpu, meter.longestCpuMs());
        }
        if (!list || list->size() != films().size()) {
            state.SkipWithError("the list did not come back whole");
            break;
        }
        items = list->size();
        // The same meter for as long, with no read: how long a busy machine
        // keeps this thread waiting on its own, the floor under the stall.
        {
            StallMeter meter;
            QEventLoop idle;
            QTimer::singleShot(std::max(1, int(lastElapsed * 1e3)), Qt::PreciseTimer, &idle, &QEventLoop::quit);
            idle.exec();
            idleStallWall = std::max(idleStallWall, meter.longestWallMs());
        }
        // Dropping the list is the caller's cost, not the cache's; and when
        // this thread frees it, glibc's deferred merging of the freed blocks
        // lands in a later read's window. Dropped on another thread.
        std::thread([dropped = std::move(list)]() mutable { dropped.reset(); }).join();
        bareParse.run(bare);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * items);
    state.SetBytesProcessed(int64_t(state.iterations()) * payload().size());
    reportRead(state, read, bare);
    state.counters["records_decode_one_thread_ms"] = decodeOnly * 1e3;
    state.counters["ratio_records_decode_one_thread_to_bare_parse"] = decodeOnly / bare.wall.best;
    state.counters["max_stall_wall_ms"] = stallWall;
    state.counters["max_stall_cpu_ms"] = stallCpu;
    state.counters["idle_max_stall_wall_ms"] = idleStallWall;
}
BENCHMARK(BM_CacheReadDecodeFilms100k)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The 100,000-series list (longer texts per record) through the same read.
const QList<Series> &series()
{
    static const QList<Series> list = [] {
        const std::string json = bench::CatalogueGenerator(7).series(100000, 120);
        return Series::listFromJson(QByteArrayView(json.data(), qsizetype(json.size())));
    }();
    return list;
}

void BM_CacheReadDecodeSeries100k(benchmark::State &state)
{
    await(CatalogCache::ecrire(1, CatalogKind::series, series(), kAll));
    const QByteArray bytes = Series::listToJson(series());
    BareParse bareParse(bytes);
    double decodeOnly = 0;
    std::thread([&decodeOnly, &bytes] { decodeOnly = decodeOnlySeconds<Series>(bytes); }).join();
    Timed read, bare;
    for (auto _ : state) {
        std::optional<QList<Series>> list
            = read.measure([] { return await(CatalogCache::lire<Series>(1, CatalogKind::series, kAll)); });
        state.SetIterationTime(read.wall.last);
        if (!list || list->size() != series().size()) {
            state.SkipWithError("the list did not come back whole");
            break;
        }
        std::thread([dropped = std::move(list)]() mutable { dropped.reset(); }).join();
        bareParse.run(bare);
    }
    state.counters["payload_MB"] = double(bytes.size()) / 1e6;
    reportRead(state, read, bare);
    state.counters["records_decode_one_thread_ms"] = decodeOnly * 1e3;
    state.counters["ratio_records_decode_one_thread_to_bare_parse"] = decodeOnly / bare.wall.best;
}
// The first reads of a fresh process meet fresh memory (seconds, not
// milliseconds): enough reads that the best one is a warm one.
BENCHMARK(BM_CacheReadDecodeSeries100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

// For comparison: the same text read back with one substr() statement per
// 400,000-character piece, each of which loads the whole text again.
void BM_SubstrPiecesFilms100k(benchmark::State &state)
{
    await(CatalogCache::ecrire(1, CatalogKind::movies, films(), kAll));
    const DatabaseHandle db = await(CatalogCache::_ouvrir());
    for (auto _ : state) {
        auto job = [](sqlite3 *c) {
            SqlTransaction readTransaction(c);
            SqlStatement length(c, "SELECT length(payload) FROM catalogue WHERE account_id = 1 AND kind = 'movies'");
            length.step();
            const qint64 n = length.columnInt64(0);
            SqlStatement piece(c, "SELECT substr(payload, ?, ?) FROM catalogue WHERE account_id = 1 AND kind = 'movies'");
            std::string text;
            for (qint64 s = 1; s <= n; s += CatalogCache::kPieceChars) {
                piece.bindAll(s, CatalogCache::kPieceChars);
                piece.step();
                text += piece.columnUtf8(0);
                piece.reset();
            }
            readTransaction.commit();
            return text.size();
        };
        benchmark::DoNotOptimize(await(AppDatabase::run(db, std::move(job))));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * payload().size());
}
BENCHMARK(BM_SubstrPiecesFilms100k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    keepFreedMemoryForLargeLists(); // as the application does at start-up
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZUVEX"));
    QCoreApplication::setApplicationName(QStringLiteral("IPTV ZUVEX"));
    AppDatabase::ensureInitialized();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
