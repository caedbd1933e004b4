#include "core/bounded_wait.h"

#include <QObject>
#include <QTimer>
#include <QCoroSignal>

#include <exception>
#include <memory>

namespace {

// The meeting point of an operation and its waiter: the first of the end of
// the operation and the end of the delay counts.
class Race : public QObject
{
    Q_OBJECT

public:
    void settle(bool expire)
    {
        if (m_settled)
            return;
        m_settled = true;
        m_expired = expire;
        emit settled();
    }

    bool m_settled = false;
    bool m_expired = false;
    std::exception_ptr m_error;

signals:
    void settled();
};

// Parameters by value: they must outlive every suspension, and this
// coroutine may outlive its waiter.
QCoro::Task<> run(std::shared_ptr<Race> course, std::function<QCoro::Task<>()> operation)
{
    try {
        QCoro::Task<> task = operation();
        co_await std::move(task);
    } catch (...) {
        if (!course->m_settled)
            course->m_error = std::current_exception();
    }
    course->settle(false);
}

} // namespace

QCoro::Task<> waitAtMost(std::function<QCoro::Task<>()> operation, std::chrono::milliseconds timeout)
{
    // Deleted later: the last owner may let go from inside its own signal.
    const std::shared_ptr<Race> course(new Race, [](Race *c) { c->deleteLater(); });
    // Left to run when the delay ends first: a task dropped unfinished goes
    // on by itself.
    QCoro::Task<> running = run(course, std::move(operation));
    if (!course->m_settled) {
        QTimer timer;
        timer.setSingleShot(true);
        // The delay is a minimum: a coarse timer may end it 5 % early.
        timer.setTimerType(Qt::PreciseTimer);
        Race *c = course.get();
        QObject::connect(&timer, &QTimer::timeout, c, [c] { c->settle(true); });
        timer.start(timeout);
        co_await qCoro(c, &Race::settled);
    }
    if (course->m_expired)
        throw TimeoutException(QStringLiteral("TimeoutException après %1 ms").arg(timeout.count()));
    if (course->m_error)
        std::rethrow_exception(course->m_error);
}

#include "bounded_wait.moc"
