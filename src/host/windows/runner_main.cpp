// The program the user starts on Windows: prepares the process (console,
// COM), describes to the engine where the application module lies, opens
// the main window with the engine's view inside it, and runs the message
// loop until the window is closed.
#include "command_line.h"
#include "engine_project.h"
#include "engine_window.h"

#include <zuvex/engine.h>

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <objbase.h>

#include <cstdio>
#include <iostream>

namespace {

// Gives a process started under a debugger a console of its own, and points
// the standard streams at it.
void AttachDebugConsole()
{
    if (!AllocConsole())
        return;
    FILE *reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&reopened, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    zx_resync_output_streams();
}

int RunnerMain(HINSTANCE, HINSTANCE, wchar_t *, int)
{
    // Started from a console, the output goes there; started under a
    // debugger, a console of its own; from the Explorer, none.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        AttachDebugConsole();

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineProject project = EngineProject::forDataFolder(executableDirectory(), "data");
    project.arguments = CollectArguments();

    int exitCode = 1;
    {
        EngineWindow window(project);
        if (window.OpenNativeWindow(L"IPTV ZUVEX", Win32Window::Point{10, 10}, Win32Window::Size{1280, 720})) {
            window.SetExitOnClose(true);
            MSG message;
            BOOL got = 0;
            // -1 is an error of the loop itself (no message will come): the
            // run ends there, as a failure.
            while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            CoUninitialize();
            exitCode = got == 0 ? 0 : 1;
        }
    }
    return exitCode;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show)
{
    return RunnerMain(instance, previous, commandLine, show);
}
