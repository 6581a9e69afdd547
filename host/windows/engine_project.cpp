/*
 * Joins fixed names to the data folder: "data" gives "data\assets".
 */
#include "engine_project.h"

EngineProject projectInFolder(const std::string &dataFolder)
{
    return {dataFolder + "\\assets", dataFolder + "\\icudtl.dat", dataFolder + "\\app.so", {}};
}
