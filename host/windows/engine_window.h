#pragma once

#include "engine_api.h"
#include "engine_project.h"
#include "win32_window.h"

#include <memory>

// The host's top-level window filled with the engine's view. Creating the window starts the
// engine with the project; the window is shown once the engine has drawn its first frame.
class EngineWindow final : public Win32Window
{
public:
    EngineWindow(const EngineApi &engine, const EngineProject &project);

protected:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wparam,
                          LPARAM lparam) noexcept override;
    bool afterCreate() override;
    void beforeDestroy() override;

private:
    using ViewControllerDestroy = void (*)(KvViewController *controller);

    const EngineApi &_engine;
    const EngineProject _project;
    // Destroyed before the base class closes a window still open at destruction, so the
    // engine is shut down first in every path.
    std::unique_ptr<KvViewController, ViewControllerDestroy> _viewController;
};
