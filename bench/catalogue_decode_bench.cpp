// The catalogue hot path: a provider answer of 100,000 films, 100,000 series
// or 30,000 live channels, from the answer's bytes to records, as the
// provider client does it (answer check, tolerant text, JSON parse, records).
// Each figure comes with the bare simdjson parse of the same bytes (a reused
// parser reading an already padded buffer: the practical limit), run after
// every decode, and their ratios, best to best and average to average; the
// first, cold decode is compared with a parse by a fresh parser.
// The cache's form (records written back as JSON and read again) and the
// memory that a decoded film list keeps are measured too.
#include "bench_stats.h"
#include "catalogue_generator.h"

#include "core/heap_tuning.h"
#include "core/http_client.h"
#include "models/iptv_models.h"
#include "models/json_document.h"
#include "services/xtream_api.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>
#include <malloc.h>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The heap as the application sets it up at start-up.
struct HeapAsInTheApplication
{
    HeapAsInTheApplication() { keepFreedMemoryForLargeLists(); }
} const g_heap;

const std::string &films()
{
    static const std::string json = bench::CatalogueGenerator(7).vodStreams(100000, 120);
    return json;
}

const std::string &series()
{
    static const std::string json = bench::CatalogueGenerator(11).series(100000, 60);
    return json;
}

const std::string &channels()
{
    static const std::string json = bench::CatalogueGenerator(13).liveStreams(30000, 40);
    return json;
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

using bench::Runs;

// The bare reference: a warm simdjson parser reading the answer from a
// buffer that already holds its padding, so that no copy is timed.
class BareParse
{
public:
    explicit BareParse(const std::string &json) : m_text(json) {}

    double seconds()
    {
        const auto start = Clock::now();
        auto document = m_parser.parse(m_text);
        benchmark::DoNotOptimize(document.error());
        return ::seconds(Clock::now() - start);
    }

private:
    const simdjson::padded_string m_text;
    simdjson::dom::parser m_parser;
};

// The fastest of a few bare parses, for benchmarks whose own runs are not
// compared one by one.
double bareParseSeconds(const std::string &json)
{
    BareParse bare(json);
    Runs runs;
    for (int i = 0; i < 7; ++i)
        runs.add(bare.seconds());
    return runs.best;
}

// An answer body as the network read leaves it: exactly its size, or with
// room for the parser's padding after it (which spares the parser a copy).
QByteArray answerBody(const std::string &json, bool padded)
{
    QByteArray body;
    if (padded)
        body.reserve(qsizetype(json.size()) + JsonDocument::readablePadding());
    body.append(json.data(), qsizetype(json.size()));
    return body;
}

template<typename T>
void decodeAnswer(benchmark::State &state, const std::string &json, bool paddedBody = false)
{
    HttpResponse response;
    response.status = 200;
    response.body = answerBody(json, paddedBody);
    // The first decode of a size meets fresh memory (parse buffers, list):
    // reported apart, against a bare parse with a fresh parser.
    JsonDocument::releaseIdleBuffers();
    const auto coldStart = Clock::now();
    {
        const QList<T> warmUp = T::listFromJson(XtreamApi::safeJson(response).root());
        benchmark::DoNotOptimize(warmUp.data());
    }
    const double cold = seconds(Clock::now() - coldStart);
    const double coldBare = BareParse(json).seconds();

    // Each decode is followed by a bare parse of the same bytes, so that
    // both meet the same moments of a busy machine, as often.
    BareParse bare(json);
    Runs decodes;
    Runs bares;
    qsizetype items = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        QList<T> list = T::listFromJson(XtreamApi::safeJson(response).root());
        const double elapsed = seconds(Clock::now() - start);
        state.SetIterationTime(elapsed);
        decodes.add(elapsed);
        items = list.size();
        benchmark::DoNotOptimize(list.data());
        list = {};
        bares.add(bare.seconds());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * items);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
    state.counters["bare_parse_ms"] = bares.best * 1e3;
    state.counters["bare_parse_avg_ms"] = bares.average() * 1e3;
    state.counters["best_decode_ms"] = decodes.best * 1e3;
    state.counters["avg_decode_ms"] = decodes.average() * 1e3;
    state.counters["ratio_to_bare_parse"] = decodes.best / bares.best;
    state.counters["avg_ratio_to_bare_parse"] = decodes.average() / bares.average();
    state.counters["cold_decode_ms"] = cold * 1e3;
    state.counters["cold_ratio_to_cold_bare_parse"] = cold / coldBare;
}

