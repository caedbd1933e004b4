#pragma once

#include "engine_project.h"
#include "view_controller.h"
#include "win32_window.h"

#include <memory>

// The top-level window that holds the engine's view: it starts the engine
// when the window is created, registers the native plug-ins, and shows the
// window once the engine has drawn its first frame, so the user never sees
// an empty frame. The engine sees every message of the window first.
class EngineWindow : public Win32Window
{
public:
    explicit EngineWindow(const EngineProject &project);
    ~EngineWindow() override;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool AfterCreate() override;
    void BeforeDestroy() override;

private:
    EngineProject m_project;
    std::unique_ptr<ViewController> m_controller;
};
