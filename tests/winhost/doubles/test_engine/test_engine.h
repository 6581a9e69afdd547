#pragma once

#include <kestrova/engine.h>

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The engine's objects as this stand-in keeps them.
struct KvPluginRegistrar
{
    std::string pluginName;
};

struct KvEngine
{
    std::string assetsPath;
    std::string icuDataPath;
    std::string appLibraryPath;
    std::vector<std::string> arguments;
    std::map<std::string, KvPluginRegistrar> registrars;
    KvCallback nextFrameCallback = nullptr;
    void *nextFrameUserData = nullptr;
    int framesDrawn = 0;
};

struct KvView
{
    HWND window = nullptr;
};

struct KvViewController
{
    std::unique_ptr<KvEngine> engine;
    KvView view;
};

// The value of an environment variable of the test, empty when it is not set.
std::wstring testSetting(const wchar_t *name);
