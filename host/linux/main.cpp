// kestrova: opens the application's window with the engine in it and runs until it is closed.
#include "command_line.h"
#include "engine_window.h"
#include "project_description.h"

#include <clocale>
#include <utility>

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");

    ProjectDescription project = ProjectDescription::forDataFolder("data");
    project.entrypointArguments = commandLineArguments(argc, argv);

    EngineWindow window(std::move(project));
    if (!window.openWindow("Kestrova", {10, 10}, {1280, 720})) {
        return 1;
    }
    window.setQuitWhenClosed(true);
    return KvRunMessageLoop();
}
