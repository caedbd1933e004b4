#pragma once

struct ZxEngine;

// Registers the native plug-ins with the engine, in their fixed order: each
// gets the registrar the engine keeps under its registration name.
void RegisterNativePlugins(ZxEngine *engine);
