#pragma once

class EngineView;

// Takes the view's native window back from the host before the view is shut down, where the
// window system would otherwise destroy it together with the host's window.
void releaseNativeWindow(EngineView *view);
