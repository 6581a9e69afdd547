/*
 * Runs the engine inside the host's window and shows that window only when a frame has been drawn.
 * afterCreate creates the engine, then a view controller of the client area's size, embeds the
 * view and asks to be told of the next frame; beforeDestroy takes the controller down again.
 */
#include "engine_window.h"

#include <utility>
#include <vector>

EngineWindow::EngineWindow(ProjectDescription project) : _project(std::move(project))
{}

bool EngineWindow::afterCreate()
{
    if (!HostWindow::afterCreate()) {
        return false;
    }

    // These pointers borrow the strings in _project, which must stay unchanged while properties is
    // in use.
    std::vector<const char *> arguments;
    for (const std::string &argument : _project.entrypointArguments) {
        arguments.push_back(argument.c_str());
    }
    const KvEngineProperties properties{
        .assetsPath = _project.assetsPath.c_str(),
        .icuDataPath = _project.icuDataPath.c_str(),
        .appLibraryPath = _project.appLibraryPath.c_str(),
        .entrypointArgc = static_cast<int>(arguments.size()),
        .entrypointArgv = arguments.data(),
    };
    KvEngine *engine = KvEngineCreate(&properties);
    if (engine == nullptr) {
        return false;
    }

    const Size size = clientSize();
    _engineView.reset(KvViewControllerCreate(size.width, size.height, engine));
    if (!_engineView) {
        return false;
    }
    engine = KvViewControllerGetEngine(_engineView.get());
    KvView *view = KvViewControllerGetView(_engineView.get());
    if (engine == nullptr || view == nullptr) {
        return false;
    }

    // On Linux the application's open dialogs come from its own toolkit; there is no native
    // file-selection plugin to register.
    embedContent(KvViewGetNativeWindow(view));
    // The engine is given a bare this, so the object must stay alive and in place until the
    // callback has run or the controller is destroyed.
    KvEngineSetNextFrameCallback(engine, &EngineWindow::revealOnFirstFrame, this);
    // A frame drawn before the callback was set would not show the window.
    KvViewControllerForceRedraw(_engineView.get());
    return true;
}

void EngineWindow::beforeDestroy()
{
    // Also runs when nothing was opened or afterCreate failed early; resetting an empty pointer
    // does nothing.
    _engineView.reset();
    HostWindow::beforeDestroy();
}

void EngineWindow::revealOnFirstFrame(void *self)
{
    static_cast<EngineWindow *>(self)->reveal();
}
