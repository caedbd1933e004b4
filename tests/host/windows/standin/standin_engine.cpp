// A Qt-free stand-in for the engine library, for running the Windows host
// under Wine. It keeps the C API's contract (a view window that draws its
// first frame later, the first-frame callback, the message hook, registrars)
// and writes what the host did to "standin.log" beside the program, one
// line per event, for the smoke test to read.
//
// ZUVEX_STANDIN_DPI sets the DPI it reports for every monitor (default 96).
// ZUVEX_STANDIN_SCRIPT lists, comma-separated, what it does once the window
// is shown: "fontchange" (the host gets WM_FONTCHANGE), "resize" (the
// window is resized), "intercept-close" (the next close request is consumed
// as an application that asks first would, then sent again) and "close".
#include <zuvex/engine.h>

#include "platform/version_resource.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

struct ZxRegistrar
{
    ZxEngine *engine = nullptr;
    std::string pluginName;
};

struct ZxEngine
{
    HWND view = nullptr;
    HWND parking = nullptr;
    ZxFrameCallback frameCallback = nullptr;
    void *frameUserData = nullptr;
    std::map<std::string, std::unique_ptr<ZxRegistrar>> registrars;
    std::vector<std::string> script;
    bool interceptNextClose = false;
    bool firstFrameDrawn = false;
};

namespace {

constexpr UINT kDrawFrame = WM_APP + 1;
constexpr UINT kRunScript = WM_APP + 2;
constexpr wchar_t kViewClass[] = L"ZuvexStandInView";

HMODULE thisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}

void logLine(const char *format, ...)
{
    static FILE *file = [] {
        wchar_t path[MAX_PATH];
        const DWORD n = GetModuleFileNameW(thisModule(), path, MAX_PATH);
        std::wstring folder(path, n);
        folder = folder.substr(0, folder.find_last_of(L'\\'));
        return _wfopen((folder + L"\\standin.log").c_str(), L"w");
    }();
    if (!file)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fflush(file);
}

std::string hex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

std::wstring widen(const char *utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(size_t(n > 0 ? n - 1 : 0), L'\0');
    if (n > 1)
        MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), n);
    return wide;
}

HWND hostWindow(const ZxEngine *engine)
{
    return GetAncestor(engine->view, GA_ROOT);
}

void logWindow(const char *event, const ZxEngine *engine)
{
    const HWND root = hostWindow(engine);
    RECT frame{};
    GetWindowRect(root, &frame);
    RECT client{};
    GetClientRect(root, &client);
    RECT view{};
    GetWindowRect(engine->view, &view);
    MapWindowPoints(HWND_DESKTOP, root, reinterpret_cast<POINT *>(&view), 2);
    wchar_t title[64] = {};
    GetWindowTextW(root, title, 64);
    char titleUtf8[192] = {};
    WideCharToMultiByte(CP_UTF8, 0, title, -1, titleUtf8, sizeof titleUtf8, nullptr, nullptr);
    logLine("%s visible=%d hosted=%d title=%s frame=%ld,%ld,%ld,%ld view-fits-client=%d focus-on-view=%d", event,
            IsWindowVisible(root) ? 1 : 0, root != engine->view && root != engine->parking ? 1 : 0, titleUtf8,
            frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
            view.right - view.left == client.right && view.bottom - view.top == client.bottom ? 1 : 0,
            GetFocus() == engine->view ? 1 : 0);
}

// What the manifest and the icon resource of the program gave it.
void logProgramResources()
{
    const HMODULE program = GetModuleHandleW(nullptr);
    int sizes = 0;
    if (const HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14))) // RT_GROUP_ICON
        if (const auto *group = static_cast<const WORD *>(LockResource(LoadResource(program, found))))
            sizes = group[2]; // reserved, type, count
    const DPI_AWARENESS awareness = GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext());
    logLine("resources icon-group-101-sizes=%d per-monitor-dpi=%d", sizes,
            awareness == DPI_AWARENESS_PER_MONITOR_AWARE ? 1 : 0);
}

