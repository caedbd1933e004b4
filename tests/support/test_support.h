#pragma once

#include <QString>

namespace test {

// This process's own scratch folder (set up by the test main).
QString scratchDir();

// The shared fixtures folder ("../shared" beside the source tree), or an
// empty text when it is not there: tests that need it skip.
QString sharedDir();
QString providerCapture(const QString &provider, const QString &file);

} // namespace test

// Skips the current test when the shared fixtures are absent.
#define ZUVEX_REQUIRE_SHARED()                                                                                         \
    do {                                                                                                               \
        if (test::sharedDir().isEmpty())                                                                               \
            GTEST_SKIP() << "shared fixtures not present";                                                             \
    } while (false)

#include <QEventLoop>
#include <QCoroTask>
#include <exception>
#include <optional>

namespace test {

// Runs a task to completion on a local event loop and returns its value or
// rethrows its exception. (QCoro::waitFor never returns when the task throws.)
template<typename T>
T await(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

inline void await(QCoro::Task<> task)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
}

} // namespace test
