#include "frame/bench_marks.h"

#include "frame/log_categories.h"
#include "frame/startup.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace BenchMarks {

namespace {

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs `done` on the interface thread, with the steady time of the swap, once
// a frame whose synchronisation found `shows` true is on screen. `shows` runs
// while the interface thread is held for the synchronisation (on the render
// thread when there is one). Returns a handle that stops the watch when
// reset.
struct FrameWatch
{
    std::function<bool()> shows;
    std::function<void(qint64 swappedAt)> done;
    std::atomic<bool> seen{false};
    std::atomic<bool> finished{false};
    QMetaObject::Connection sync;
    QMetaObject::Connection swap;
};

std::shared_ptr<FrameWatch> whenOnScreen(QQuickWindow *window, std::function<bool()> shows,
                                         std::function<void(qint64)> done)
{
    auto watch = std::make_shared<FrameWatch>();
    watch->shows = std::move(shows);
    watch->done = std::move(done);
    std::weak_ptr<FrameWatch> weak = watch;
    watch->sync = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [weak] {
            if (auto w = weak.lock(); w && !w->finished && !w->seen && w->shows())
                w->seen = true;
        },
        Qt::DirectConnection);
    watch->swap = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [weak] {
            auto w = weak.lock();
            if (!w || !w->seen || w->finished.exchange(true))
                return;
            const qint64 at = steadyMs();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [w, at] {
                    QObject::disconnect(w->sync);
                    QObject::disconnect(w->swap);
                    w->done(at);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    return watch;
}

// The item's area in the window, less what the views around it clip away.
QRectF shownArea(const QQuickItem *item)
{
    QRectF area = item->mapRectToScene(item->boundingRect());
    for (const QQuickItem *up = item->parentItem(); up && !area.isEmpty(); up = up->parentItem()) {
        if (up->clip())
            area &= up->mapRectToScene(up->boundingRect());
    }
    return area;
}

struct PostersInView
{
    int count = 0;
    int waiting = 0;
};

void countPosters(const QQuickItem *item, const QRectF &window, PostersInView &out)
{
    const auto children = item->childItems();
    for (const QQuickItem *child : children) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == QLatin1String("poster")) {
            const QRectF area = shownArea(child);
            if (area.intersects(window) && area.width() > 1 && area.height() > 1) {
                ++out.count;
                // Image.Loading is 2; an empty address (Null) or a failed
                // picture leaves the placeholder, which is final.
                const bool loading = child->property("status").toInt() == 2;
                const bool fadingIn = !loading && child->property("status").toInt() == 1 && child->opacity() < 0.99;
                if (loading || fadingIn)
                    ++out.waiting;
            }
            continue;
        }
        countPosters(child, window, out);
    }
}

// Complete in the frame `since`, with `count` posters in view; written once
// it has stayed complete with no poster added for a second.
struct PosterProgress
{
    qint64 since = -1;
    int count = 0;
    int generation = 0;
    bool finished = false;
    std::shared_ptr<FrameWatch> watch;
};

void watchNextCompleteFrame(const std::shared_ptr<PosterProgress> &progress, const QPointer<QQuickWindow> &window,
                            const QElapsedTimer &opening)
{
    if (!window || progress->finished)
        return;
    auto state = std::make_shared<PostersInView>();
    progress->watch = whenOnScreen(
        window,
        [window, state] {
            *state = {};
            countPosters(window->contentItem(), QRectF(QPointF(), window->size()), *state);
            return state->count > 0 && state->waiting == 0;
        },
        [progress, state, window, opening](qint64 swappedAt) {
            if (progress->finished)
                return;
            if (progress->since < 0 || state->count != progress->count) {
                progress->since = opening.elapsed() - (steadyMs() - swappedAt);
                progress->count = state->count;
                const int generation = ++progress->generation;
                QTimer::singleShot(1000, QCoreApplication::instance(), [progress, generation] {
                    if (progress->finished || generation != progress->generation)
                        return;
                    progress->finished = true;
                    progress->watch.reset();
                    qCDebug(lcTv).noquote() << QStringLiteral("ZUVEX_PERF: categorie_images_ms=%1 images=%2")
                                              .arg(progress->since)
                                              .arg(progress->count);
                });
            }
            QTimer::singleShot(50, QCoreApplication::instance(),
                               [progress, window, opening] { watchNextCompleteFrame(progress, window, opening); });
        });
}

} // namespace

void watchSplashPicture(QQuickItem *standIn)
{
    if (!standIn || !standIn->window())
        return;
    const QPointer<QQuickItem> item = standIn;
    // Kept alive by the window's connections until the frame is on screen.
    static std::shared_ptr<FrameWatch> watch;
    watch = whenOnScreen(
        standIn->window(), [item] { return item && !item->property("shown").toUrl().isEmpty(); },
        [](qint64 swappedAt) {
            const qint64 ms = Startup::msSinceProcessStart() - (steadyMs() - swappedAt);
            qCDebug(lcShell).noquote() << QStringLiteral("ZUVEX_PERF: image_lancement_ms=") + QString::number(ms);
            watch.reset();
        });
}

void watchPosterPictures(QQuickWindow *window, QElapsedTimer opening)
{
    if (!window || qEnvironmentVariableIsEmpty("ZUVEX_PERF_PICTURES"))
        return;
    watchNextCompleteFrame(std::make_shared<PosterProgress>(), window, opening);
}

} // namespace BenchMarks
