#pragma once

#include <zuvex/engine.h>
#include <zuvex/module_host.h>

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QWindow;

namespace test {

// Stands in for the engine in a test process: native plug-ins register their
// channels on it through the engine's C API, and the module's MethodChannel
// calls reach those handlers. As with the engine, a handler may answer from
// any thread and the answer reaches the caller later on the interface thread;
// a channel or method nobody serves answers "not_implemented".
//
// The test program links this host and the plug-in's own library, not the
// engine library: this file provides the plug-in side of the engine's C API.
// One host at a time; it installs itself as MethodChannel's host while it lives.
class PluginTestHost final : public zuvex::ModuleHost
{
public:
    PluginTestHost();
    ~PluginTestHost() override;
    PluginTestHost(const PluginTestHost &) = delete;
    PluginTestHost &operator=(const PluginTestHost &) = delete;

    // Runs a plug-in's registration as the host program does.
    void registerPlugin(const char *name, ZxPluginRegister registerFn);
    // One call as the module makes it, waited for on a local event loop.
    zuvex::ChannelResult call(const QString &channel, const QString &method, const QCborValue &args = {});
    // What zx_registrar_view hands the plug-ins (no window unless a test sets one).
    void setView(QWindow *view) { m_view = view; }

    QQmlEngine *qmlEngine() override { return nullptr; }
    QQuickWindow *window() override { return nullptr; }
    QString dataPath() const override;
    void invokeMethod(const QString &channel, const QString &method, const QCborValue &args,
                      std::function<void(const zuvex::ChannelResult &)> reply) override;
    void setEventHandler(const QString &channel,
                         std::function<void(const QString &, const QCborValue &)> handler) override;

    // The plug-in side, used by the C API functions.
    void setMethodHandler(const QString &channel, ZxMethodHandler handler, void *userData);
    void sendEvent(const QString &channel, const QString &method, const QCborValue &args);
    QWindow *view() const { return m_view; }

private:
    struct Handler
    {
        ZxMethodHandler fn = nullptr;
        void *userData = nullptr;
    };
    QHash<QString, Handler> m_handlers;
    QHash<QString, std::function<void(const QString &, const QCborValue &)>> m_eventHandlers;
    std::map<std::string, std::unique_ptr<ZxRegistrar>> m_registrars;
    QWindow *m_view = nullptr; // owned by the test that sets it
};

} // namespace test
