#pragma once

#include "kestrova/engine.h"

#include <string>

struct Point
{
    int x;
    int y;
};

struct Size
{
    int width;
    int height;
};

// A top-level window that hosts one child window as its content. Derived classes fill it in
// afterCreate and release what they put in it in beforeDestroy.
class HostWindow
{
public:
    HostWindow() = default;
    virtual ~HostWindow();
    HostWindow(const HostWindow &) = delete;
    HostWindow &operator=(const HostWindow &) = delete;

    // Creates the window, hidden; origin and size are in logical pixels (96 DPI) and are
    // scaled by the DPI of the monitor nearest the origin. False when it cannot be created or
    // afterCreate fails.
    bool openWindow(const std::string &title, Point origin, Size size);
    void reveal();
    void closeWindow();
    void embedContent(KvNativeWindow content);
    void setQuitWhenClosed(bool quitWhenClosed) { _quitWhenClosed = quitWhenClosed; }

protected:
    virtual bool afterCreate();
    virtual void beforeDestroy();
    Size clientSize() const;

private:
    static void onClosed(void *self);

    KvNativeWindow _window = nullptr;
    bool _quitWhenClosed = false;
};
