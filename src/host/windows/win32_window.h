#pragma once

#include <windows.h>

#include <string>

// The host's top-level window: DPI-aware, its title bar following the user's
// light or dark setting, holding exactly one child (the content) that it
// keeps sized to the client area and focused. Created hidden; whoever owns
// the content decides when it shows. UI thread only.
class Win32Window
{
public:
    struct Point
    {
        int x;
        int y;
    };
    struct Size
    {
        int width;
        int height;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Origin and size are logical pixels (96 DPI units), scaled for the
    // monitor nearest to the origin. True when the window exists and
    // AfterCreate accepted it.
    bool OpenNativeWindow(const std::wstring &title, const Point &origin, const Size &size);
    void CloseNativeWindow();

    // The client rectangle in physical pixels.
    RECT ClientBounds() const;
    void AttachContent(HWND content);
    // When set, the window's destruction ends the message loop.
    void SetExitOnClose(bool exitOnClose);
    // Shows the window in its normal state; answers whether it was visible before.
    bool Reveal();
    HWND NativeHandle() const { return m_window; }

    static void ApplySystemTheme(HWND window);
    static LRESULT CALLBACK RouteMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // Runs at the end of a successful creation; false abandons the window.
    virtual bool AfterCreate();
    // Runs at the start of every close.
    virtual void BeforeDestroy();

private:
    bool m_exitOnClose = false;
    HWND m_window = nullptr;
    HWND m_content = nullptr;

    // Process-wide, touched on the UI thread only: the class stays registered
    // while any window object exists.
    static int s_liveObjects;
    static bool s_classRegistered;
};
