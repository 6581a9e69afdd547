#pragma once

#include <string>
#include <vector>

// Where the application's files lie, as handed to the engine. The paths are relative to the
// program's folder; the engine resolves them. All texts are UTF-8.
struct EngineProject
{
    std::string assetsPath;
    std::string icuDataPath;
    std::string appLibraryPath;
    std::vector<std::string> entrypointArguments;
};

// The project whose files lie in dataFolder: the engine's assets, the ICU data and the
// application library. No entry-point arguments yet.
EngineProject projectInFolder(const std::string &dataFolder);
