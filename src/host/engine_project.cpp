#include "engine_project.h"

#include <iterator>
#include <string>
#if defined(_WIN32)
#include "command_line.h"

#include <windows.h>
#else
#include <climits>
#include <unistd.h>
#endif

namespace {

constexpr char kSeparator =
#if defined(_WIN32)
    '\\';
#else
    '/';
#endif

std::string join(const std::string &a, const std::string &b)
{
    if (a.empty())
        return b;
    return a.back() == kSeparator ? a + b : a + kSeparator + b;
}

} // namespace

EngineProject EngineProject::forDataFolder(const std::string &programDir, const std::string &dataFolder)
{
    const std::string data = join(programDir, dataFolder);
    EngineProject project;
    project.assetsPath = join(data, "assets");
    project.icuDataPath = join(data, "icudtl.dat");
    project.modulePath = join(data, "app.so");
    return project;
}

std::string executableDirectory()
{
    std::string path;
#if defined(_WIN32)
    // Long enough for any path the loader accepts; a longer one comes back
    // cut, which the size check below rejects.
    std::wstring buffer(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    if (n == 0 || n >= buffer.size())
        return {};
    buffer.resize(n);
    path = WideToUtf8(buffer.c_str());
#else
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    path.assign(buffer, size_t(n));
#endif
    const auto cut = path.find_last_of(kSeparator);
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}
