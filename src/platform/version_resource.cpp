#include "platform/version_resource.h"

#ifdef _WIN32

#include <windows.h>

#include <cstdio>
#include <vector>

namespace platform {
namespace {

std::string toUtf8(const wchar_t *text, int length)
{
    if (length <= 0)
        return {};
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string utf8(size_t(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

// One string value of the block "\StringFileInfo\<language><code page>\".
std::string stringValue(const std::vector<BYTE> &info, const wchar_t *block, const wchar_t *name)
{
    wchar_t path[128];
    std::swprintf(path, std::size(path), L"\\StringFileInfo\\%ls\\%ls", block, name);
    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), path, &value, &length) || !value || length == 0)
        return {};
    // The length counts the terminator.
    const auto *text = static_cast<const wchar_t *>(value);
    int size = int(length);
    while (size > 0 && text[size - 1] == L'\0')
        --size;
    return toUtf8(text, size);
}

} // namespace

std::optional<VersionResource> readProgramVersionResource()
{
    std::vector<wchar_t> program(32768);
    const DWORD n = GetModuleFileNameW(nullptr, program.data(), DWORD(program.size()));
    if (n == 0 || n >= program.size())
        return std::nullopt;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.data(), &ignored);
    if (size == 0)
        return std::nullopt;
    std::vector<BYTE> info(size);
    if (!GetFileVersionInfoW(program.data(), 0, size, info.data()))
        return std::nullopt;

    struct Translation
    {
        WORD language;
        WORD codePage;
    };
    void *translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &translations, &length)
        || length < sizeof(Translation))
        return std::nullopt;
    const auto *first = static_cast<const Translation *>(translations);
    wchar_t block[16];
    std::swprintf(block, std::size(block), L"%04x%04x", first->language, first->codePage);

    VersionResource resource;
    resource.companyName = stringValue(info, block, L"CompanyName");
    resource.productName = stringValue(info, block, L"ProductName");
    resource.productVersion = stringValue(info, block, L"ProductVersion");
    return resource;
}

} // namespace platform

#else

namespace platform {

std::optional<VersionResource> readProgramVersionResource()
{
    return std::nullopt;
}

} // namespace platform

#endif
