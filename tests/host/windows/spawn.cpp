// Starts a Windows program with the given arguments, sharing this console's
// standard streams, and answers its exit code. The text "<lone-surrogate>"
// stands for an argument made of one unpaired UTF-16 surrogate, which no
// Unix command line can carry into Wine.
//   spawn.exe PROGRAM [ARGUMENT...]
// With --console-text FILE, run in a console of its own (wineconsole), the
// program starts as from that console window and shares nothing with it (no
// console, no streams): what the program writes to the console comes only
// through its own attachment. The console's text is written to FILE.
//   spawn.exe --console-text FILE PROGRAM [ARGUMENT...]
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

// The text of this process's console, one line per row, trailing blanks cut.
std::string consoleText()
{
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info))
        return {};
    std::string text;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::string line(std::size_t(info.dwSize.X), ' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterA(console, line.data(), DWORD(line.size()), COORD{0, row}, &read);
        line.resize(read);
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    CloseHandle(console);
    return text;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    const wchar_t *consoleTextFile = nullptr;
    if (argc >= 3 && std::wstring(argv[1]) == L"--console-text") {
        consoleTextFile = argv[2];
        argv += 2;
        argc -= 2;
    }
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
    if (!consoleTextFile) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, consoleTextFile ? FALSE : TRUE,
                        consoleTextFile ? DETACHED_PROCESS : 0, nullptr, nullptr, &startup, &process))
        return 3;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 4;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (consoleTextFile) {
        const std::string text = consoleText();
        HANDLE file = CreateFileW(consoleTextFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        if (file == INVALID_HANDLE_VALUE || !WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr))
            return 5;
        CloseHandle(file);
    }
    return int(code);
}
