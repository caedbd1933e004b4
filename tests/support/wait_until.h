#pragma once

// Header only, without GoogleTest.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace test {

// Runs the event loop until `done()` holds or `timeoutMs` has passed;
// returns `done()`. For what no single task or signal reports.
template<typename Done>
bool waitUntil(Done done, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace test
