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

// The registration names of the plug-ins this build has, in the order the
// host registers them. Cloud sign-in, the media engine's video plug-ins,
// screen brightness, share and URL launching have none here: the module
// plays through libmpv itself and shares and opens links through Qt.
inline constexpr const char *kZuvexPluginNames[] = {"secure_storage", "screen_retriever", "window_manager"};

ZX_PLUGINS_API std::span<const ZxPluginEntry> zuvexNativePlugins();
