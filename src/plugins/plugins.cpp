#include <zuvex/plugins.h>

#include "screen_retriever.h"
#include "secure_storage.h"
#include "window_manager.h"

std::span<const ZxPluginEntry> zuvexNativePlugins()
{
    // Order matters (secure storage first, window management last); screen
    // retrieval comes after the video and brightness plug-ins.
    static const ZxPluginEntry plugins[] = {
        {"secure_storage", &zuvexRegisterSecureStorage},
        {"screen_retriever", &zuvexRegisterScreenRetriever},
        {"window_manager", &zuvexRegisterWindowManager},
    };
    return plugins;
}
