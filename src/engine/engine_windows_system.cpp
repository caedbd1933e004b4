// The engine's Windows calls that need no Qt: a monitor's scale and the
// standard streams after the host gave the process a console. Kept apart
// from the Qt side so that the Windows cross build checks them.
#include "zuvex/engine.h"

#include <windows.h>

#include <shellscalingapi.h>

#include <cstdio>
#include <iostream>

unsigned zx_monitor_dpi(void *monitor)
{
    UINT x = 0;
    UINT y = 0;
    if (monitor && SUCCEEDED(GetDpiForMonitor(static_cast<HMONITOR>(monitor), MDT_EFFECTIVE_DPI, &x, &y)) && x > 0)
        return x;
    // No monitor, or one that cannot say: the desktop's, else an unscaled
    // screen's.
    unsigned dpi = 96;
    if (HDC screen = GetDC(nullptr)) {
        const int desktop = GetDeviceCaps(screen, LOGPIXELSX);
        if (desktop > 0)
            dpi = unsigned(desktop);
        ReleaseDC(nullptr, screen);
    }
    return dpi;
}

void zx_resync_output_streams(void)
{
    // Each module carries its own C run time: the host's redirection of its
    // streams did not reach ours, which still point where they did at start.
    if (!GetConsoleWindow())
        return;
    FILE *reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stdout) != 0)
        return;
    freopen_s(&reopened, "CONOUT$", "w", stderr);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    std::ios::sync_with_stdio();
}
