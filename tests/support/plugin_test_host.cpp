#include "plugin_test_host.h"

#include "core/method_channel.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <optional>

struct ZxRegistrar
{
    test::PluginTestHost *host = nullptr;
    std::string pluginName;
};

struct ZxReply
{
    std::function<void(const zuvex::ChannelResult &)> deliver;
};

namespace test {
namespace {

PluginTestHost *g_current = nullptr;

// Answers and events reach the module on the interface thread and never
// re-enter the caller, whichever thread the plug-in answered on.
void postToInterfaceThread(std::function<void()> fn)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

QCborValue decode(const uint8_t *data, size_t size)
{
    if (!data || size == 0)
        return QCborValue(QCborValue::Null);
    return QCborValue::fromCbor(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
}

} // namespace

PluginTestHost::PluginTestHost()
{
    Q_ASSERT(!g_current);
    g_current = this;
    MethodChannel::setHost(this);
}

PluginTestHost::~PluginTestHost()
{
    if (MethodChannel::host() == this)
        MethodChannel::setHost(nullptr);
    g_current = nullptr;
}

void PluginTestHost::registerPlugin(const char *name, ZxPluginRegister registerFn)
{
    auto &slot = m_registrars[name ? name : ""];
    if (!slot)
        slot = std::make_unique<ZxRegistrar>(ZxRegistrar{this, name ? name : ""});
    registerFn(slot.get());
}

zuvex::ChannelResult PluginTestHost::call(const QString &channel, const QString &method, const QCborValue &args)
{
    QEventLoop loop;
    std::optional<zuvex::ChannelResult> answer;
    invokeMethod(channel, method, args, [&](const zuvex::ChannelResult &r) {
        answer = r;
        loop.quit();
    });
    if (!answer)
        loop.exec();
    return *answer;
}

QString PluginTestHost::dataPath() const
{
    return scratchDir();
}

void PluginTestHost::invokeMethod(const QString &channel, const QString &method, const QCborValue &args,
                                  std::function<void(const zuvex::ChannelResult &)> reply)
{
    auto *r = new ZxReply;
    r->deliver = [reply = std::move(reply)](const zuvex::ChannelResult &result) {
        postToInterfaceThread([reply, result] { reply(result); });
    };
    const auto it = m_handlers.constFind(channel);
    if (it == m_handlers.cend()) {
        zx_reply_not_implemented(r);
        return;
    }
    const QByteArray encoded = args.toCbor();
    const QByteArray methodName = method.toUtf8();
    it->fn(it->userData, methodName.constData(), reinterpret_cast<const uint8_t *>(encoded.constData()),
           size_t(encoded.size()), r);
}

void PluginTestHost::setEventHandler(const QString &channel,
                                     std::function<void(const QString &, const QCborValue &)> handler)
{
    if (handler)
        m_eventHandlers.insert(channel, std::move(handler));
    else
        m_eventHandlers.remove(channel);
}

void PluginTestHost::setMethodHandler(const QString &channel, ZxMethodHandler handler, void *userData)
{
    if (handler)
        m_handlers.insert(channel, Handler{handler, userData});
    else
        m_handlers.remove(channel);
}

void PluginTestHost::sendEvent(const QString &channel, const QString &method, const QCborValue &args)
{
    // The host may be gone by the time the event is delivered.
    postToInterfaceThread([channel, method, args] {
        if (!g_current)
            return;
        const auto it = g_current->m_eventHandlers.constFind(channel);
        if (it != g_current->m_eventHandlers.cend())
            (*it)(method, args);
    });
}

} // namespace test

// The plug-in side of the engine's C API, served by the test host.
extern "C" {

ZxEngine *zx_registrar_engine(ZxRegistrar *)
{
    return nullptr;
}

void *zx_registrar_view(ZxRegistrar *registrar)
{
    return registrar && registrar->host ? registrar->host->view() : nullptr;
}

void zx_registrar_set_method_handler(ZxRegistrar *registrar, const char *channel, ZxMethodHandler handler,
                                     void *userData)
{
    if (registrar && registrar->host && channel)
        registrar->host->setMethodHandler(QString::fromUtf8(channel), handler, userData);
}

void zx_reply_success(ZxReply *reply, const uint8_t *result, size_t resultSize)
{
    if (!reply)
        return;
    zuvex::ChannelResult r;
    r.ok = true;
    r.value = test::decode(result, resultSize);
    reply->deliver(r);
    delete reply;
}

void zx_reply_error(ZxReply *reply, const char *code, const char *message)
{
    if (!reply)
        return;
    zuvex::ChannelResult r;
    r.error.code = QString::fromUtf8(code ? code : "error");
    r.error.message = QString::fromUtf8(message ? message : "");
    reply->deliver(r);
    delete reply;
}

void zx_reply_not_implemented(ZxReply *reply)
{
    zx_reply_error(reply, "not_implemented", "not implemented on this platform");
}

void zx_registrar_send_event(ZxRegistrar *registrar, const char *channel, const char *method, const uint8_t *args,
                             size_t argsSize)
{
    if (registrar && registrar->host && channel)
        registrar->host->sendEvent(QString::fromUtf8(channel), QString::fromUtf8(method ? method : ""),
                                   test::decode(args, argsSize));
}

} // extern "C"
