#pragma once

#include <QObject>
#include <QCoroSignal>
#include <QCoroTask>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

// Wakes the callers that wait for a shared operation.
class SingleFlightNotifier : public QObject
{
    Q_OBJECT
signals:
    void finished();
};

// Concurrent callers share one run of an operation: the first call starts
// it, every call made while it runs awaits that same run and gets its value
// or its error. A call made after the run ended starts a new one.
template<typename T>
class SingleFlight
{
public:
    bool running() const { return m_flight != nullptr; }
    // Forgets a run in progress (tests start over with a clean state); its
    // callers still get its result.
    void reset() { m_flight.reset(); }

    QCoro::Task<T> run(std::function<QCoro::Task<T>()> operation)
    {
        if (std::shared_ptr<Flight> flight = m_flight) {
            if (!flight->done)
                co_await qCoro(&flight->notifier, &SingleFlightNotifier::finished);
            co_return flight->result();
        }
        auto flight = std::make_shared<Flight>();
        m_flight = flight;
        try {
            flight->value.emplace(co_await operation());
        } catch (...) {
            flight->error = std::current_exception();
        }
        flight->done = true;
        if (m_flight == flight)
            m_flight.reset();
        emit flight->notifier.finished();
        co_return flight->result();
    }

private:
    struct Flight
    {
        // Waiters hold the flight, so the notifier outlives the queued wake-up.
        SingleFlightNotifier notifier;
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;

        T result() const
        {
            if (error)
                std::rethrow_exception(error);
            return *value;
        }
    };
    std::shared_ptr<Flight> m_flight;
};
