#include "core/bounded_wait.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QCoroTimer>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Waits at most `limit` for an operation that takes far longer, and records
// how long the wait lasted.
QCoro::Task<> boundedWait(std::chrono::milliseconds limit, std::shared_ptr<QList<qint64>> waitedNs)
{
    QElapsedTimer clock;
    clock.start();
    try {
        QCoro::Task<> wait = waitAtMost([]() -> QCoro::Task<> { co_await QCoro::sleepFor(3s); }, limit);
        co_await std::move(wait);
    } catch (const TimeoutException &) {
    }
    waitedNs->append(clock.nsecsElapsed());
}

} // namespace

// The delay is a minimum: it never ends the wait before its time, whenever
// within the second the wait starts (a coarse timer would, by up to 5 %).
TEST(BoundedWait, DelayNeverEndsEarly)
{
    constexpr int kWaits = 12;
    constexpr auto kLimit = 400ms;
    auto waitedNs = std::make_shared<QList<qint64>>();
    std::vector<QCoro::Task<>> waits;
    for (int i = 0; i < kWaits; ++i) {
        waits.push_back(boundedWait(kLimit, waitedNs));
        QTest::qWait(33); // start each at another point of the second
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return waitedNs->size() == kWaits; }, 10000));
    for (const qint64 ns : std::as_const(*waitedNs))
        EXPECT_GE(ns, std::chrono::nanoseconds(kLimit).count());
}
