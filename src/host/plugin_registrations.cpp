#include "plugin_registrations.h"

#include <zuvex/engine.h>
#include <zuvex/plugins.h>

void RegisterNativePlugins(ZxEngine *engine)
{
    for (const ZxPluginEntry &entry : zuvexNativePlugins())
        entry.registerFn(zx_engine_registrar(engine, entry.name));
}
