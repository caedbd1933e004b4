// What typing a six-letter query into a films search field costs the
// interface thread over a 100,000-film catalogue: each keystroke (the text
// change and the suggestion chips the view asks for) and each reported query
// (the owner's ranked search and sort). Times are wall-clock on the one
// thread; the quiet time before a report is not work and is not counted.
//
// Counters, in milliseconds: the median and worst keystroke, the median and
// worst report, and the interface-thread total per typed query.
//
// What a user waits for, in the live section's real view over 100,000
// channels (bench_live_view.h): each keystroke typed into its search field,
// from the key to the drawn frame that shows the suggestions, and each
// report the field makes (the section's global search), from the report to
// the drawn frame that shows the results; the first keystroke on a list
// just loaded apart.
#include "bench_live_view.h"
#include "bench_stats.h"
#include "bench_window_app.h"
#include "catalogue_generator.h"
#include "models/iptv_models.h"
#include "services/catalog_sort.h"
#include "utils/search_utils.h"
#include "widgets/common/catalog_search_field_state.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <vector>

using bench::median;
using bench::msSince;
using bench::worst;

namespace {

constexpr int kFilms = 100000;

const SharedList<Movie> &films()
{
    static const SharedList<Movie> list = [] {
        bench::CatalogueGenerator generator(42);
        const std::string payload = generator.vodStreams(kFilms, 60);
        return std::make_shared<const QList<Movie>>(
            Movie::listFromJson(QByteArrayView(payload.data(), qsizetype(payload.size()))));
    }();
    return list;
}

QString title(const Movie &movie)
{
    return movie.name;
}

const QStringList kQueries = {"batman", "amelie", "retour", "fantom", "zzzzzz"};

// The films tab's field: TV style, suggestions over the searchable list,
// and on each report the global results as the tab builds them.
struct FilmsSearch
{
    explicit FilmsSearch(bool sorted)
    {
        field.setTv(true);
        field.setReady(true);
        field.setDebounce(1);
        field.setSuggestionFunction([](const QString &text) { return suggestionsTitres(films(), text, title); });
        QObject::connect(&field, &CatalogSearchFieldState::changed, [this, sorted](const QString &query) {
            QElapsedTimer timer;
            timer.start();
            SharedList<Movie> results = rechercheCatalogue(films(), query, title);
            if (sorted)
                results = CatalogSortService::apply(results, title);
            benchmark::DoNotOptimize(results.get());
            found = results->size();
            reportMs.push_back(msSince(timer));
        });
    }

    // One query typed letter by letter, then its report awaited.
    double type(const QString &query)
    {
        double total = 0;
        for (qsizetype n = 1; n <= query.size(); ++n) {
            QElapsedTimer timer;
            timer.start();
            field._emit(query.first(n));
            benchmark::DoNotOptimize(field.chips());
            const double ms = msSince(timer);
            keystrokeMs.push_back(ms);
            total += ms;
        }
        const size_t before = reportMs.size();
        bench::spinUntil([&] { return reportMs.size() > before; }, 5000);
        return total + (reportMs.size() > before ? reportMs.back() : 0);
    }

