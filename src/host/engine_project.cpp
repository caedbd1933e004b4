#include "engine_project.h"

#include <climits>
#include <string>
#if defined(_WIN32)
#include <windows.h>
#else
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
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
    if (n == 0)
        return {};
    const int len = WideCharToMultiByte(CP_UTF8, 0, buffer, int(n), nullptr, 0, nullptr, nullptr);
    path.resize(size_t(len));
    WideCharToMultiByte(CP_UTF8, 0, buffer, int(n), path.data(), len, nullptr, nullptr);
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

std::vector<std::string> collectArguments(int argc, char **argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return arguments;
}
