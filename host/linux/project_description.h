#pragma once

#include <string>
#include <vector>

// Where the application's files lie, relative to the program's folder, and the arguments
// for the application library's entry point.
struct ProjectDescription
{
    std::string assetsPath;
    std::string icuDataPath;
    std::string appLibraryPath;
    std::vector<std::string> entrypointArguments;

    // The engine's files and the application library inside dataFolder.
    static ProjectDescription forDataFolder(const std::string &dataFolder);
};
