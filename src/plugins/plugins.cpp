#include <zuvex/plugins.h>

#include "secure_storage.h"

std::span<const ZxPluginEntry> zuvexNativePlugins()
{
    // Order matters (secure storage first, window management last).
    static const ZxPluginEntry plugins[] = {
        {"secure_storage", &zuvexRegisterSecureStorage},
    };
    return plugins;
}
