/*
 * Keeps its own copies of the host's strings, so the host may free them once the constructor
 * returns. Registrars are made on first request and live as long as the engine. The frame callback
 * is a single slot: setting it again replaces the one still waiting.
 */
#include "kv_engine.h"

#include "program_folder.h"

#include <utility>

namespace {

QString resolvedPath(const char *utf8Path)
{
    if (utf8Path == nullptr || *utf8Path == '\0') {
        return {};
    }
    return resolveAgainstProgramFolder(QString::fromUtf8(utf8Path));
}

} // namespace

KvEngine::KvEngine(const KvEngineProperties &properties)
    : _assetsPath(resolvedPath(properties.assetsPath)),
      _icuDataPath(resolvedPath(properties.icuDataPath)),
      _appLibraryPath(resolvedPath(properties.appLibraryPath))
{
    for (int index = 0; index < properties.entrypointArgc; ++index) {
        const char *argument = properties.entrypointArgv[index];
        _entrypointArguments.emplace_back(argument != nullptr ? argument : "");
    }
    // Pointers are taken only once the strings are complete, since a growing vector moves them.
    // Two arguments give three entries, the last one null.
    for (const std::string &argument : _entrypointArguments) {
        _entrypointArgv.push_back(argument.c_str());
    }
    _entrypointArgv.push_back(nullptr);
}

KvPluginRegistrar *KvEngine::pluginRegistrar(const std::string &pluginName)
{
    auto &registrar = _registrars[pluginName];
    if (!registrar) {
        registrar = std::make_unique<KvPluginRegistrar>(KvPluginRegistrar{this, pluginName});
    }
    return registrar.get();
}

void KvEngine::setNextFrameCallback(KvCallback callback, void *userData)
{
    _nextFrameCallback = callback;
    _nextFrameUserData = userData;
}

void KvEngine::reportFrameDrawn()
{
    // Emptied before the call, so a callback that sets another keeps it for the following frame.
    KvCallback callback = std::exchange(_nextFrameCallback, nullptr);
    void *userData = std::exchange(_nextFrameUserData, nullptr);
    if (callback != nullptr) {
        callback(userData);
    }
}
