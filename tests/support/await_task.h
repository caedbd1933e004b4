#pragma once

// Header only, without GoogleTest: the tests and the benchmarks share it.

#include <QEventLoop>
#include <QCoroTask>
#include <exception>
#include <optional>
#include <type_traits>

namespace test {

// Runs a task to completion on a local event loop and returns its value or
// rethrows its exception. (QCoro::waitFor never returns when the task throws.)
template<typename T>
T await(QCoro::Task<T> task)
{
    QEventLoop loop;
    using Slot = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Slot> value;
    std::exception_ptr error;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                value.emplace(true);
            } else {
                value.emplace(co_await std::move(task));
            }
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
    if constexpr (!std::is_void_v<T>)
        return std::move(*value);
}

} // namespace test
