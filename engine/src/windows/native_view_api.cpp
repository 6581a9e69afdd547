// The parts of the engine's C interface that name the window system's objects: on Windows the
// system's own monitors and windows.
#include "kestrova/engine.h"

#include "engine_view.h"
#include "native_view.h"
#include "view_container.h"
#include "view_handle.h"

#include <shellscalingapi.h>

unsigned KvGetDpiForMonitor(KvMonitor monitor)
{
    constexpr unsigned defaultDotsPerInch = 96;
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (monitor == nullptr || FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) ||
        dpiX == 0) {
        return defaultDotsPerInch;
    }
    return dpiX;
}

KvNativeWindow KvViewGetNativeWindow(KvView *view)
{
    if (view == nullptr) {
        return nullptr;
    }
    ViewContainer *container = ViewContainer::of(toEngineView(view));
    return container != nullptr ? container->handle() : nullptr;
}

void releaseNativeWindow(EngineView *view)
{
    if (auto *container = view->findChild<ViewContainer *>(QString(), Qt::FindDirectChildrenOnly)) {
        container->release();
    }
}

bool handleTopLevelMessage(EngineView *view, KvNativeWindow window, uint32_t message,
                           intptr_t *result)
{
    if (message != WM_CLOSE || view->mayClose([window] { PostMessageW(window, WM_CLOSE, 0, 0); })) {
        // The host's own handling destroys the window.
        return false;
    }
    *result = 0;
    return true;
}
