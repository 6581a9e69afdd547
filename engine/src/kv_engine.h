#pragma once

#include "kestrova/engine.h"

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

// A native plugin's handle on the engine; one per plugin name and engine.
struct KvPluginRegistrar
{
    KvEngine *engine;
    std::string pluginName;
};

// The project description (paths resolved, strings copied) and what the host has asked of
// the engine: its plugin registrars and the pending next-frame callback.
struct KvEngine final
{
public:
    explicit KvEngine(const KvEngineProperties &properties);
    KvEngine(const KvEngine &) = delete;
    KvEngine &operator=(const KvEngine &) = delete;

    const QString &assetsPath() const { return _assetsPath; }
    const QString &icuDataPath() const { return _icuDataPath; }
    const QString &appLibraryPath() const { return _appLibraryPath; }
    int entrypointArgc() const { return static_cast<int>(_entrypointArguments.size()); }
    const char *const *entrypointArgv() const { return _entrypointArgv.data(); }

    KvPluginRegistrar *pluginRegistrar(const std::string &pluginName);

    void setNextFrameCallback(KvCallback callback, void *userData);
    // Runs the pending callback, if any; it is forgotten first, so it runs once.
    void reportFrameDrawn();

private:
    QString _assetsPath;
    QString _icuDataPath;
    QString _appLibraryPath;
    std::vector<std::string> _entrypointArguments;
    // Points into _entrypointArguments, ends with a null pointer as a C argv does.
    std::vector<const char *> _entrypointArgv;
    std::map<std::string, std::unique_ptr<KvPluginRegistrar>> _registrars;
    KvCallback _nextFrameCallback = nullptr;
    void *_nextFrameUserData = nullptr;
};
