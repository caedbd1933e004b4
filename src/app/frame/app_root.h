#pragma once

#include <QCoroTask>
#include <QPointer>

#include <memory>

class QQmlComponent;
class QQuickItem;

namespace zuvex {
class ModuleHost;
}

// Puts the interface root (Main.qml) into the engine's window. Reading the
// root's views (Qt Quick Controls' plug-ins, the module's types, the
// compiled views) keeps the QML loader's thread busy for a while: a
// stand-in splash, built from Qt Quick's own types, is drawn meanwhile.
// Interface thread only.
class AppRoot
{
public:
    explicit AppRoot(zuvex::ModuleHost *host);
    ~AppRoot();

    // Puts the splash's stand-in into the window, under where the root will
    // go, and starts reading the root's views off the interface thread.
    // Gives the stand-in (the window's content item owns it), or null when
    // it cannot be built.
    QQuickItem *showSplash();
    // Waits for the root's views, builds the root into the window and drops
    // the stand-in, which the root covers. Gives the root, or null (and a
    // log line) when it cannot be built.
    QCoro::Task<QQuickItem *> monter();

private:
    void loadRoot();

    zuvex::ModuleHost *m_host;
    std::unique_ptr<QQmlComponent> m_component;
    QPointer<QQuickItem> m_standIn;
};
