/*
 * Runs the engine inside a top-level window. The base class's openWindow calls afterCreate, which
 * starts the engine, embeds its view and asks to be told of the next frame, upon which the window
 * is revealed. From then on messages pass through the engine before the base class sees them, and
 * beforeDestroy shuts the engine down while the window still exists.
 */
#include "engine_window.h"

#include "plugins/file_selector/file_selector_plugin.h"

#include <vector>

// The engine functions are held by reference and must outlive the window; the project is copied.
EngineWindow::EngineWindow(const EngineApi &engine, const EngineProject &project)
    : Win32Window(engine.getDpiForMonitor), _engine(engine), _project(project),
      _viewController(nullptr, engine.viewControllerDestroy)
{}

LRESULT EngineWindow::handleMessage(HWND window, UINT message, WPARAM wparam,
                                    LPARAM lparam) noexcept
{
    // Null during window creation, so those early messages go straight to the base class.
    if (_viewController) {
        intptr_t result = 0;
        if (_engine.viewControllerHandleTopLevelMessage(_viewController.get(), window, message,
                                                        wparam, lparam, &result)) {
            return result;
        }
        if (message == WM_FONTCHANGE) {
            _engine.engineReloadSystemFonts(_engine.viewControllerGetEngine(_viewController.get()));
        }
    }
    return Win32Window::handleMessage(window, message, wparam, lparam);
}

bool EngineWindow::afterCreate()
{
    if (!Win32Window::afterCreate()) {
        return false;
    }
    const RECT area = clientArea();

    // These pointers borrow from _project, which stays unchanged for the window's life.
    std::vector<const char *> arguments;
    for (const std::string &argument : _project.entrypointArguments) {
        arguments.push_back(argument.c_str());
    }
    const KvEngineProperties properties{_project.assetsPath.c_str(), _project.icuDataPath.c_str(),
                                        _project.appLibraryPath.c_str(),
                                        static_cast<int>(arguments.size()), arguments.data()};
    KvEngine *engine = _engine.engineCreate(&properties);
    if (engine == nullptr) {
        return false;
    }
    // The client area is already in physical pixels, without title bar and borders.
    _viewController.reset(
        _engine.viewControllerCreate(area.right - area.left, area.bottom - area.top, engine));
    if (!_viewController) {
        return false;
    }
    KvEngine *runningEngine = _engine.viewControllerGetEngine(_viewController.get());
    KvView *view = _engine.viewControllerGetView(_viewController.get());
    if (runningEngine == nullptr || view == nullptr) {
        return false;
    }

    FileSelectorPluginRegisterWithRegistrar(
        _engine.engineGetPluginRegistrar(runningEngine, FILE_SELECTOR_PLUGIN_NAME));
    embedContent(_engine.viewGetNativeWindow(view));
    _engine.engineSetNextFrameCallback(
        runningEngine, [](void *window) { static_cast<EngineWindow *>(window)->reveal(); }, this);
    // The first frame may have been drawn before the callback was set.
    _engine.viewControllerForceRedraw(_viewController.get());
    return true;
}

void EngineWindow::beforeDestroy()
{
    // Closing may come here more than once; resetting an empty pointer does nothing.
    _viewController.reset();
    Win32Window::beforeDestroy();
}
