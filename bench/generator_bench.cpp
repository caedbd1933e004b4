// Baseline figures for the catalogue hot path: what generating and merely
// parsing a provider answer cost, before any record is built.
#include "catalogue_generator.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

namespace {

void BM_GenerateFilms(benchmark::State &state)
{
    for (auto _ : state) {
        bench::CatalogueGenerator gen(7);
        benchmark::DoNotOptimize(gen.vodStreams(int(state.range(0)), 120));
    }
}
BENCHMARK(BM_GenerateFilms)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SimdjsonBareParseFilms(benchmark::State &state)
{
    bench::CatalogueGenerator gen(7);
    const std::string json = gen.vodStreams(int(state.range(0)), 120);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        auto doc = parser.parse(json);
        benchmark::DoNotOptimize(doc.error());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
}
BENCHMARK(BM_SimdjsonBareParseFilms)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
