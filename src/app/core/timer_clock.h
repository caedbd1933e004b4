#pragma once

#include <QtGlobal>
#include <functional>

// Monotonic time and timers on the calling thread's event loop, behind one
// interface, so that logic built on time-outs and ticks (the stream
// watchdog, the next-episode countdown) runs on virtual time in tests.
class TimerClock
{
public:
    using TimerId = quint64;

    virtual ~TimerClock();

    // Milliseconds on a clock that never goes back.
    virtual qint64 nowMs() const = 0;
    // Calls `fire` after `intervalMs`, and again every `intervalMs` when
    // `periodic`, until stopped. Never 0.
    virtual TimerId start(int intervalMs, bool periodic, std::function<void()> fire) = 0;
    // Nothing for 0, an unknown timer or one that already ended.
    virtual void stop(TimerId timer) = 0;

    // The event loop's timers and the system's monotonic clock.
    static TimerClock &system();
};