void runScript(ZxEngine *engine)
{
    const HWND root = hostWindow(engine);
    for (const std::string &step : engine->script) {
        if (step == "fontchange") {
            SendMessageW(root, WM_FONTCHANGE, 0, 0);
        } else if (step == "resize") {
            SetWindowPos(root, nullptr, 0, 0, 900, 500, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
            logWindow("resized", engine);
        } else if (step == "intercept-close") {
            engine->interceptNextClose = true;
            PostMessageW(root, WM_CLOSE, 0, 0);
        } else if (step == "close") {
            PostMessageW(root, WM_CLOSE, 0, 0);
        }
    }
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto *engine = reinterpret_cast<ZxEngine *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case kDrawFrame:
        // A real engine renders off screen and presents; the stand-in's
        // frame is ready as soon as the request comes round the loop.
        if (engine && !engine->firstFrameDrawn) {
            engine->firstFrameDrawn = true;
            logWindow("first-frame", engine);
            if (auto callback = std::exchange(engine->frameCallback, nullptr))
                callback(engine->frameUserData);
            logWindow("after-frame-callback", engine);
            PostMessageW(window, kRunScript, 0, 0);
        }
        return 0;
    case kRunScript:
        if (engine)
            runScript(engine);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        const HBRUSH brush = CreateSolidBrush(RGB(0x0b, 0x0d, 0x12));
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

std::vector<std::string> scriptFromEnvironment()
{
    std::vector<std::string> steps;
    const char *text = std::getenv("ZUVEX_STANDIN_SCRIPT");
    std::stringstream stream(text ? text : "");
    for (std::string step; std::getline(stream, step, ',');)
        if (!step.empty())
            steps.push_back(step);
    return steps;
}

} // namespace

extern "C" {

ZxEngine *zx_engine_create(const ZxEngineProject *project)
{
    if (!project || !project->module_path)
        return nullptr;
    logLine("create assets=%s icu=%s module=%s entrypoint=%s", project->assets_path, project->icu_data_path,
            project->module_path, project->entrypoint ? project->entrypoint : "(default)");
    for (int i = 0; i < project->argc; ++i)
        logLine("arg %d %s", i, hex(project->argv[i]).c_str());
    if (const auto resource = platform::readProgramVersionResource())
        logLine("version company=%s product=%s version=%s", resource->companyName.c_str(),
                resource->productName.c_str(), resource->productVersion.c_str());
    logProgramResources();
    if (GetFileAttributesW(widen(project->module_path).c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "zuvex engine: application module not found: %s\n", project->module_path);
        return nullptr;
    }
    // As the engine's own log would: to the process's standard output,
    // whatever the host made of it (a console it attached to, or none).
    static const char started[] = "zuvex engine: started\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), started, DWORD(sizeof started - 1), &written, nullptr);
    auto *engine = new ZxEngine;
    engine->script = scriptFromEnvironment();
    return engine;
}

int zx_engine_create_view(ZxEngine *engine, int width, int height)
{
    if (!engine || width <= 0 || height <= 0) {
        std::fprintf(stderr, "Failed to create view controller.\n");
        std::fflush(stderr);
        logLine("view failed");
        return 0;
    }
    logLine("view size=%d,%d", width, height);
    const HINSTANCE instance = thisModule();
    WNDCLASSEXW viewClass{};
    viewClass.cbSize = sizeof viewClass;
    viewClass.lpfnWndProc = &viewProcedure;
    viewClass.hInstance = instance;
    viewClass.lpszClassName = kViewClass;
    RegisterClassExW(&viewClass);
    // The view is a child from the start; it waits under a hidden window of
    // its own until the host adopts it.
    engine->parking = CreateWindowExW(0, kViewClass, L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                      instance, nullptr);
    engine->view = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, engine->parking,
                                   nullptr, instance, nullptr);
    SetWindowLongPtrW(engine->view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine));
    return engine->view ? 1 : 0;
}

uintptr_t zx_engine_view_native_handle(ZxEngine *engine)
{
    return engine ? reinterpret_cast<uintptr_t>(engine->view) : 0;
}

void zx_engine_set_next_frame_callback(ZxEngine *engine, ZxFrameCallback callback, void *userData)
{
    if (!engine)
        return;
    engine->frameCallback = callback;
    engine->frameUserData = userData;
}

void zx_engine_force_redraw(ZxEngine *engine)
{
    if (!engine)
        return;
    logWindow("redraw", engine);
    PostMessageW(engine->view, kDrawFrame, 0, 0);
}

int zx_engine_reveal(ZxEngine *)
{
    return 0; // the Windows host shows its own window
}

int zx_engine_run(ZxEngine *)
{
    return 1; // the Windows host runs its own message loop
}

void zx_engine_destroy(ZxEngine *engine)
{
    if (!engine)
        return;
    logLine("destroy window-alive=%d", engine->view && IsWindow(hostWindow(engine)) ? 1 : 0);
    if (engine->view)
        DestroyWindow(engine->view);
    if (engine->parking)
        DestroyWindow(engine->parking);
    delete engine;
}

unsigned zx_monitor_dpi(void *)
{
    const char *dpi = std::getenv("ZUVEX_STANDIN_DPI");
    return dpi ? unsigned(std::atoi(dpi)) : 96;
}

void zx_resync_output_streams(void)
{
    logLine("resync-output");
}

int zx_engine_handle_top_level_message(ZxEngine *engine, void *window, unsigned message, uintptr_t, intptr_t,
                                       intptr_t *result)
{
    if (!engine || message != WM_CLOSE)
        return 0;
    if (engine->interceptNextClose) {
        engine->interceptNextClose = false;
        logLine("close-intercepted");
        PostMessageW(static_cast<HWND>(window), WM_CLOSE, 0, 0);
        *result = 0;
        return 1;
    }
    logLine("close-passed window-alive=%d", IsWindow(static_cast<HWND>(window)) ? 1 : 0);
    return 0;
}

void zx_engine_reload_system_fonts(ZxEngine *)
{
    logLine("fonts-reloaded");
}

ZxRegistrar *zx_engine_registrar(ZxEngine *engine, const char *pluginName)
{
    if (!engine)
        return nullptr;
    auto &slot = engine->registrars[pluginName ? pluginName : ""];
    if (!slot) {
        slot = std::make_unique<ZxRegistrar>();
        slot->engine = engine;
        slot->pluginName = pluginName ? pluginName : "";
    }
    logLine("registrar %s visible=%d", slot->pluginName.c_str(),
            IsWindowVisible(hostWindow(engine)) ? 1 : 0);
    return slot.get();
}

ZxEngine *zx_registrar_engine(ZxRegistrar *registrar)
{
    return registrar ? registrar->engine : nullptr;
}

void *zx_registrar_view(ZxRegistrar *registrar)
{
    return registrar && registrar->engine ? registrar->engine->view : nullptr;
}

void zx_registrar_set_method_handler(ZxRegistrar *registrar, const char *channel, ZxMethodHandler, void *)
{
    if (registrar)
        logLine("channel %s by %s", channel ? channel : "", registrar->pluginName.c_str());
}

void zx_reply_success(ZxReply *, const uint8_t *, size_t) {}
void zx_reply_error(ZxReply *, const char *, const char *) {}
void zx_reply_not_implemented(ZxReply *) {}
void zx_registrar_send_event(ZxRegistrar *, const char *, const char *, const uint8_t *, size_t) {}

} // extern "C"
