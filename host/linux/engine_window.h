#pragma once

#include "host_window.h"
#include "project_description.h"

#include <memory>

// The host's window filled with the engine's view, shown once the engine has drawn its first
// frame.
class EngineWindow final : public HostWindow
{
public:
    explicit EngineWindow(ProjectDescription project);

protected:
    bool afterCreate() override;
    void beforeDestroy() override;

private:
    struct ViewControllerDeleter
    {
        void operator()(KvViewController *controller) const { KvViewControllerDestroy(controller); }
    };

    static void revealOnFirstFrame(void *self);

    ProjectDescription _project;
    // A member of the derived class, so the engine stops before the base destroys the window.
    std::unique_ptr<KvViewController, ViewControllerDeleter> _engineView;
};
