#pragma once

namespace zuvex {
class ModuleHost;
}

// Puts the interface root (Main.qml) into the engine's window.
class AppRoot
{
public:
    static bool mount(zuvex::ModuleHost *host);
};
