#pragma once

#include "kestrova/engine.h"

class EngineView;

// The interface's view handle stands for the engine's view widget.
inline KvView *toView(EngineView *view)
{
    return reinterpret_cast<KvView *>(view);
}

inline EngineView *toEngineView(KvView *view)
{
    return reinterpret_cast<EngineView *>(view);
}
