#include "view_controller.h"

#include <string>
#include <vector>

std::unique_ptr<ViewController> ViewController::Create(const EngineProject &project, int width, int height)
{
    std::vector<const char *> args;
    for (const std::string &a : project.arguments)
        args.push_back(a.c_str());
    const ZxEngineProject native{project.assetsPath.c_str(),
                                 project.icuDataPath.c_str(),
                                 project.modulePath.c_str(),
                                 project.entrypoint.empty() ? nullptr : project.entrypoint.c_str(),
                                 int(args.size()),
                                 args.data()};
    ZxEngine *engine = zx_engine_create(&native);
    // Also called without an engine: the view creation reports the failure.
    if (!zx_engine_create_view(engine, width, height)) {
        if (engine)
            zx_engine_destroy(engine);
        return nullptr;
    }
    return std::unique_ptr<ViewController>(new ViewController(engine));
}

ViewController::ViewController(ZxEngine *engine)
    : m_engine(engine)
{
}

ViewController::~ViewController()
{
    zx_engine_destroy(m_engine);
}

uintptr_t ViewController::viewWindow() const
{
    return zx_engine_view_native_handle(m_engine);
}

void ViewController::setNextFrameCallback(ZxFrameCallback callback, void *userData)
{
    zx_engine_set_next_frame_callback(m_engine, callback, userData);
}

void ViewController::forceRedraw()
{
    zx_engine_force_redraw(m_engine);
}

#if defined(_WIN32)

std::optional<intptr_t> ViewController::handleTopLevelMessage(void *window, unsigned message, uintptr_t wparam,
                                                              intptr_t lparam)
{
    intptr_t result = 0;
    if (zx_engine_handle_top_level_message(m_engine, window, message, wparam, lparam, &result))
        return result;
    return std::nullopt;
}

void ViewController::reloadSystemFonts()
{
    zx_engine_reload_system_fonts(m_engine);
}

#endif
