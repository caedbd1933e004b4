// What the live section costs the interface thread over a large catalogue:
// each global search report over 100,000 channels (ranked search, cut,
// sort, the model's reset and the rows a view reads at once), and each
// arrow-key step down a 20,000-channel category of that catalogue in the
// section's real view, from the key to the drawn frame that shows it
// (bench_live_view.h). Memory: the process's resident size before the
// catalogue and with the 100,000 channels loaded and the section built.
//
// Counters in milliseconds (median and worst) and megabytes.
#include "bench_live_view.h"
#include "bench_stats.h"
#include "bench_window_app.h"
#include "catalogue_generator.h"
#include "models/iptv_models.h"
#include "providers/content_provider.h"
#include "screens/tv/tv_live_screen.h"
#include "services/catalog_cache.h"
#include "services/catalog_sort.h"

#include "await_task.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

using bench::median;
using bench::msSince;
using bench::residentMb;
using bench::spinUntil;
using bench::worst;

namespace {

constexpr int kAll = 100000;
constexpr int kCategory = 20000;
constexpr qint64 kAccount = 1;
// Rows of two tiles a 1080p screen shows at once.
constexpr int kVisibleRows = 9;

// Every role of the rows a view shows, as a grid delegate reads them.
void readRows(const QAbstractItemModel &model, int first, int count)
{
    const QList<int> roles = model.roleNames().keys();
    for (int row = first; row < std::min(first + count, model.rowCount()); ++row)
        for (int role : roles)
            benchmark::DoNotOptimize(model.data(model.index(row, 0), role));
}

double &memoryBefore()
{
    static double mb = 0;
    return mb;
}

// The account's disk cache holds 100,000 channels in 50 categories, of
// which category "1" holds 20,000; the catalogue holder serves it.
void seedOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::windowApplication();
    memoryBefore() = residentMb();
    bench::seedLiveAccount(kAccount, 7, kAll, 50, kCategory);
}

void startSection(TvLiveScreenState &section)
{
    section.start();
    spinUntil([&] { return section.searchReady() && !section.categoriesLoading(); });
}

const QStringList kQueries = {"sport", "franc", "news hd", "cinema", "zzzzz"};

void BM_GlobalSearchReport(benchmark::State &state)
{
    seedOnce();
    CatalogSortService::resetForTests();
    const bool sorted = state.range(0) != 0;
    if (sorted)
        test::await(CatalogSortService::next());
    TvLiveScreenState section;
    startSection(section);
    // The list's search index exists, as after the first keystroke.
    section.setSearchText(QStringLiteral("warm"));

    std::vector<double> reports;
    qsizetype found = 0;
    for (auto _ : state) {
        for (const QString &query : kQueries) {
            section.setSearchText(QString());
            QElapsedTimer timer;
            timer.start();
            section.setSearchText(query);
            readRows(*section.channels(), 0, 2 * kVisibleRows);
            const double ms = msSince(timer);
            reports.push_back(ms);
            found = std::max(found, qsizetype(section.channels()->rowCount()));
        }
        state.SetIterationTime(reports.back() / 1000.0);
    }
    state.counters["report_median_ms"] = median(reports);
    state.counters["report_worst_ms"] = worst(reports);
    state.counters["found_max"] = double(found);
    state.counters["rss_before_mb"] = memoryBefore();
    state.counters["rss_loaded_mb"] = residentMb();
    state.SetLabel(sorted ? "A-Z" : "original");
    CatalogSortService::resetForTests();
}
BENCHMARK(BM_GlobalSearchReport)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ArrowStepInALargeCategory(benchmark::State &state)
{
    seedOnce();
    bench::LiveView live;
    if (!live.error().isEmpty()) {
        state.SkipWithError(live.error().toStdString().c_str());
        return;
    }
    if (!live.openCategory(QStringLiteral("1"))) {
        state.SkipWithError("the category did not open");
        return;
    }
    std::vector<bench::FrameTiming> steps;
    for (auto _ : state) {
        if (!bench::arrowDownTheGrid(live, 300, steps)) {
            state.SkipWithError("Down did not move one grid row");
            return;
        }
        state.SetIterationTime(steps.back().frameWallMs / 1000.0);
    }
    bench::reportFrameTimings(state, steps);
}
BENCHMARK(BM_ArrowStepInALargeCategory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