void BM_DecodeFilms100k(benchmark::State &state)
{
    decodeAnswer<Movie>(state, films());
}
BENCHMARK(BM_DecodeFilms100k)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DecodeSeries100k(benchmark::State &state)
{
    decodeAnswer<Series>(state, series());
}
BENCHMARK(BM_DecodeSeries100k)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same answer read from the network into a buffer with room after it.
void BM_DecodeSeries100kPaddedBody(benchmark::State &state)
{
    decodeAnswer<Series>(state, series(), true);
}
BENCHMARK(BM_DecodeSeries100kPaddedBody)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DecodeLiveChannels30k(benchmark::State &state)
{
    decodeAnswer<LiveChannel>(state, channels());
}
BENCHMARK(BM_DecodeLiveChannels30k)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One series' details (get_series_info: 8 seasons of 24 episodes), and a
// hostile answer of about 390 KB: 15,000 episode keys and as many season
// entries, the shape that once took seconds per look-up pass.
std::string hostileSeriesInfo()
{
    std::string out = "{\"seasons\":[";
    for (int i = 0; i < 15000; ++i)
        out += (i ? ",{\"season_number\":" : "{\"season_number\":") + std::to_string(i) + "}";
    out += "],\"episodes\":{";
    for (int i = 0; i < 15000; ++i)
        out += (i ? ",\"" : "\"") + std::to_string(15000 - i) + "\":[]";
    return out + "}}";
}

void decodeSeriesInfo(benchmark::State &state, const std::string &json)
{
    HttpResponse response;
    response.status = 200;
    response.body = QByteArray(json.data(), qsizetype(json.size()));
    qsizetype seasons = 0;
    for (auto _ : state) {
        const QList<Season> list = XtreamApi::seasonsFromJson(XtreamApi::safeJson(response).root());
        seasons = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
    state.counters["answer_KB"] = double(json.size()) / 1e3;
    state.counters["seasons"] = double(seasons);
}

void BM_DecodeSeriesInfo(benchmark::State &state)
{
    decodeSeriesInfo(state, bench::CatalogueGenerator(17).seriesInfo(42, 8, 24));
}
BENCHMARK(BM_DecodeSeriesInfo)->Unit(benchmark::kMillisecond);

void BM_DecodeHostileSeriesInfo(benchmark::State &state)
{
    decodeSeriesInfo(state, hostileSeriesInfo());
}
BENCHMARK(BM_DecodeHostileSeriesInfo)->Unit(benchmark::kMillisecond);

// The catalogue cache writes lists with listToJson and reads them back.
void BM_EncodeFilms100k(benchmark::State &state)
{
    const QList<Movie> list = Movie::listFromJson(QByteArrayView(films().data(), qsizetype(films().size())));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray json = Movie::listToJson(list);
        bytes = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}
BENCHMARK(BM_EncodeFilms100k)->Unit(benchmark::kMillisecond);

void BM_DecodeCachedFilms100k(benchmark::State &state)
{
    const QByteArray cached
        = Movie::listToJson(Movie::listFromJson(QByteArrayView(films().data(), qsizetype(films().size()))));
    const std::string json(cached.constData(), size_t(cached.size()));
    const double bare = bareParseSeconds(json);
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        const auto start = Clock::now();
        QList<Movie> list = Movie::listFromJson(cached);
        const double elapsed = seconds(Clock::now() - start);
        state.SetIterationTime(elapsed);
        best = std::min(best, elapsed);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * cached.size());
    state.counters["ratio_to_bare_parse"] = best / bare;
}
BENCHMARK(BM_DecodeCachedFilms100k)->UseManualTime()->Unit(benchmark::kMillisecond);

// Resident memory in bytes: "VmRSS" or "VmHWM" (peak).
double statusBytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) * 1024.0;
    }
    return 0;
}

// What a decoded film list keeps in memory, and the peak while decoding,
// against the size of its JSON.
void BM_FilmsMemory100k(benchmark::State &state)
{
    const std::string &json = films();
    HttpResponse response;
    response.status = 200;
    response.body = QByteArray(json.data(), qsizetype(json.size()));
    for (auto _ : state) {
        // A cold decode: no parse buffers kept from the benchmarks before.
        JsonDocument::releaseIdleBuffers();
        malloc_trim(0);
        {
            // Resets the peak so that it measures this decode only.
            std::ofstream clear("/proc/self/clear_refs");
            clear << "5";
        }
        const double before = statusBytes("VmRSS");
        QList<Movie> list = Movie::listFromJson(XtreamApi::safeJson(response).root());
        const double peak = statusBytes("VmHWM");
        JsonDocument::releaseIdleBuffers();
        malloc_trim(0);
        const double after = statusBytes("VmRSS");
        const double n = double(list.size());
        state.counters["json_bytes_per_film"] = double(json.size()) / n;
        state.counters["kept_bytes_per_film"] = (after - before) / n;
        state.counters["kept_over_json"] = (after - before) / double(json.size());
        state.counters["peak_growth_bytes_per_film"] = (peak - before) / n;
        state.counters["peak_growth_over_json"] = (peak - before) / double(json.size());
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_FilmsMemory100k)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
