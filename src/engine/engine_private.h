#pragma once

#include "zuvex/engine.h"
#include "zuvex/module_host.h"

#include <QHash>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct ZxRegistrar
{
    ZxEngine *engine = nullptr;
    std::string pluginName;
};

struct ZxReply
{
    std::function<void(const zuvex::ChannelResult &)> deliver;
};

namespace zuvex::engine {

struct ChannelEntry
{
    ZxMethodHandler handler = nullptr;
    void *userData = nullptr;
};

// The engine's side of the module: owns the window, the QML engine and the
// channel table; the module sees it only as a ModuleHost.
class EngineHost final : public ModuleHost
{
public:
    EngineHost(QString dataPath);
    ~EngineHost() override;

    QQmlEngine *qmlEngine() override { return m_qml.get(); }
    QQuickWindow *window() override { return m_window.get(); }
    QString dataPath() const override { return m_dataPath; }
    void invokeMethod(const QString &channel, const QString &method, const QCborValue &args,
                      std::function<void(const ChannelResult &)> reply) override;
    void setEventHandler(const QString &channel,
                         std::function<void(const QString &, const QCborValue &)> handler) override;

    void setMethodHandler(const QString &channel, ZxMethodHandler handler, void *userData);
    void sendEvent(const QString &channel, const QString &method, const QCborValue &args);
    ZxRegistrar *registrar(ZxEngine *engine, const char *pluginName);

private:
    QString m_dataPath;
    std::unique_ptr<QQmlEngine> m_qml;
    std::unique_ptr<QQuickWindow> m_window;
    QHash<QString, ChannelEntry> m_channels;
    QHash<QString, std::function<void(const QString &, const QCborValue &)>> m_eventHandlers;
    std::map<std::string, std::unique_ptr<ZxRegistrar>> m_registrars;
};

} // namespace zuvex::engine
