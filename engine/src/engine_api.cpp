// The engine's C interface over its Qt implementation.
#include "kestrova/engine.h"

#include "engine_view.h"
#include "kv_engine.h"
#include "kv_view_controller.h"
#include "native_view.h"
#include "qt_application.h"
#include "system_fonts.h"
#include "view_handle.h"

#include <cstdio>
#include <exception>
#include <memory>

KvEngine *KvEngineCreate(const KvEngineProperties *properties)
{
    // A count of 0 may come with a null array; a positive count may not, because the KvEngine
    // constructor reads that many entries.
    if (properties == nullptr || properties->entrypointArgc < 0 ||
        (properties->entrypointArgc > 0 && properties->entrypointArgv == nullptr)) {
        return nullptr;
    }
    return new KvEngine(*properties);
}

bool KvEngineDestroy(KvEngine *engine)
{
    // Deleting null does nothing, so the result only tells whether an engine was given.
    delete engine;
    return engine != nullptr;
}

KvViewController *KvViewControllerCreate(int width, int height, KvEngine *engine)
{
    // Ownership is taken before any check, so every failure below destroys the engine too. The
    // caller must not use or destroy it after a null return.
    std::unique_ptr<KvEngine> ownedEngine(engine);
    // Checked from left to right: Qt is not started for a missing engine or a negative size. A
    // size of 0 passes.
    if (!ownedEngine || width < 0 || height < 0 || ensureQtApplication() == nullptr) {
        return nullptr;
    }
    try {
        // If the constructor throws, the engine has already been moved into it and is destroyed as
        // the stack unwinds.
        return new KvViewController(QSize(width, height), std::move(ownedEngine));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kestrova engine: %s\n", error.what());
    } catch (...) {
        // Nothing may cross into the host, which may be plain C.
        std::fprintf(stderr, "kestrova engine: the application library failed to start\n");
    }
    return nullptr;
}

void KvViewControllerDestroy(KvViewController *controller)
{
    delete controller;
}

KvEngine *KvViewControllerGetEngine(KvViewController *controller)
{
    return controller != nullptr ? controller->engine() : nullptr;
}

KvView *KvViewControllerGetView(KvViewController *controller)
{
    return controller != nullptr ? toView(controller->view()) : nullptr;
}

void KvViewControllerForceRedraw(KvViewController *controller)
{
    // The view can be gone while the controller still lives, since the host's window may be
    // destroyed first.
    if (controller != nullptr && controller->view() != nullptr) {
        controller->view()->scheduleFrame();
    }
}

bool KvViewControllerHandleTopLevelWindowMessage(KvViewController *controller,
                                                 KvNativeWindow window, uint32_t message, uintptr_t,
                                                 intptr_t, intptr_t *result)
{
    // False leaves the message to the host, and *result is then not written here. The two message
    // parameters are unnamed because they are not passed on.
    if (controller == nullptr || controller->view() == nullptr || result == nullptr) {
        return false;
    }
    return handleTopLevelMessage(controller->view(), window, message, result);
}

KvPluginRegistrar *KvEngineGetPluginRegistrar(KvEngine *engine, const char *pluginName)
{
    // The name becomes a std::string in the call below, which must not be built from null.
    if (engine == nullptr || pluginName == nullptr) {
        return nullptr;
    }
    return engine->pluginRegistrar(pluginName);
}

void KvEngineSetNextFrameCallback(KvEngine *engine, KvCallback callback, void *userData)
{
    if (engine != nullptr) {
        engine->setNextFrameCallback(callback, userData);
    }
}

void KvEngineReloadSystemFonts(KvEngine *engine)
{
    // The engine serves only as a guard here: the reload takes no engine and is not limited to
    // this one.
    if (engine != nullptr && ensureQtApplication() != nullptr) {
        reloadSystemFonts();
    }
}

void KvEngineResyncOutputStreams(void)
{
    // The standard streams and the engine's output share the process's descriptors 1 and 2,
    // so a host that reopens them reaches both; only what is still buffered needs writing out.
    std::fflush(nullptr);
}
