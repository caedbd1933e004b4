#include <zuvex/plugins.h>

#include "screen_retriever.h"
#include "secure_storage.h"
#include "window_manager.h"

#include <iterator>

std::span<const ZxPluginEntry> zuvexNativePlugins()
{
    // Order matters (secure storage first, window management last).
    static const ZxPluginEntry plugins[] = {
        {kZuvexPluginNames[0], &zuvexRegisterSecureStorage},
        {kZuvexPluginNames[1], &zuvexRegisterScreenRetriever},
        {kZuvexPluginNames[2], &zuvexRegisterWindowManager},
    };
    static_assert(std::size(plugins) == std::size(kZuvexPluginNames));
    return plugins;
}
