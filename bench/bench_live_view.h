#pragma once

// The live section's real view (TvLiveScreen.qml) in a 1920x1080 window
// over the account's disk cache, for the benchmarks that time a key to the
// frame that shows its result: the key goes straight to the window, as the
// event loop hands it over, and the clock stops when the window has drawn
// the next frame. Offscreen with the software renderer unless told
// otherwise (bench_window_app.h): there the drawing runs on the interface
// thread, so its processor time counts the rasterising that the program's
// render thread does elsewhere. Under a display with
// QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=rhi the frames go through OpenGL on
// the render thread, as in the program.
#include "bench_stats.h"
#include "bench_window_app.h"
#include "catalogue_generator.h"

#include "await_task.h"
#include "models/iptv_models.h"
#include "providers/content_provider.h"
#include "qml_window.h"
#include "screens/tv/tv_live_screen.h"
#include "services/catalog_cache.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

// The account's disk cache holds `all` generated channels in `categories`
// categories, of which category "1" holds the first `inFirst` and its share
// of the rest; the catalogue holder serves that account.
inline void seedLiveAccount(qint64 account, int seed, int all, int categories, int inFirst)
{
    windowApplication();
    CatalogueGenerator generator(seed);
    const std::string payload = generator.liveStreams(all, categories);
    QList<LiveChannel> channels = LiveChannel::listFromJson(QByteArrayView(payload.data(), qsizetype(payload.size())));
    QList<LiveChannel> first;
    for (qsizetype i = 0; i < channels.size(); ++i) {
        if (i < inFirst)
            channels[i].categoryId = QStringLiteral("1");
        if (channels[i].categoryId == QLatin1String("1"))
            first.append(channels[i]);
    }
    QList<XtCategory> list;
    for (int i = 1; i <= categories; ++i)
        list.append({QString::number(i), QStringLiteral("Catégorie %1").arg(i), 0});
    test::await(CatalogCache::ecrire(account, CatalogKind::liveCategories, list, QString()));
    test::await(CatalogCache::ecrire(account, CatalogKind::liveChannels, channels, ContentProvider::kAllId));
    test::await(CatalogCache::ecrire(account, CatalogKind::liveChannels, first, QStringLiteral("1")));
    ContentProvider::instance()->setActiveAccount(account);
}

inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// One key or one awaited change, timed to the frame that shows it.
struct FrameTiming
{
    double handlingCpuMs = 0; // the key's own handling and the layout it asks for
    double frameCpuMs = 0;    // the same up to the drawn frame (interface thread)
    double frameWallMs = 0;   // wall clock up to the drawn frame
    bool drawn = false;
};

class LiveView
{
public:
    LiveView()
        : m_view("FocusTraversalGroup {\n"
                 "    property alias live: live\n"
                 "    anchors.fill: parent\n"
                 "    TvLiveScreen { id: live; anchors.fill: parent; focus: true; active: true }\n"
                 "}\n",
                 {}, QSize(1920, 1080))
    {
        if (!m_view.root())
            return;
        m_view.root()->setSize(QSizeF(1920, 1080));
        // A display without a window manager activates no window by itself,
        // and a pointer resting over the grids would take the focus of the
        // tiles that come under it: it rests in the view's top right margin.
        m_view.window().requestActivate();
        spinUntil([&] { return m_view.window().isActive(); }, 5000);
        QCursor::setPos(m_view.window().mapToGlobal(QPoint(1919, 0)));
        // As the program's root does: the grids build their rows outside the
        // view between frames.
        qmlEngine(m_view.root())->setIncubationController(m_view.window().incubationController());
        m_live = m_view.root()->property("live").value<QQuickItem *>();
        m_section = m_live->property("screenState").value<TvLiveScreenState *>();
        m_grid = m_live->property("channelGrid").value<QQuickItem *>();
        QObject::connect(&m_view.window(), &QQuickWindow::frameSwapped, &m_view.window(), [this] { ++m_frames; });
    }

    QString error() const { return m_view.root() ? QString() : m_view.error(); }
    test::QmlWindow &view() { return m_view; }
    QQuickItem *live() const { return m_live; }
    TvLiveScreenState *section() const { return m_section; }
    QQuickItem *channelGrid() const { return m_grid; }

