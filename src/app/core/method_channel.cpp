#include "core/method_channel.h"

namespace {

zuvex::ModuleHost *g_host = nullptr;

struct ChannelAwaiter
{
    zuvex::ModuleHost *host;
    QString channel;
    QString method;
    QCborValue args;
    zuvex::ChannelResult result;

    bool await_ready()
    {
        if (host)
            return false;
        result.error = {QStringLiteral("not_implemented"), QStringLiteral("no engine")};
        return true;
    }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // The engine always answers later from the event loop, never inside
        // invokeMethod, so resuming here cannot re-enter the caller.
        host->invokeMethod(channel, method, args, [this, handle](const zuvex::ChannelResult &r) {
            result = r;
            handle.resume();
        });
    }
    zuvex::ChannelResult await_resume() { return std::move(result); }
};

} // namespace

MethodChannel::MethodChannel(QString name)
    : m_name(std::move(name))
{
}

QCoro::Task<zuvex::ChannelResult> MethodChannel::invoke(QString method, QCborValue args)
{
    // Named, not built inside the co_await: g++ 12 destroys such a temporary twice.
    ChannelAwaiter awaiter{g_host, m_name, std::move(method), std::move(args), {}};
    co_return co_await awaiter;
}

void MethodChannel::setEventHandler(std::function<void(const QString &, const QCborValue &)> handler)
{
    if (g_host)
        g_host->setEventHandler(m_name, std::move(handler));
}

void MethodChannel::setHost(zuvex::ModuleHost *host)
{
    g_host = host;
}

zuvex::ModuleHost *MethodChannel::host()
{
    return g_host;
}
