#pragma once

#include "kestrova/engine.h"

class QScreen;
class QWidget;

// On Linux the engine's native handles stand for its own objects.
inline KvNativeWindow toNativeWindow(QWidget *widget)
{
    return reinterpret_cast<KvNativeWindow>(widget);
}

inline QWidget *toWidget(KvNativeWindow window)
{
    return reinterpret_cast<QWidget *>(window);
}

inline KvMonitor toMonitor(QScreen *screen)
{
    return reinterpret_cast<KvMonitor>(screen);
}

inline QScreen *toScreen(KvMonitor monitor)
{
    return reinterpret_cast<QScreen *>(monitor);
}