    // Opens the category of that id and waits until its grid shows `count`
    // channels (with a count below 0, once the category has loaded).
    bool openCategory(const QString &id, int count = -1)
    {
        if (!spinUntil([&] { return !m_section->categoriesLoading(); }))
            return false;
        m_section->selectCategory(m_section->categoriesModel().rowOf(id));
        return spinUntil([&] {
            const int shown = m_grid->property("count").toInt();
            return m_grid->isVisible() && !m_section->channelsLoading() && (count < 0 ? shown > 0 : shown == count);
        });
    }

    // A press and release of `key` (with its text) straight to the window,
    // timed to the next drawn frame.
    FrameTiming key(int key, const QString &text = QString())
    {
        return timed([&] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(&m_view.window(), &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(&m_view.window(), &release);
            m_view.window().contentItem()->ensurePolished();
            m_grid->ensurePolished();
        });
    }

    // Some work done on the interface thread (a report handed to the
    // section, say), timed to the next drawn frame.
    template<typename Work>
    FrameTiming work(Work work)
    {
        return timed([&] {
            work();
            m_view.window().contentItem()->ensurePolished();
            m_grid->ensurePolished();
        });
    }

    // No frame pending: the window has drawn what it had to.
    void settle(int quietMs = 200)
    {
        int frames = -1;
        QElapsedTimer timer;
        timer.start();
        while (frames != m_frames && timer.elapsed() < 5000) {
            frames = m_frames;
            QElapsedTimer quiet;
            quiet.start();
            while (quiet.elapsed() < quietMs)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
    }

private:
    template<typename Work>
    FrameTiming timed(Work work)
    {
        FrameTiming timing;
        const int before = m_frames;
        QElapsedTimer timer;
        timer.start();
        const double start = threadCpuMs();
        work();
        timing.handlingCpuMs = threadCpuMs() - start;
        while (m_frames == before && timer.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        timing.drawn = m_frames > before;
        timing.frameCpuMs = threadCpuMs() - start;
        timing.frameWallMs = msSince(timer);
        return timing;
    }

    test::QmlWindow m_view;
    QQuickItem *m_live = nullptr;
    TvLiveScreenState *m_section = nullptr;
    QQuickItem *m_grid = nullptr;
    int m_frames = 0;
};

// Down from the first channel of the open category, one grid row of two
// tiles per step; false when a step did not move one row.
inline bool arrowDownTheGrid(LiveView &live, int steps, std::vector<FrameTiming> &timings)
{
    QQuickItem *grid = live.channelGrid();
    QMetaObject::invokeMethod(live.live(), "focusChannel", Q_ARG(QVariant, 0));
    spinUntil([&] { return grid->property("currentIndex").toInt() == 0 && grid->hasActiveFocus(); }, 5000);
    live.settle();
    for (int step = 0; step < steps; ++step) {
        const int index = grid->property("currentIndex").toInt();
        timings.push_back(live.key(Qt::Key_Down));
        if (grid->property("currentIndex").toInt() != index + 2) {
            return false;
        }
    }
    return true;
}

// Median and worst of each figure, in milliseconds, the frames not drawn,
// and how many went over a frame's 16 ms.
inline void reportFrameTimings(benchmark::State &state, const std::vector<FrameTiming> &timings,
                               const std::string &prefix = "step")
{
    std::vector<double> handling, cpu, wall;
    for (const FrameTiming &timing : timings) {
        handling.push_back(timing.handlingCpuMs);
        cpu.push_back(timing.frameCpuMs);
        wall.push_back(timing.frameWallMs);
    }
    const auto over16 = [](const std::vector<double> &values) {
        return double(std::count_if(values.begin(), values.end(), [](double ms) { return ms > 16; }));
    };
    state.counters[prefix + "_cpu_median_ms"] = median(handling);
    state.counters[prefix + "_cpu_worst_ms"] = worst(handling);
    state.counters[prefix + "_over_16ms"] = over16(handling);
    state.counters["frame_cpu_median_ms"] = median(cpu);
    state.counters["frame_cpu_worst_ms"] = worst(cpu);
    state.counters["frame_wall_median_ms"] = median(wall);
    state.counters["frame_wall_worst_ms"] = worst(wall);
    state.counters["frame_wall_over_16ms"] = over16(wall);
    state.counters["not_drawn"] = double(std::count_if(timings.begin(), timings.end(), [](const FrameTiming &t) { return !t.drawn; }));
    state.counters["count"] = double(timings.size());
}

} // namespace bench
