#pragma once

#include "test_engine.h"

// The view's child window. It starts as a child of the message-only window, as a view does
// before a host embeds it; frames are drawn on posted messages, visible or not.
HWND createViewWindow(KvViewController *controller, int width, int height);

// Draws a frame and, once drawn, runs the pending next-frame callback.
void drawFrame(KvViewController *controller);

// Asks for a frame without drawing it at once.
void scheduleFrame(KvViewController *controller);

// A message the engine claims when a host offers it, with kProbeResult as its result.
inline constexpr UINT kProbeMessage = WM_APP + 0x42;
inline constexpr intptr_t kProbeResult = 4242;
