#pragma once

#include "kestrova/engine.h"

class EngineView;

// Takes the view's native window back from the host before the view is shut down, where the
// window system would otherwise destroy it together with the host's window.
void releaseNativeWindow(EngineView *view);

// Handles a message of the host's top-level window that concerns the view's application; true
// when it was handled, with *result set.
bool handleTopLevelMessage(EngineView *view, KvNativeWindow window, uint32_t message,
                           intptr_t *result);
