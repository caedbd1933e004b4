// The films section's real view over a category of 100,000 films, in a
// window of its own (offscreen, Qt Quick's software renderer):
// - the time from choosing the category to the first frame with posters;
// - each arrow-key step down the poster grid: the key's handling and the
//   grid's layout (the delegates that come into view) on the interface
//   thread ("step"), and the same up to the frame drawn ("frame"; with the
//   software renderer the drawing runs on this thread too, so it counts the
//   rasterising that the program's OpenGL render thread does elsewhere);
// - resident memory before the catalogue and with the category open.
// Poster addresses point at a closed loopback port: every tile asks for
// its picture and shows its placeholder.
//
// Counters in milliseconds (median and worst) and megabytes.
#include "bench_stats.h"
#include "bench_window_app.h"
#include "catalogue_generator.h"
#include "core/preferences.h"
#include "models/iptv_models.h"
#include "providers/content_provider.h"
#include "screens/tv/tv_catalogue_screen.h"
#include "services/app_database.h"
#include "services/catalog_cache.h"

#include "await_task.h"
#include "qml_window.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using bench::median;
using bench::residentMb;
using bench::spinUntil;
using bench::msSince;
using bench::worst;

namespace {

constexpr int kFilms = 100000;
constexpr qint64 kAccount = 1;
const QSize kScreen(1920, 1080);

double &memoryBefore()
{
    static double mb = 0;
    return mb;
}

// The account's disk cache holds one film category "1" of 100,000 films
// (and the complete list, which the section's search reads).
void seedOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::windowApplication();
    memoryBefore() = residentMb();
    bench::CatalogueGenerator generator(11);
    const std::string payload = generator.vodStreams(kFilms, 1);
    QList<Movie> films = Movie::listFromJson(QByteArrayView(payload.data(), qsizetype(payload.size())));
    for (Movie &film : films) {
        film.categoryId = QStringLiteral("1");
        film.streamIcon = "http://127.0.0.1:9/poster/" + QByteArray::number(film.streamId) + ".jpg";
    }
    const QList<XtCategory> categories{{QStringLiteral("1"), QStringLiteral("Tous les films"), 0}};
    test::await(CatalogCache::ecrire(kAccount, CatalogKind::movieCategories, categories, QString()));
    test::await(CatalogCache::ecrire(kAccount, CatalogKind::movies, films, ContentProvider::kAllId));
    test::await(CatalogCache::ecrire(kAccount, CatalogKind::movies, films, QStringLiteral("1")));
    ContentProvider::instance()->setActiveAccount(kAccount);
}

// Grid cells are the grid's visual children, not its QObject children.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

struct Section
{
    test::QmlWindow view{"TvMoviesScreen { width: 1920; height: 1080; active: true; focus: true }", {}, kScreen};
    TvCatalogueScreenState *state() const { return qobject_cast<TvCatalogueScreenState *>(view.root()); }
    QQuickItem *grid() const { return view.root()->findChild<QQuickItem *>(QStringLiteral("posterGrid")); }

    // Waits for the next frame the window draws.
    bool nextFrame()
    {
        bool swapped = false;
        const auto connection
            = QObject::connect(&view.window(), &QQuickWindow::frameSwapped, [&swapped] { swapped = true; });
        view.window().update();
        QElapsedTimer timer;
        timer.start();
        while (!swapped && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const bool ok = swapped;
        QObject::disconnect(connection);
        return ok;
    }

    void key(int code)
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QCoreApplication::sendEvent(&view.window(), &press);
        QCoreApplication::sendEvent(&view.window(), &release);
    }
};

void BM_FirstScreenOfPosters(benchmark::State &state)
{
    seedOnce();
    std::vector<double> times;
    for (auto _ : state) {
        Section section;
        if (!section.state()) {
            state.SkipWithError(section.view.error().toUtf8().constData());
            return;
        }
        if (!spinUntil([&] { return !section.state()->categoriesLoading() && section.state()->cards()->rowCount() > 1; })) {
            state.SkipWithError("the categories did not load");
            return;
        }
        section.nextFrame();
        QElapsedTimer timer;
        timer.start();
        section.state()->selectCategory(section.state()->cards()->rowOf(QStringLiteral("1")));
        const bool shown = spinUntil([&] {
            QQuickItem *grid = section.grid();
            return grid && grid->isVisible() && section.state()->posters()->count() > 0 &&
                   findItem(section.view.root(), QStringLiteral("poster0"));
        });
        if (!shown || !section.nextFrame()) {
            state.SkipWithError("the posters did not show");
            return;
        }
        times.push_back(msSince(timer));
        state.SetIterationTime(times.back() / 1000.0);
        state.counters["rss_loaded_mb"] = residentMb();
        state.counters["films"] = double(section.state()->posters()->count());
    }
    state.counters["first_screen_median_ms"] = median(times);
    state.counters["first_screen_worst_ms"] = worst(times);
    state.counters["rss_before_mb"] = memoryBefore();
}
BENCHMARK(BM_FirstScreenOfPosters)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ArrowStepDownTheGrid(benchmark::State &state)
{
    seedOnce();
    Section section;
    if (!section.state()) {
        state.SkipWithError(section.view.error().toUtf8().constData());
        return;
    }
    spinUntil([&] { return !section.state()->categoriesLoading() && section.state()->cards()->rowCount() > 1; });
    section.state()->selectCategory(section.state()->cards()->rowOf(QStringLiteral("1")));
    QQuickItem *first = nullptr;
    spinUntil([&] {
        first = findItem(section.view.root(), QStringLiteral("poster0"));
        return first != nullptr;
    });
    if (!first) {
        state.SkipWithError("the posters did not show");
        return;
    }
    section.nextFrame();
    // The first poster takes the focus, as after the arrows from the header.
    section.view.window().requestActivate();
    first->forceActiveFocus();
    section.nextFrame();

    std::vector<double> steps;
    std::vector<double> frames;
    int rows = 0;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer timer;
            timer.start();
            section.key(Qt::Key_Down);
            section.grid()->ensurePolished();
            steps.push_back(msSince(timer));
            section.nextFrame();
            frames.push_back(msSince(timer));
            ++rows;
        }
        state.SetIterationTime(steps.back() / 1000.0);
    }
    QQuickItem *const focused = section.view.window().activeFocusItem();
    state.counters["step_median_ms"] = median(steps);
    state.counters["step_worst_ms"] = worst(steps);
    state.counters["frame_median_ms"] = median(frames);
    state.counters["frame_worst_ms"] = worst(frames);
    state.counters["steps"] = double(rows);
    state.counters["films"] = double(section.state()->posters()->count());
    state.counters["rss_loaded_mb"] = residentMb();
    // The poster that has the focus at the end: the steps moved it.
    double poster = -1;
    for (QQuickItem *item = focused; item && poster < 0; item = item->parentItem()) {
        bool isNumber = false;
        const int index = item->objectName().mid(6).toInt(&isNumber);
        if (item->objectName().startsWith(QLatin1String("poster")) && isNumber)
            poster = index;
    }
    state.counters["focused_poster"] = poster;
}
BENCHMARK(BM_ArrowStepDownTheGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
