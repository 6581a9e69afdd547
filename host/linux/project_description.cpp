/*
 * Builds the project's paths by joining strings: "data" gives "data/assets", "data/icudtl.dat" and
 * "data/app.so".
 */
#include "project_description.h"

ProjectDescription ProjectDescription::forDataFolder(const std::string &dataFolder)
{
    return {
        .assetsPath = dataFolder + "/assets",
        .icuDataPath = dataFolder + "/icudtl.dat",
        .appLibraryPath = dataFolder + "/app.so",
        .entrypointArguments = {},
    };
}
