/*
 * Keeps idle parse buffers between documents so that their memory is reused. acquire hands out the
 * last one returned, or a new one when none is idle, and the caller owns it until release. Each
 * release raises a generation count; releasing a large buffer also schedules a trim, which does
 * nothing if another release came in between.
 */
#include "models/json_parser_pool.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono_literals;

constexpr auto kIdle = 15s;

} // namespace

ParserPool &ParserPool::instance()
{
    // Never destroyed: documents may be released during shutdown.
    static ParserPool *pool = new ParserPool;
    return *pool;
}

std::unique_ptr<ParseBuffers> ParserPool::acquire()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_idle.empty()) {
            auto buffers = std::move(m_idle.back());
            m_idle.pop_back();
            return buffers;
        }
    }
    return std::make_unique<ParseBuffers>();
}

void ParserPool::release(std::unique_ptr<ParseBuffers> buffers)
{
    // Measured before the move below, which leaves buffers null.
    const bool large = buffers->footprint() > kSmall;
    quint64 generation = 0;
    {
        const std::lock_guard lock(m_mutex);
        // With kKept already idle, buffers is not moved and is freed on return, outside the lock.
        if (m_idle.size() < kKept)
            m_idle.push_back(std::move(buffers));
        generation = ++m_generation;
    }
    if (large)
        scheduleTrim(generation);
}

void ParserPool::trim(quint64 generation)
{
    // Declared before the lock, so destroyed after it: the memory is freed with the mutex already
    // released.
    std::vector<std::unique_ptr<ParseBuffers>> released;
    const std::lock_guard lock(m_mutex);
    if (generation != 0 && generation != m_generation)
        return;
    for (auto &buffers : m_idle) {
        if (buffers->footprint() > kSmall)
            released.push_back(std::move(buffers));
    }
    std::erase(m_idle, nullptr);
}

void ParserPool::scheduleTrim(quint64 generation)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // Timers live on the interface thread; documents die on any thread.
    QMetaObject::invokeMethod(
        app,
        [generation] {
            QTimer::singleShot(kIdle, QCoreApplication::instance(),
                               [generation] { ParserPool::instance().trim(generation); });
        },
        Qt::QueuedConnection);
}
