#pragma once

class QQuickItem;

namespace zuvex {
class ModuleHost;
}

// Puts the interface root (Main.qml) into the engine's window. Gives the
// root, or null (and a log line) when it cannot be built.
class AppRoot
{
public:
    static QQuickItem *mount(zuvex::ModuleHost *host);
};
