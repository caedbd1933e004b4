#pragma once

#include "utils/single_flight.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <deque>
#include <memory>
#include <utility>

// A lock for coroutines of one thread: lock() completes at once when the lock
// is free, otherwise when every holder before it has released it, in the
// order the callers asked. The lock is held until the guard goes away.
class AsyncMutex
{
public:
    class [[nodiscard]] Guard
    {
    public:
        Guard() = default;
        Guard(Guard &&other) noexcept
            : m_mutex(std::exchange(other.m_mutex, nullptr))
        {
        }
        Guard &operator=(Guard &&other) noexcept
        {
            if (this != &other) {
                release();
                m_mutex = std::exchange(other.m_mutex, nullptr);
            }
            return *this;
        }
        ~Guard() { release(); }
        void release()
        {
            if (AsyncMutex *mutex = std::exchange(m_mutex, nullptr))
                mutex->unlock();
        }

    private:
        friend class AsyncMutex;
        explicit Guard(AsyncMutex *mutex)
            : m_mutex(mutex)
        {
        }
        AsyncMutex *m_mutex = nullptr;
    };

    AsyncMutex() = default;
    AsyncMutex(const AsyncMutex &) = delete;
    AsyncMutex &operator=(const AsyncMutex &) = delete;

    bool isLocked() const { return m_locked; }

    QCoro::Task<Guard> lock()
    {
        if (!m_locked) {
            m_locked = true;
            co_return Guard(this);
        }
        auto turn = std::make_shared<SingleFlightNotifier>();
        m_waiters.push_back(turn);
        co_await qCoro(turn.get(), &SingleFlightNotifier::finished);
        // The releasing holder handed the lock over without freeing it.
        co_return Guard(this);
    }

private:
    void unlock()
    {
        if (m_waiters.empty()) {
            m_locked = false;
            return;
        }
        std::shared_ptr<SingleFlightNotifier> next = m_waiters.front();
        m_waiters.pop_front();
        // The wake-up is queued; the waiter's frame keeps the notifier alive.
        emit next->finished();
    }

    bool m_locked = false;
    std::deque<std::shared_ptr<SingleFlightNotifier>> m_waiters;
};
