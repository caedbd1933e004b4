#include <zuvex/plugins.h>

std::span<const ZxPluginEntry> zuvexNativePlugins()
{
    // Filled as plug-ins arrive; order matters (secure storage first, window
    // management last).
    return {};
}
