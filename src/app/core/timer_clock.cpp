#include "core/timer_clock.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <memory>

namespace {

class SystemClock final : public TimerClock
{
public:
    SystemClock() { m_elapsed.start(); }

    qint64 nowMs() const override { return m_elapsed.elapsed(); }

    TimerId start(int intervalMs, bool periodic, std::function<void()> fire) override
    {
        const TimerId id = m_next++;
        auto timer = std::make_unique<QTimer>();
        timer->setSingleShot(!periodic);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [this, id, periodic, fire = std::move(fire)] {
            // The callback may stop or start timers: a one-shot timer is
            // gone from the table before it runs.
            if (!periodic)
                release(id);
            fire();
        });
        timer->start(intervalMs);
        m_timers.insert(id, timer.release());
        return id;
    }

    void stop(TimerId timer) override { release(timer); }

private:
    void release(TimerId id)
    {
        if (QTimer *timer = m_timers.take(id)) {
            timer->stop();
            // Deleted later: it may be the timer whose signal runs now.
            timer->deleteLater();
        }
    }

    QElapsedTimer m_elapsed;
    QHash<TimerId, QTimer *> m_timers;
    TimerId m_next = 1;
};

} // namespace

TimerClock::~TimerClock() = default;

TimerClock &TimerClock::system()
{
    static SystemClock clock;
    return clock;
}
