// The program the user starts: builds the engine project for the "data"
// folder beside the executable, starts the engine with the application
// module, registers the native plug-ins, shows the window on the first frame
// and runs until the window closes.
#include "engine_project.h"
#include "plugin_registrations.h"

#include <zuvex/engine.h>

#include <cstdio>
#include <vector>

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
    const std::string programDir = executableDirectory();
    EngineProject project = EngineProject::forDataFolder(programDir, "data");
    project.arguments = collectArguments(argc, argv);

    std::vector<const char *> args;
    for (const auto &a : project.arguments)
        args.push_back(a.c_str());

    const ZxEngineProject native{project.assetsPath.c_str(), project.icuDataPath.c_str(),
                                 project.modulePath.c_str(),
                                 project.entrypoint.empty() ? nullptr : project.entrypoint.c_str(),
                                 int(args.size()), args.data()};
    ZxEngine *engine = zx_engine_create(&native);
    if (!engine)
        return 1;
    if (!zx_engine_create_view(engine, kInitialWidth, kInitialHeight)) {
        zx_engine_destroy(engine);
        return 1;
    }
    registerNativePlugins(engine);
    zx_engine_set_next_frame_callback(engine, &reveal, engine);
    zx_engine_force_redraw(engine);

    const int code = zx_engine_run(engine);
    zx_engine_destroy(engine);
    return code;
}
