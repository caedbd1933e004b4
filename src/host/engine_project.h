#pragma once

#include <string>
#include <vector>

// Where the engine finds the application module and its assets, and what the
// module's entry point receives. Built once at start and handed to the engine.
struct EngineProject
{
    std::string assetsPath;
    std::string icuDataPath;
    std::string modulePath;
    std::string entrypoint; // empty: the module's default entry point
    std::vector<std::string> arguments;

    // The project for the folder `dataFolder` beside the program at `programDir`.
    static EngineProject forDataFolder(const std::string &programDir, const std::string &dataFolder);
};

// The folder holding the running executable (not the working directory), UTF-8.
std::string executableDirectory();
