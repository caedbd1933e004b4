#pragma once

#include "engine_project.h"

#include <zuvex/engine.h>

#include <cstdint>
#include <memory>
#include <optional>

// The host's handle on the engine's view and, through it, on the engine: the
// engine lives exactly as long as this object.
class ViewController
{
public:
    // Starts the engine with the project and creates its view at a size in
    // physical pixels. None when either fails; the embedding library has then
    // written the reason on standard error.
    static std::unique_ptr<ViewController> Create(const EngineProject &project, int width, int height);

    ~ViewController(); // the view is removed and the engine shuts down
    ViewController(const ViewController &) = delete;
    ViewController &operator=(const ViewController &) = delete;

    ZxEngine *engine() const { return m_engine; }
    // The view's native window (an X11 window id or an HWND).
    uintptr_t viewWindow() const;

    void setNextFrameCallback(ZxFrameCallback callback, void *userData);
    void forceRedraw();

#if defined(_WIN32)
    // The engine's answer when it consumes a message of the top-level window.
    std::optional<intptr_t> handleTopLevelMessage(void *window, unsigned message, uintptr_t wparam,
                                                  intptr_t lparam);
    void reloadSystemFonts();
#endif

private:
    explicit ViewController(ZxEngine *engine);

    ZxEngine *m_engine;
};
