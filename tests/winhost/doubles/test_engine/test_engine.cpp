// A stand-in for the engine that the Windows host tests run against: it shows a plain child
// window instead of an application and writes what the host asked of it to a log, one
// "key value" line per event. Once the host has shown the window, the engine works the window
// as a user would (view_window.cpp). Environment variables set what it does:
//     KESTROVA_TEST_ENGINE_LOG                the log file (a Windows path)
//     KESTROVA_TEST_ENGINE_FAIL               "create": no engine; "view": a controller without
//     view KESTROVA_TEST_ENGINE_RESIZE             "w,h": outer size to give the window
//     KESTROVA_TEST_ENGINE_DPI_CHANGE         "x,y,w,h": rectangle a DPI change suggests
//     KESTROVA_TEST_ENGINE_COLORIZATION_CHANGE "light", "dark" or "unchanged": the system's
//                                             theme to switch to before a colorization change
//     KESTROVA_TEST_ENGINE_CLOSE_AFTER_MS     close the window this long after it was shown
// A missing application library ("app.so" in the project) fails the view controller, as the
// real engine does.
#include "test_engine.h"

#include "dwm_recorder.h"
#include "engine_log.h"
#include "view_window.h"

#include <cstdio>
#include <filesystem>

namespace {

std::filesystem::path programFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

std::wstring toWide(const std::string &text)
{
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring converted(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                        size);
    return converted;
}

// KESTROVA_TEST_ENGINE_FAIL names the step that fails: "create" or "view".
bool failsAt(const wchar_t *step)
{
    return testSetting(L"KESTROVA_TEST_ENGINE_FAIL") == step;
}

unsigned int monitorDpi(KvMonitor monitor)
{
    using GetDpiForMonitorFunction = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
    const HMODULE shcore = LoadLibraryW(L"shcore.dll");
    if (shcore == nullptr) {
        return 96;
    }
    const auto getDpi = reinterpret_cast<GetDpiForMonitorFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT dpiX = 96;
    UINT dpiY = 96;
    constexpr int kEffectiveDpi = 0;
    if (getDpi == nullptr || FAILED(getDpi(monitor, kEffectiveDpi, &dpiX, &dpiY))) {
        dpiX = 96;
    }
    FreeLibrary(shcore);
    return dpiX;
}

// Logs which registrar the file-selection plugin was bound to, as the plugin tells it.
void logPluginBinding(const KvEngine &engine)
{
    using GetRegistrarFunction = KvPluginRegistrar *(*)();
    const HMODULE plugin = GetModuleHandleW(L"file_selector_plugin.dll");
    const auto getRegistrar =
        plugin == nullptr ? nullptr
                          : reinterpret_cast<GetRegistrarFunction>(reinterpret_cast<void (*)()>(
                                GetProcAddress(plugin, "FileSelectorPluginGetRegistrar")));
    const KvPluginRegistrar *bound = getRegistrar != nullptr ? getRegistrar() : nullptr;
    for (const auto &[name, registrar] : engine.registrars) {
        if (&registrar == bound) {
            logLine("plugin-bound " + name);
        }
    }
}

} // namespace

std::wstring testSetting(const wchar_t *name)
{
    wchar_t value[1024] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        recordDwmWindowAttributes();
    }
    return TRUE;
}

extern "C" {

unsigned KvGetDpiForMonitor(KvMonitor monitor)
{
    const unsigned int dpi = monitorDpi(monitor);
    logLine("dpi-for-monitor " + std::to_string(monitor != nullptr ? 1 : 0) + " " +
            std::to_string(dpi));
    return dpi;
}

KvEngine *KvEngineCreate(const KvEngineProperties *properties)
{
    logLine(std::string("engine-create assets ") + properties->assetsPath);
    logLine(std::string("engine-create icu ") + properties->icuDataPath);
    logLine(std::string("engine-create app ") + properties->appLibraryPath);
    logLine("argument-count " + std::to_string(properties->entrypointArgc));
    if (failsAt(L"create")) {
        return nullptr;
    }
    auto engine = std::make_unique<KvEngine>();
    engine->assetsPath = properties->assetsPath;
    engine->icuDataPath = properties->icuDataPath;
    engine->appLibraryPath = properties->appLibraryPath;
    for (int i = 0; i < properties->entrypointArgc; ++i) {
        engine->arguments.emplace_back(properties->entrypointArgv[i]);
        logLine("argument " + engine->arguments.back());
    }
    return engine.release();
}

bool KvEngineDestroy(KvEngine *engine)
{
    delete engine;
    return true;
}

KvViewController *KvViewControllerCreate(int width, int height, KvEngine *engine)
{
    std::unique_ptr<KvEngine> owned(engine);
    logLine("view-controller-create " + std::to_string(width) + " " + std::to_string(height));
    const std::filesystem::path library = programFolder() / toWide(engine->appLibraryPath);
    if (!std::filesystem::exists(library)) {
        std::fprintf(stderr, "Test engine: cannot load the application library %s\n",
                     engine->appLibraryPath.c_str());
        logLine("view-controller-failed");
        return nullptr;
    }
    auto controller = std::make_unique<KvViewController>();
    controller->engine = std::move(owned);
    if (!failsAt(L"view")) {
        controller->view.window = createViewWindow(controller.get(), width, height);
    }
    if (controller->view.window != nullptr) {
        // The application draws its first frame as soon as it runs.
        drawFrame(controller.get());
    }
    // As an application's start-up would, it reports on standard output.
    std::printf("Test engine: application started with %zu arguments\n",
                controller->engine->arguments.size());
    std::fflush(stdout);
    return controller.release();
}

void KvViewControllerDestroy(KvViewController *controller)
{
    logLine("view-controller-destroy");
    logPluginBinding(*controller->engine);
    if (controller->view.window != nullptr) {
        DestroyWindow(controller->view.window);
    }
    delete controller;
}

KvEngine *KvViewControllerGetEngine(KvViewController *controller)
{
    return controller->engine.get();
}

KvView *KvViewControllerGetView(KvViewController *controller)
{
    return controller->view.window != nullptr ? &controller->view : nullptr;
}

void KvViewControllerForceRedraw(KvViewController *controller)
{
    logLine("force-redraw");
    scheduleFrame(controller);
}

bool KvViewControllerHandleTopLevelWindowMessage(KvViewController *, KvNativeWindow,
                                                 uint32_t message, uintptr_t, intptr_t,
                                                 intptr_t *result)
{
    if (message != kProbeMessage) {
        return false;
    }
    *result = kProbeResult;
    return true;
}

KvNativeWindow KvViewGetNativeWindow(KvView *view)
{
    return view->window;
}

KvPluginRegistrar *KvEngineGetPluginRegistrar(KvEngine *engine, const char *pluginName)
{
    logLine(std::string("plugin-registrar ") + pluginName);
    KvPluginRegistrar &registrar = engine->registrars[pluginName];
    registrar.pluginName = pluginName;
    return &registrar;
}

void KvEngineSetNextFrameCallback(KvEngine *engine, KvCallback callback, void *userData)
{
    logLine("next-frame-callback");
    engine->nextFrameCallback = callback;
    engine->nextFrameUserData = userData;
}

void KvEngineReloadSystemFonts(KvEngine *)
{
    logLine("reload-system-fonts");
}

void KvEngineResyncOutputStreams(void)
{
    logLine("resync-output-streams");
}

} // extern "C"
