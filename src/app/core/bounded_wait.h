#pragma once

#include "core/errors.h"

#include <QCoroTask>
#include <chrono>
#include <functional>

// Runs `operation` and waits for it at most `timeout`. Its error reaches the
// caller; when the time is up the caller gets TimeoutException while the
// operation keeps running on its own, and whatever it does when it ends
// still takes effect. Interface thread only.
QCoro::Task<> waitAtMost(std::function<QCoro::Task<>()> operation, std::chrono::milliseconds timeout);
