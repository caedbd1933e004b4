#pragma once

#include "core/timer_clock.h"

#include <QtGlobal>
#include <functional>
#include <map>
#include <utility>

namespace test {

// Virtual time for code that runs on a TimerClock: time stands still until
// the test moves it, and timers fire in the order of their due times (in
// the order they were started when due together), each at its own due time.
class ManualClock final : public TimerClock
{
public:
    qint64 nowMs() const override { return m_now; }

    TimerId start(int intervalMs, bool periodic, std::function<void()> fire) override
    {
        const TimerId id = m_next++;
        m_timers[id] = Timer{m_now + qMax(0, intervalMs), qMax(1, intervalMs), periodic, std::move(fire)};
        return id;
    }

    void stop(TimerId timer) override { m_timers.erase(timer); }

    // Moves time to `target`, firing every timer that falls due on the way.
    void advanceTo(qint64 target)
    {
        for (;;) {
            auto due = m_timers.end();
            for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
                if (it->second.due <= target && (due == m_timers.end() || it->second.due < due->second.due))
                    due = it;
            if (due == m_timers.end())
                break;
            m_now = qMax(m_now, due->second.due);
            std::function<void()> fire = due->second.fire;
            if (due->second.periodic)
                due->second.due += due->second.interval;
            else
                m_timers.erase(due);
            fire();
        }
        m_now = qMax(m_now, target);
    }
    void advance(qint64 ms) { advanceTo(m_now + ms); }

    // Timers still running.
    int pending() const { return int(m_timers.size()); }

private:
    struct Timer
    {
        qint64 due;
        int interval;
        bool periodic;
        std::function<void()> fire;
    };

    qint64 m_now = 0;
    TimerId m_next = 1;
    std::map<TimerId, Timer> m_timers;
};

} // namespace test
