#pragma once

#include "core/errors.h"
#include "services/credentials_store.h"

#include <QCoroTimer>

#include <chrono>
#include <optional>

namespace test {

// The protected store as the program meets it: a text, nothing, or a
// failure; it counts reads and writes.
class MemorySecureStore final : public SecureStorage
{
public:
    QCoro::Task<std::optional<QString>> lire() override
    {
        ++reads;
        // As a secret service does, the answer may come later.
        if (deferred)
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (failing)
            throw StorageException(QStringLiteral("trousseau verrouillé"));
        // A copy: QCoro moves from a member given to co_return.
        co_return std::optional<QString>(text);
    }
    QCoro::Task<> ecrire(QString t) override
    {
        ++writes;
        if (failing)
            throw StorageException(QStringLiteral("trousseau verrouillé"));
        text = t;
        co_return;
    }
    QCoro::Task<> effacer() override
    {
        if (deferred)
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (failing)
            throw StorageException(QStringLiteral("trousseau verrouillé"));
        text.reset();
        co_return;
    }

    std::optional<QString> text;
    bool deferred = false;
    bool failing = false;
    int reads = 0;
    int writes = 0;
};

} // namespace test
