// The parts of the engine's C interface that name the window system's objects: on Linux they
// are the engine's own widgets and Qt's screens.
#include "kestrova/engine.h"

#include "engine_view.h"
#include "native_handles.h"
#include "native_view.h"
#include "screens.h"
#include "view_handle.h"

unsigned KvGetDpiForMonitor(KvMonitor monitor)
{
    return dotsPerInch(toScreen(monitor));
}

KvNativeWindow KvViewGetNativeWindow(KvView *view)
{
    return toNativeWindow(toEngineView(view));
}

void releaseNativeWindow(EngineView *)
{
    // The Linux host's window is the engine's own widget, which never takes the view with it.
}

bool handleTopLevelMessage(EngineView *, KvNativeWindow, uint32_t, intptr_t *)
{
    // The Linux host's window is the engine's own; it asks the view itself when it is closed.
    return false;
}
