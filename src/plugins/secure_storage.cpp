#include "secure_storage.h"

#include "secure_storage_backend.h"

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QString>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using zuvex::plugins::SecureStorageBackend;

// Runs the backend's blocking calls on one thread of its own, in arrival
// order, so a secret service that does not answer never holds the interface
// thread and a read always sees the writes sent before it.
class SecureStorage
{
public:
    explicit SecureStorage(std::unique_ptr<SecureStorageBackend> backend)
        : m_backend(std::move(backend))
    {
        std::thread([this] { run(); }).detach();
    }

    SecureStorageBackend &backend() { return *m_backend; }

    void submit(std::function<void()> job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

private:
    [[noreturn]] void run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_jobs.empty(); });
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    std::unique_ptr<SecureStorageBackend> m_backend;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
};

void replyValue(ZxReply *reply, const QCborValue &value)
{
    const QByteArray bytes = value.toCbor();
    zx_reply_success(reply, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

// Answers exactly once, whatever the backend throws.
void runAndReply(SecureStorage *storage, ZxReply *reply, std::function<QCborValue(SecureStorageBackend &)> call)
{
    storage->submit([storage, reply, call = std::move(call)] {
        try {
            replyValue(reply, call(storage->backend()));
        } catch (const std::exception &e) {
            zx_reply_error(reply, "secure_storage_failed", e.what());
        } catch (...) {
            zx_reply_error(reply, "secure_storage_failed", "unknown failure");
        }
    });
}

void handleMethod(void *userData, const char *method, const uint8_t *args, size_t argsSize, ZxReply *reply)
{
    auto *storage = static_cast<SecureStorage *>(userData);
    const QCborMap map =
        args && argsSize > 0
            ? QCborValue::fromCbor(QByteArray(reinterpret_cast<const char *>(args), qsizetype(argsSize))).toMap()
            : QCborMap();
    const QCborValue keyValue = map.value(QStringLiteral("key"));
    // The platform stores take C strings: a NUL inside a text would cut it short.
    if (!keyValue.isString() || keyValue.toString().isEmpty() || keyValue.toString().contains(QChar(0))) {
        zx_reply_error(reply, "invalid_arguments", "a non-empty text \"key\" is required");
        return;
    }
    const std::string key = keyValue.toString().toStdString();

    if (std::strcmp(method, "read") == 0) {
        runAndReply(storage, reply, [key](SecureStorageBackend &backend) {
            const std::optional<std::string> value = backend.read(key);
            return value ? QCborValue(QString::fromStdString(*value)) : QCborValue(QCborValue::Null);
        });
    } else if (std::strcmp(method, "write") == 0) {
        const QCborValue value = map.value(QStringLiteral("value"));
        if (!value.isString() || value.toString().contains(QChar(0))) {
            zx_reply_error(reply, "invalid_arguments", "a text \"value\" without NUL characters is required");
            return;
        }
        runAndReply(storage, reply, [key, text = value.toString().toStdString()](SecureStorageBackend &backend) {
            backend.write(key, text);
            return QCborValue(QCborValue::Null);
        });
    } else if (std::strcmp(method, "delete") == 0) {
        runAndReply(storage, reply, [key](SecureStorageBackend &backend) {
            backend.remove(key);
            return QCborValue(QCborValue::Null);
        });
    } else {
        zx_reply_not_implemented(reply);
    }
}

} // namespace

void zuvexRegisterSecureStorage(ZxRegistrar *registrar)
{
    // One store for the whole process, never destroyed: its thread may be
    // waiting on a secret service that does not answer, and the program's
    // exit must not wait for it.
    static SecureStorage *const storage = new SecureStorage(zuvex::plugins::makeSecureStorageBackend());
    zx_registrar_set_method_handler(registrar, kSecureStorageChannel, &handleMethod, storage);
}
