// The program the user starts on Linux: the same sequence as the Windows
// host (windows/runner_main.cpp) without its Win32 parts. Builds the engine
// project for the "data" folder beside the executable, starts the engine with
// the application module, registers the native plug-ins, shows the window on
// the first frame and runs until the window closes.
#include "command_line.h"
#include "engine_project.h"
#include "plugin_registrations.h"
#include "view_controller.h"

#include <zuvex/engine.h>

namespace {

constexpr int kInitialWidth = 1280;
constexpr int kInitialHeight = 720;

void reveal(void *engine)
{
    zx_engine_reveal(static_cast<ZxEngine *>(engine));
}

} // namespace

int main(int argc, char **argv)
{
    EngineProject project = EngineProject::forDataFolder(executableDirectory(), "data");
    project.arguments = CollectArguments(argc, argv);

    const auto controller = ViewController::Create(project, kInitialWidth, kInitialHeight);
    if (!controller)
        return 1;
    ZxEngine *engine = controller->engine();
    RegisterNativePlugins(engine);
    controller->setNextFrameCallback(&reveal, engine);
    controller->forceRedraw();
    return zx_engine_run(engine);
}
