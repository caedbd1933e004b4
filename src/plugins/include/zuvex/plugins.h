// The native plug-ins that the host registers, in their fixed order. Each one
// answers on its own named channel; a platform that cannot serve a method
// answers "not_implemented".
#pragma once

#include <zuvex/engine.h>

#include <span>

struct ZxPluginEntry
{
    const char *name;
    ZxPluginRegister registerFn;
};

__attribute__((visibility("default"))) std::span<const ZxPluginEntry> zuvexNativePlugins();
