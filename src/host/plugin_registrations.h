#pragma once

struct ZxEngine;

// Registers the native plug-ins with the engine, in their fixed order.
void registerNativePlugins(ZxEngine *engine);
