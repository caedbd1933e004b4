#include "win32_window.h"

#include <zuvex/engine.h>

#include <dwmapi.h>

#include "resources/resource.h"

namespace {

constexpr wchar_t kWindowClassName[] = L"ZUVEX_IPTV_HOST_WINDOW";

// The immersive dark mode of the title bar; older SDK headers do not name it.
constexpr DWORD kDarkTitleBarAttribute = 20;

int scaled(int logical, double scale)
{
    return int(logical * scale); // truncated toward zero
}

} // namespace

int Win32Window::s_liveObjects = 0;
bool Win32Window::s_classRegistered = false;

Win32Window::Win32Window()
{
    ++s_liveObjects;
}

Win32Window::~Win32Window()
{
    --s_liveObjects;
    CloseNativeWindow();
}

bool Win32Window::OpenNativeWindow(const std::wstring &title, const Point &origin, const Size &size)
{
    CloseNativeWindow();

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!s_classRegistered) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &Win32Window::RouteMessage;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APP_ICON));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kWindowClassName;
        s_classRegistered = RegisterClassExW(&windowClass) != 0;
    }

    const HMONITOR monitor = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
    const double scale = zx_monitor_dpi(monitor) / 96.0;

    const HWND window = CreateWindowExW(0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
                                        scaled(origin.x, scale), scaled(origin.y, scale),
                                        scaled(size.width, scale), scaled(size.height, scale), nullptr, nullptr,
                                        instance, this);
    if (!window)
        return false;
    ApplySystemTheme(window);
    return AfterCreate();
}

void Win32Window::CloseNativeWindow()
{
    BeforeDestroy();
    if (m_window) {
        const HWND window = m_window;
        m_window = nullptr;
        DestroyWindow(window);
    }
    // The call fails while a window of the class still exists: the class
    // is still registered then, and the last close must try again.
    if (s_liveObjects == 0 && s_classRegistered && UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr)))
        s_classRegistered = false;
}

RECT Win32Window::ClientBounds() const
{
    RECT bounds{};
    GetClientRect(m_window, &bounds);
    return bounds;
}

void Win32Window::AttachContent(HWND content)
{
    m_content = content;
    SetParent(content, m_window);
    const RECT bounds = ClientBounds();
    MoveWindow(content, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
    SetFocus(content);
}

void Win32Window::SetExitOnClose(bool exitOnClose)
{
    m_exitOnClose = exitOnClose;
}

bool Win32Window::Reveal()
{
    return ShowWindow(m_window, SW_SHOWNORMAL) != 0;
}

void Win32Window::ApplySystemTheme(HWND window)
{
    DWORD light = 1;
    DWORD size = sizeof light;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size)
        != ERROR_SUCCESS)
        return;
    const BOOL dark = light == 0;
    DwmSetWindowAttribute(window, kDarkTitleBarAttribute, &dark, sizeof dark);
}

LRESULT CALLBACK Win32Window::RouteMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto *self = static_cast<Win32Window *>(reinterpret_cast<CREATESTRUCTW *>(lparam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // Lets the title bar and frame follow the monitor's scale on systems
        // where the manifest's DPI awareness alone does not.
        if (const HMODULE user32 = LoadLibraryW(L"User32.dll")) {
            using EnableScaling = BOOL(WINAPI *)(HWND);
            if (const auto enable = reinterpret_cast<EnableScaling>(
                    reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling"))))
                enable(window);
            FreeLibrary(user32);
        }
        self->m_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (auto *self = reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return self->HandleMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        m_window = nullptr;
        CloseNativeWindow();
        if (m_exitOnClose)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        const auto *suggested = reinterpret_cast<const RECT *>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        if (m_content) {
            const RECT bounds = ClientBounds();
            MoveWindow(m_content, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                       TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        if (m_content)
            SetFocus(m_content);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplySystemTheme(window);
        return 0;
    default:
        return DefWindowProcW(m_window, message, wparam, lparam);
    }
}

bool Win32Window::AfterCreate()
{
    return true;
}

void Win32Window::BeforeDestroy() {}
