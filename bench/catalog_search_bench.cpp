// What a search keystroke costs over a large film list once its index exists,
// what the first search (which builds the index) costs, and, for scale, a
// plain lower-case substring scan of the same titles.
#include "catalogue_generator.h"
#include "utils/search_utils.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

constexpr int kTitles = 100000;

const SharedList<QString> &titles()
{
    static const SharedList<QString> list = [] {
        bench::CatalogueGenerator gen(7);
        QList<QString> out;
        out.reserve(kTitles);
        for (int i = 0; i < kTitles; ++i)
            out.append(QString::fromStdString(gen.title(i)));
        return std::make_shared<const QList<QString>>(std::move(out));
    }();
    return list;
}

const QString &self(const QString &title)
{
    return title;
}

// One short word common in the catalogue, its first letters as typed, an
// accented word, two words, a rare number, and a word that matches nothing.
const QStringList kQueries = {"b", "bat", "batman", "Amélie", "dark city", "Lune 4242", "99999", "zzz"};

void queryLabel(benchmark::State &state)
{
    state.SetLabel(kQueries[state.range(0)].toStdString());
}

void BM_SearchKeystroke(benchmark::State &state)
{
    const QString query = kQueries[state.range(0)];
    benchmark::DoNotOptimize(filterByName(titles(), u"warm", self)); // the index exists before timing
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<QString> result = filterByName(titles(), query, self);
        found = result.size();
        benchmark::DoNotOptimize(result.constData());
    }
    state.counters["found"] = double(found);
    queryLabel(state);
}
BENCHMARK(BM_SearchKeystroke)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void BM_PlainLowerCaseScan(benchmark::State &state)
{
    const QString query = kQueries[state.range(0)].toLower();
    QStringList lowered;
    for (const QString &t : *titles())
        lowered.append(t.toLower());
    qsizetype found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QString &t : lowered)
            found += t.contains(query) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
    queryLabel(state);
}
BENCHMARK(BM_PlainLowerCaseScan)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

// The first search of a new list object: normalises every title once.
void BM_FirstSearchBuildsIndex(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_shared<const QList<QString>>(*titles());
        state.ResumeTiming();
        benchmark::DoNotOptimize(filterByName(fresh, u"batman", self));
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSearchBuildsIndex)->Unit(benchmark::kMillisecond);

void BM_Suggestions(benchmark::State &state)
{
    benchmark::DoNotOptimize(filterByName(titles(), u"warm", self));
    for (auto _ : state)
        benchmark::DoNotOptimize(suggestionsTitres(titles(), u"bat", self));
}
BENCHMARK(BM_Suggestions)->Unit(benchmark::kMillisecond);

} // namespace
