// What the live section costs the interface thread over a large catalogue:
// each global search report over 100,000 channels (ranked search, cut,
// sort, the model's reset and the rows a view reads at once), and each
// arrow-key step down a 20,000-channel category (the rows that come into
// view: every role of one grid row of two tiles). The view's own delegate
// work is not counted here: the rows' data is. Memory: the process's
// resident size before the catalogue and with the 100,000 channels loaded
// and the section built.
//
// Counters in milliseconds (median and worst) and megabytes.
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
    bench::CatalogueGenerator generator(7);
    const std::string payload = generator.liveStreams(kAll, 50);
    QList<LiveChannel> all = LiveChannel::listFromJson(QByteArrayView(payload.data(), qsizetype(payload.size())));
    QList<LiveChannel> big;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (i < kCategory)
            all[i].categoryId = QStringLiteral("1");
        if (all[i].categoryId == QLatin1String("1"))
            big.append(all[i]);
    }
    QList<XtCategory> categories;
    for (int i = 1; i <= 50; ++i)
        categories.append({QString::number(i), QStringLiteral("Catégorie %1").arg(i), 0});
    test::await(CatalogCache::ecrire(kAccount, CatalogKind::liveCategories, categories, QString()));
    test::await(CatalogCache::ecrire(kAccount, CatalogKind::liveChannels, all, ContentProvider::kToutId));
    test::await(CatalogCache::ecrire(kAccount, CatalogKind::liveChannels, big, QStringLiteral("1")));
    ContentProvider::instance()->setCompteActif(kAccount);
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
    TvLiveScreenState section;
    startSection(section);
    section.selectCategory(section.categoriesModel().rowOf(QStringLiteral("1")));
    spinUntil([&] { return !section.channelsLoading(); });
    const QAbstractItemModel &model = *section.channels();

    std::vector<double> steps;
    for (auto _ : state) {
        // Down one grid row at a time through the first thousand rows: each
        // step brings one row of two tiles into view.
        for (int row = 0; row < 1000; ++row) {
            QElapsedTimer timer;
            timer.start();
            readRows(model, 2 * (row + kVisibleRows), 2);
            steps.push_back(msSince(timer));
        }
        state.SetIterationTime(steps.back() / 1000.0);
    }
    state.counters["step_median_ms"] = median(steps);
    state.counters["step_worst_ms"] = worst(steps);
    state.counters["rows"] = double(model.rowCount());
}
BENCHMARK(BM_ArrowStepInALargeCategory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
