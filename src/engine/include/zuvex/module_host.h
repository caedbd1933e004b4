// What the engine hands the application module's entry point. Both sides
// link the same Qt, so this interface may speak Qt types; the module does not
// link the engine library.
#pragma once

#include <QCborValue>
#include <QString>
#include <QStringList>
#include <functional>

class QQmlEngine;
class QQuickWindow;

namespace zuvex {

struct ChannelError
{
    QString code;
    QString message;
};

// The answer of a channel call: a value, or an error ("not_implemented" when
// no plug-in serves the channel or the method on this platform).
struct ChannelResult
{
    bool ok = false;
    QCborValue value;
    ChannelError error;
};

class ModuleHost
{
public:
    virtual ~ModuleHost() = default;

    virtual QQmlEngine *qmlEngine() = 0;
    virtual QQuickWindow *window() = 0;
    // Folder "data" beside the program, with the module's assets.
    virtual QString dataPath() const = 0;

    // Calls a plug-in; the reply arrives later on the interface thread.
    virtual void invokeMethod(const QString &channel, const QString &method, const QCborValue &args,
                              std::function<void(const ChannelResult &)> reply) = 0;
    // Receives the events that plug-ins send on a channel.
    virtual void setEventHandler(const QString &channel,
                                 std::function<void(const QString &method, const QCborValue &args)> handler) = 0;
};

} // namespace zuvex

// The module's default entry point. Returns 0 when the interface is up.
using ZxModuleMain = int (*)(zuvex::ModuleHost *host, const QStringList &arguments);
#define ZUVEX_MODULE_ENTRY "zuvex_module_main"
