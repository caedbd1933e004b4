// A Qt-free stand-in for the plug-in library, for running the Windows host
// under Wine: the real library's plug-ins, by name and in the order the host
// registers them. Each one takes its registrar and opens a channel of its
// name that answers "not implemented".
#include <zuvex/plugins.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

namespace {

void answerNotImplemented(void *, const char *, const uint8_t *, size_t, ZxReply *reply)
{
    zx_reply_not_implemented(reply);
}

template <std::size_t Index>
void registerStandIn(ZxRegistrar *registrar)
{
    zx_registrar_set_method_handler(registrar, kZuvexPluginNames[Index], &answerNotImplemented, nullptr);
}

template <std::size_t... Indices>
constexpr auto entries(std::index_sequence<Indices...>)
{
    return std::array<ZxPluginEntry, sizeof...(Indices)>{ZxPluginEntry{kZuvexPluginNames[Indices], &registerStandIn<Indices>}...};
}

} // namespace

std::span<const ZxPluginEntry> zuvexNativePlugins()
{
    static constexpr auto plugins = entries(std::make_index_sequence<std::size(kZuvexPluginNames)>());
    return plugins;
}
