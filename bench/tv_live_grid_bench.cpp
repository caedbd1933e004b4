// What one arrow-key step costs in the live section's real channel grid
// (TvLiveScreen.qml) over a category of 20,000 channels, Down from the
// first tile, one grid row of two tiles per step (bench_live_view.h):
// - "step": the interface thread's processor time for the key's handling
//   and the grid's layout with the tiles that come into view, what the
//   interface thread does in the program for the key itself;
// - "frame": key to the drawn frame that shows the step, in wall time (what
//   the user waits for) and in the interface thread's processor time (with
//   the software renderer the drawing runs on this thread).
//
// Counters in milliseconds (median and worst) and how many steps went over
// 16 ms.
#include "bench_live_view.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kCategory = 20000;
constexpr qint64 kAccount = 1;
constexpr int kSteps = 600;

// Category "1" holds every channel of the account's disk cache.
void seedOnce()
{
    static bool done = false;
    if (!done)
        bench::seedLiveAccount(kAccount, 11, kCategory, 1, kCategory);
    done = true;
}

void BM_ArrowStepInTheRealGrid(benchmark::State &state)
{
    seedOnce();
    bench::LiveView live;
    if (!live.error().isEmpty()) {
        state.SkipWithError(live.error().toStdString().c_str());
        return;
    }
    if (!live.openCategory(QStringLiteral("1"), kCategory)) {
        state.SkipWithError("the category did not open");
        return;
    }
    std::vector<bench::FrameTiming> steps;
    for (auto _ : state) {
        if (!bench::arrowDownTheGrid(live, kSteps, steps)) {
            state.SkipWithError("Down did not move one grid row");
            return;
        }
        state.SetIterationTime(steps.back().frameWallMs / 1000.0);
    }
    bench::reportFrameTimings(state, steps);
}
BENCHMARK(BM_ArrowStepInTheRealGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
