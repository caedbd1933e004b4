// What one arrow-key step costs the interface thread in the live section's
// real channel grid (TvLiveScreen.qml) over a category of 20,000 channels,
// in the interface thread's processor time (so the wait for the next frame
// is left out), the wall time beside it:
// - "step": the key's handling and the grid's layout with the tiles that
//   come into view, which is what the interface thread does in the program
//   for the key itself (the key goes straight to the window, with no turn
//   of the event loop inside);
// - "frame": the same up to the frame that shows it; with the software
//   renderer the drawing runs on this thread too, so it counts the
//   rasterising that the program's OpenGL render thread does elsewhere.
// Offscreen with the software renderer, a 1920x1080 window, Down from the
// first tile, one grid row of two tiles per step, the window's incubation
// controller on the engine as in the program.
//
// Counters in milliseconds (median and worst).
#include "bench_stats.h"
#include "bench_window_app.h"
#include "catalogue_generator.h"
#include "core/preferences.h"
#include "models/iptv_models.h"
#include "providers/content_provider.h"
#include "screens/tv/tv_live_screen.h"
#include "services/app_database.h"
#include "services/catalog_cache.h"

#include "await_task.h"
#include "qml_window.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <vector>

using bench::median;
using bench::spinUntil;
using bench::msSince;
using bench::worst;

namespace {

constexpr int kCategory = 20000;
constexpr qint64 kAccount = 1;
constexpr int kSteps = 600;

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Category "1" holds every channel of the account's disk cache.
void seedOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::windowApplication();
    bench::CatalogueGenerator generator(11);
    const std::string payload = generator.liveStreams(kCategory, 1);
    QList<LiveChannel> all = LiveChannel::listFromJson(QByteArrayView(payload.data(), qsizetype(payload.size())));
    for (LiveChannel &channel : all)
        channel.categoryId = QStringLiteral("1");
    const QList<XtCategory> categories{{QStringLiteral("1"), QStringLiteral("Catégorie 1"), 0}};
    test::await(CatalogCache::ecrire(kAccount, CatalogKind::liveCategories, categories, QString()));
    test::await(CatalogCache::ecrire(kAccount, CatalogKind::liveChannels, all, ContentProvider::kToutId));
    test::await(CatalogCache::ecrire(kAccount, CatalogKind::liveChannels, all, QStringLiteral("1")));
    ContentProvider::instance()->setCompteActif(kAccount);
}

void BM_ArrowStepInTheRealGrid(benchmark::State &state)
{
    seedOnce();
    test::QmlWindow view("FocusTraversalGroup {\n"
                         "    property alias live: live\n"
                         "    anchors.fill: parent\n"
                         "    TvLiveScreen { id: live; anchors.fill: parent; focus: true; active: true }\n"
                         "}\n",
                         {}, QSize(1920, 1080));
    if (!view.root()) {
        state.SkipWithError(view.error().toStdString().c_str());
        return;
    }
    view.root()->setSize(QSizeF(1920, 1080));
    // As the program's root does: the grid builds the rows outside the view
    // between frames.
    qmlEngine(view.root())->setIncubationController(view.window().incubationController());
    auto *live = view.root()->property("live").value<QQuickItem *>();
    auto *section = live->property("etat").value<TvLiveScreenState *>();
    auto *grid = live->property("channelGrid").value<QQuickItem *>();
    if (!spinUntil([&] { return !section->categoriesLoading(); })) {
        state.SkipWithError("the categories did not load");
        return;
    }
    section->selectCategory(section->categoriesModel().rowOf(QStringLiteral("1")));
    if (!spinUntil([&] { return grid->isVisible() && grid->property("count").toInt() == kCategory; })) {
        state.SkipWithError("the category did not open");
        return;
    }
    int frames = 0;
    QObject::connect(&view.window(), &QQuickWindow::frameSwapped, &view.window(), [&] { ++frames; });

    std::vector<double> stepCpu;
    std::vector<double> cpu;
    std::vector<double> wall;
    for (auto _ : state) {
        QMetaObject::invokeMethod(live, "focusChannel", Q_ARG(QVariant, 0));
        spinUntil([&] { return grid->property("currentIndex").toInt() == 0 && grid->hasActiveFocus(); }, 5000);
        QTest::qWait(200);
        for (int step = 0; step < kSteps; ++step) {
            const int before = frames;
            const int index = grid->property("currentIndex").toInt();
            QElapsedTimer timer;
            timer.start();
            const double start = threadCpuMs();
            // Straight to the window, as the event loop hands a key over:
            // QTest's key click runs the event loop itself, so a frame or a
            // slice of incubation that came due landed inside the step.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(&view.window(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(&view.window(), &release);
            grid->ensurePolished();
            stepCpu.push_back(threadCpuMs() - start);
            // The frame that shows the step; the wait in between sleeps.
            while (frames == before && timer.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            cpu.push_back(threadCpuMs() - start);
            wall.push_back(msSince(timer));
            if (grid->property("currentIndex").toInt() != index + 2) {
                state.SkipWithError("Down did not move one grid row");
                return;
            }
        }
        state.SetIterationTime(cpu.back() / 1000.0);
    }
    state.counters["step_cpu_median_ms"] = median(stepCpu);
    state.counters["step_cpu_worst_ms"] = worst(stepCpu);
    state.counters["frame_cpu_median_ms"] = median(cpu);
    state.counters["frame_cpu_worst_ms"] = worst(cpu);
    state.counters["frame_wall_median_ms"] = median(wall);
    state.counters["frame_wall_worst_ms"] = worst(wall);
    state.counters["steps"] = double(cpu.size());
    state.counters["steps_over_16ms"] = double(std::count_if(stepCpu.begin(), stepCpu.end(), [](double ms) { return ms > 16; }));
}
BENCHMARK(BM_ArrowStepInTheRealGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
