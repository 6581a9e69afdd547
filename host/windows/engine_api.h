#pragma once

#include <kestrova/engine.h>

#include <optional>
#include <string>

// The engine's functions, resolved from its library at run time: a missing or incomplete
// library then ends start-up with a message and exit code 1 instead of a loader error.
struct EngineApi
{
    decltype(&KvGetDpiForMonitor) getDpiForMonitor;
    decltype(&KvEngineCreate) engineCreate;
    decltype(&KvEngineGetPluginRegistrar) engineGetPluginRegistrar;
    decltype(&KvEngineSetNextFrameCallback) engineSetNextFrameCallback;
    decltype(&KvEngineReloadSystemFonts) engineReloadSystemFonts;
    decltype(&KvEngineResyncOutputStreams) engineResyncOutputStreams;
    decltype(&KvViewControllerCreate) viewControllerCreate;
    decltype(&KvViewControllerDestroy) viewControllerDestroy;
    decltype(&KvViewControllerGetEngine) viewControllerGetEngine;
    decltype(&KvViewControllerGetView) viewControllerGetView;
    decltype(&KvViewControllerForceRedraw) viewControllerForceRedraw;
    decltype(&KvViewControllerHandleTopLevelWindowMessage) viewControllerHandleTopLevelMessage;
    decltype(&KvViewGetNativeWindow) viewGetNativeWindow;
};

// The engine library as loaded: its functions, or why they are not available.
struct EngineLibrary
{
    std::optional<EngineApi> api;
    std::string error;
};

// Loads the engine library, "kestrova_engine.dll" beside the program; it stays loaded for the
// process's life.
EngineLibrary loadEngineLibrary();
