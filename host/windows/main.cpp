/*
 * Starts the host: it loads the engine, connects a console, opens the window on the project in
 * "data" and dispatches messages until the window closes. A missing engine or a window that fails
 * to open ends the program with exit code 1.
 */
#include "command_line.h"
#include "console.h"
#include "engine_api.h"
#include "engine_project.h"
#include "engine_window.h"

#include <windows.h>

#include <objbase.h>

#include <cstdio>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int)
{
    // Loading the engine first lets the console step re-attach the engine's output streams.
    const EngineLibrary engine = loadEngineLibrary();
    connectConsole(engine.api ? engine.api->engineResyncOutputStreams : nullptr);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    // Checked only after the console step, so the message has somewhere to go.
    if (!engine.api) {
        std::fprintf(stderr, "%s\n", engine.error.c_str());
        return 1;
    }

    EngineProject project = projectInFolder("data");
    project.entrypointArguments = commandLineArguments();

    EngineWindow window(*engine.api, project);
    if (!window.openWindow(L"Kestrova", {10, 10}, {1280, 720})) {
        return 1;
    }
    window.setQuitWhenClosed(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoUninitialize();
    return 0;
}
