#include "engine_window.h"

#include "plugin_registrations.h"

EngineWindow::EngineWindow(const EngineProject &project)
    : m_project(project)
{
}

EngineWindow::~EngineWindow()
{
    m_controller.reset();
}

bool EngineWindow::AfterCreate()
{
    if (!Win32Window::AfterCreate())
        return false;

    const RECT frame = ClientBounds();
    m_controller.reset();
    m_controller = ViewController::Create(m_project, frame.right - frame.left, frame.bottom - frame.top);
    if (!m_controller || !m_controller->engine() || !m_controller->viewWindow())
        return false;

    RegisterNativePlugins(m_controller->engine());
    AttachContent(reinterpret_cast<HWND>(m_controller->viewWindow()));
    m_controller->setNextFrameCallback([](void *self) { static_cast<EngineWindow *>(self)->Reveal(); }, this);
    // A first frame even when nothing else asks for one.
    m_controller->forceRedraw();
    return true;
}

LRESULT EngineWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (m_controller) {
        // The engine and the plug-ins that watch the top-level window (window
        // management intercepting the close request, for one) act first.
        if (const auto result = m_controller->handleTopLevelMessage(window, message, wparam, lparam))
            return *result;
    }
    if (message == WM_FONTCHANGE && m_controller)
        m_controller->reloadSystemFonts();
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

void EngineWindow::BeforeDestroy()
{
    // Forgotten before it is released, so that messages sent while the
    // engine shuts down no longer reach it.
    if (auto released = std::move(m_controller))
        released.reset();
}