    CatalogSearchFieldState field;
    std::vector<double> keystrokeMs;
    std::vector<double> reportMs;
    qsizetype found = 0;
};

void BM_TypeSixLetterQuery(benchmark::State &state)
{
    bench::windowApplication();
    CatalogSortService::resetForTests();
    const bool sorted = state.range(1) != 0;
    if (sorted)
        CatalogSortService::next(); // A → Z
    const QString query = kQueries[state.range(0)];
    // The search index of the list exists, as after the first keystroke of
    // the session.
    benchmark::DoNotOptimize(suggestionsTitres(films(), u"warm", title));

    std::vector<double> keystrokes;
    std::vector<double> reports;
    std::vector<double> totals;
    qsizetype found = 0;
    for (auto _ : state) {
        FilmsSearch search(sorted);
        const double total = search.type(query);
        state.SetIterationTime(total / 1000.0);
        keystrokes.insert(keystrokes.end(), search.keystrokeMs.begin(), search.keystrokeMs.end());
        reports.insert(reports.end(), search.reportMs.begin(), search.reportMs.end());
        totals.push_back(total);
        found = search.found;
    }
    state.counters["keystroke_median_ms"] = median(keystrokes);
    state.counters["keystroke_worst_ms"] = worst(keystrokes);
    state.counters["report_median_ms"] = median(reports);
    state.counters["report_worst_ms"] = worst(reports);
    state.counters["query_median_ms"] = median(totals);
    state.counters["query_worst_ms"] = worst(totals);
    state.counters["found"] = double(found);
    state.SetLabel((query + (sorted ? " A-Z" : "")).toStdString());
    CatalogSortService::resetForTests();
}
BENCHMARK(BM_TypeSixLetterQuery)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The first keystroke of a session over a list object not searched yet: the
// suggestions build the list's search index on the interface thread.
void BM_FirstKeystrokeOfANewList(benchmark::State &state)
{
    bench::windowApplication();
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_shared<const QList<Movie>>(*films());
        CatalogSearchFieldState field;
        field.setReady(true);
        field.setSuggestionFunction([fresh](const QString &text) { return suggestionsTitres(fresh, text, title); });
        state.ResumeTiming();
        field._emit(QStringLiteral("b"));
        benchmark::DoNotOptimize(field.chips());
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstKeystrokeOfANewList)->Unit(benchmark::kMillisecond)->Iterations(5);

// The search field of the live section, reached from the section's first
// focus (the category grid) by Up, as a user does.
bool focusTheLiveSearch(bench::LiveView &live)
{
    live.settle();
    for (int tries = 0; tries < 3 && live.view().focusedName() != QLatin1String("field"); ++tries) {
        live.key(Qt::Key_Up);
        live.settle(50);
    }
    return live.view().focusedName() == QLatin1String("field");
}

const QStringList kChannelQueries = {"sport", "franc", "cinema", "zzzzz"};

void BM_TypeIntoTheLiveSearch(benchmark::State &state)
{
    static bool seeded = false;
    if (!seeded)
        bench::seedLiveAccount(2, 7, kFilms, 50, 0);
    seeded = true;
    bench::LiveView live;
    if (!live.error().isEmpty()) {
        state.SkipWithError(live.error().toStdString().c_str());
        return;
    }
    auto *section = live.section();
    if (!bench::spinUntil([&] { return section->searchReady() && !section->categoriesLoading(); })) {
        state.SkipWithError("the channels did not load");
        return;
    }
    std::vector<bench::FrameTiming> firstKeys;
    std::vector<bench::FrameTiming> keys;
    std::vector<bench::FrameTiming> reports;
    for (auto _ : state) {
        for (const QString &query : kChannelQueries) {
            // An emptied search gives the focus back to the category grid.
            if (!focusTheLiveSearch(live)) {
                state.SkipWithError("Up did not reach the search field");
                return;
            }
            for (qsizetype n = 0; n < query.size(); ++n) {
                const bench::FrameTiming key = live.key(Qt::Key_A + (query[n].unicode() - 'a'), query.mid(n, 1));
                (firstKeys.empty() ? firstKeys : keys).push_back(key);
            }
            // The report the field makes after its quiet time, at once.
            reports.push_back(live.work([&] { section->setSearchText(query); }));
            live.settle(400);
            if (section->searchText() != query || live.view().focusedName() != QLatin1String("field")) {
                state.SkipWithError("the field did not report the typed query or lost the focus");
                return;
            }
            for (qsizetype n = 0; n < query.size(); ++n)
                live.key(Qt::Key_Backspace);
            live.settle(400);
        }
        state.SetIterationTime(reports.back().frameWallMs / 1000.0);
    }
    bench::reportFrameTimings(state, keys, "keystroke");
    std::vector<double> reportWall;
    for (const bench::FrameTiming &timing : reports)
        reportWall.push_back(timing.frameWallMs);
    state.counters["report_frame_wall_median_ms"] = median(reportWall);
    state.counters["report_frame_wall_worst_ms"] = worst(reportWall);
    state.counters["first_keystroke_frame_wall_ms"] = firstKeys.front().frameWallMs;
}
BENCHMARK(BM_TypeIntoTheLiveSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
