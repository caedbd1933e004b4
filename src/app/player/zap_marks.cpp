/*
 * Times a zap from key press to displayed frame in three steps: armPicture stores the press time,
 * videoDrawn raises a flag, and the frame swap handler consumes both and logs the difference. The
 * shared state is atomic because the steps run on different threads.
 */
#include "player/zap_marks.h"

#include "player/log_categories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQuickWindow>
#include <QSet>

#include <atomic>
#include <chrono>

namespace ZapMarks {

namespace {

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The key's time and the draw flag cross from the render thread.
struct ZapState
{
    std::atomic<qint64> keyAt{0};
    std::atomic<bool> drawn{false};
};

ZapState &zap()
{
    static ZapState state;
    return state;
}

} // namespace

bool timingOn()
{
    static const bool on = !qEnvironmentVariableIsEmpty("ZUVEX_PERF_ZAP");
    return on;
}

void armPicture(qint64 keyAgeMs)
{
    if (!timingOn())
        return;
    // Cleared before the time is stored; in the other order, a draw landing in between would be
    // lost.
    zap().drawn = false;
    // The age moves the press onto this clock: 900 ms ago at 50000 gives 49100. Zero means nothing
    // is pending.
    zap().keyAt = steadyMs() - keyAgeMs;
}

void videoDrawn()
{
    if (timingOn() && zap().keyAt.load() != 0)
        zap().drawn = true;
}

void followFrames(QQuickWindow *window)
{
    if (!timingOn() || !window)
        return;
    static QSet<QQuickWindow *> followed;
    if (followed.contains(window))
        return;
    followed.insert(window);
    // Lets a later window at the same address be followed.
    QObject::connect(window, &QObject::destroyed, QCoreApplication::instance(), [window] { followed.remove(window); });
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            // Frames without a new draw end here.
            if (!zap().drawn.exchange(false))
                return;
            const qint64 keyAt = zap().keyAt.exchange(0);
            if (keyAt == 0)
                return;
            const qint64 ms = steadyMs() - keyAt;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [ms] { qCDebug(lcPlayer).noquote() << QStringLiteral("ZUVEX_PERF: zap_touche_dessin_ms=%1").arg(ms); },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

} // namespace ZapMarks
