#include "core/ui_stall_watch.h"

#include "core/log_categories.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <memory>

void UiStallWatch::startIfRequested()
{
    if (qEnvironmentVariableIsEmpty("ZUVEX_PERF_BLOCAGES"))
        return;
    auto *tick = new QTimer(QCoreApplication::instance());
    tick->setTimerType(Qt::PreciseTimer);
    tick->setInterval(1);
    struct State
    {
        QElapsedTimer clock;
        qint64 lastTick = 0;     // ns, the previous tick
        qint64 worst = 0;        // ns, the worst lateness of the current second
        qint64 secondStart = 0;
    };
    auto state = std::make_shared<State>();
    state->clock.start();
    QObject::connect(tick, &QTimer::timeout, tick, [state] {
        const qint64 now = state->clock.nsecsElapsed();
        state->worst = std::max(state->worst, now - state->lastTick - 1'000'000);
        state->lastTick = now;
        if (now - state->secondStart >= 1'000'000'000) {
            qCDebug(lcCore).noquote() << QStringLiteral("ZUVEX_PERF: blocage_ms=%1 epoch_ms=%2")
                                             .arg(double(state->worst) / 1e6, 0, 'f', 1)
                                             .arg(QDateTime::currentMSecsSinceEpoch());
            state->worst = 0;
            state->secondStart = now;
        }
    });
    tick->start();
}
