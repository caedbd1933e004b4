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

#if defined(_WIN32)
#  if defined(ZUVEX_PLUGINS_BUILD)
#    define ZX_PLUGINS_API __declspec(dllexport)
#  else
#    define ZX_PLUGINS_API __declspec(dllimport)
#  endif
#else
#  define ZX_PLUGINS_API __attribute__((visibility("default")))
#endif

ZX_PLUGINS_API std::span<const ZxPluginEntry> zuvexNativePlugins();
