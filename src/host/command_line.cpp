#include "command_line.h"

#include <climits>
#include <memory>

#if defined(_WIN32)
#include <windows.h>

#include <shellapi.h>
#endif

#if defined(_WIN32)

std::string WideToUtf8(const wchar_t *text)
{
    if (!text)
        return {};
    const int needed = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 1)
        return {};
    std::string utf8(size_t(needed - 1), '\0');
    // The query counted the terminator; the conversion leaves it out.
    const int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, int(wcslen(text)), utf8.data(),
                                            needed - 1, nullptr, nullptr);
    if (written <= 0)
        return {};
    utf8.resize(size_t(written));
    return utf8;
}

std::vector<std::string> CollectArguments()
{
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> split(CommandLineToArgvW(GetCommandLineW(), &count),
                                                              &LocalFree);
    if (!split)
        return {};
    return ArgumentsFromWide(count, split.get());
}

#else

std::string WideToUtf8(const char16_t *text)
{
    if (!text)
        return {};
    std::string utf8;
    for (const char16_t *p = text; *p; ++p) {
        char32_t c = *p;
        if (c >= 0xDC00 && c <= 0xDFFF)
            return {};
        if (c >= 0xD800 && c <= 0xDBFF) {
            const char32_t low = p[1];
            if (low < 0xDC00 || low > 0xDFFF)
                return {};
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++p;
        }
        if (c < 0x80) {
            utf8 += char(c);
        } else if (c < 0x800) {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += char(0xE0 | (c >> 12));
            utf8 += char(0x80 | ((c >> 6) & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        } else {
            utf8 += char(0xF0 | (c >> 18));
            utf8 += char(0x80 | ((c >> 12) & 0x3F));
            utf8 += char(0x80 | ((c >> 6) & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

std::vector<std::string> CollectArguments(int argc, char **argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return arguments;
}

#endif

std::vector<std::string> ArgumentsFromWide(int count, const WideChar *const *arguments)
{
    std::vector<std::string> converted;
    if (!arguments)
        return converted;
    for (int i = 1; i < count; ++i)
        converted.push_back(WideToUtf8(arguments[i]));
    return converted;
}
