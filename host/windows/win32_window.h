#pragma once

#include <windows.h>

#include <string>

// A top-level window created at its monitor's DPI, whose title bar follows the user's light or
// dark setting, and which hosts one child window as its content. Messages go to the virtual
// handlers; derived classes fill the window in afterCreate.
class Win32Window
{
public:
    struct Point
    {
        unsigned int x;
        unsigned int y;
    };

    struct Size
    {
        unsigned int width;
        unsigned int height;
    };

    // The DPI of a monitor, as the engine tells it.
    using DpiForMonitor = unsigned int (*)(HMONITOR monitor);

    explicit Win32Window(DpiForMonitor dpiForMonitor);
    virtual ~Win32Window();

    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Creates the hidden window; origin and size are logical pixels at 96 DPI, the size being
    // the window's outer size.
    bool openWindow(const std::wstring &title, Point origin, Size size);
    void reveal();
    void closeWindow();
    void embedContent(HWND child);
    void setQuitWhenClosed(bool quitWhenClosed);

    // Sets the window's title bar dark or light, as the user's "apps use light theme" setting
    // says; unchanged when the setting cannot be read.
    static void applyTitleBarTheme(HWND window);

protected:
    virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    virtual bool afterCreate();
    virtual void beforeDestroy();

    RECT clientArea() const;

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) noexcept;
    static void enableNonClientDpiScaling(HWND window);

    void coverClientArea() const;

    DpiForMonitor _dpiForMonitor;
    HWND _window = nullptr;
    HWND _content = nullptr;
    bool _quitWhenClosed = false;
};
