// Starts a Windows program with the given arguments, sharing this console's
// standard streams, and answers its exit code. The text "<lone-surrogate>"
// stands for an argument made of one unpaired UTF-16 surrogate, which no
// Unix command line can carry into Wine.
//   spawn.exe PROGRAM [ARGUMENT...]
#include <windows.h>

#include <string>

namespace {

// Quoted so that CommandLineToArgvW gives the argument back unchanged.
std::wstring quoted(const std::wstring &argument)
{
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2)
        return 2;
    std::wstring commandLine = quoted(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const std::wstring argument = argv[i];
        commandLine += L' ';
        commandLine += quoted(argument == L"<lone-surrogate>" ? std::wstring(1, wchar_t(0xD800)) : argument);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process))
        return 3;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 4;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(code);
}
