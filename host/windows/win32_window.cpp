/*
 * Wraps one native window per object, all sharing a single window class. openWindow passes the
 * object along with the creation call; windowProcedure stores it in the window on WM_NCCREATE and
 * hands later messages to the virtual handleMessage. Closing can start from closeWindow or from
 * Windows with WM_DESTROY, and each leads into the other, so _window is cleared first to stop a
 * second destruction. The shared count and flag are not locked, so window objects belong on one
 * thread.
 */
#include "win32_window.h"

#include "resources/resource_ids.h"

#include <dwmapi.h>

namespace {

constexpr wchar_t kWindowClassName[] = L"KestrovaHostWindow";
constexpr DWORD kUseImmersiveDarkModeAttribute = 20;
constexpr double kLogicalDpi = 96.0;

// Shared by all window objects: the class is registered with the first window and
// unregistered when the last window object has gone.
int liveWindowCount = 0;
bool windowClassRegistered = false;

void registerWindowClass(WNDPROC procedure)
{
    if (windowClassRegistered) {
        return;
    }
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClassName;
    RegisterClassW(&windowClass);
    windowClassRegistered = true;
}

void unregisterWindowClass()
{
    UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr));
    windowClassRegistered = false;
}

// Truncates towards zero: 10 at a scale of 1.25 is 12.5 and becomes 12.
int scaled(unsigned int logical, double scale)
{
    return static_cast<int>(logical * scale);
}

} // namespace

Win32Window::Win32Window(DpiForMonitor dpiForMonitor) : _dpiForMonitor(dpiForMonitor)
{
    ++liveWindowCount;
}

Win32Window::~Win32Window()
{
    // Lowered first, so that closeWindow sees zero for the last object. Derived parts are already
    // gone here, so the call reaches this class's own beforeDestroy and not an override.
    --liveWindowCount;
    closeWindow();
}

bool Win32Window::openWindow(const std::wstring &title, Point origin, Size size)
{
    // An object holds one window at a time; opening again closes the earlier one.
    closeWindow();
    registerWindowClass(windowProcedure);

    const POINT target{static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
    const HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    // The scale must be known before the window exists, hence the monitor nearest to the origin.
    // At 144 DPI it is 1.5, so a size of 1280 by 720 becomes 1920 by 1080.
    const double scale = _dpiForMonitor(monitor) / kLogicalDpi;

    // The style lacks WS_VISIBLE, so the window stays hidden until reveal. By the time this call
    // returns, windowProcedure has already set _window.
    const HWND window = CreateWindowExW(0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
                                        scaled(origin.x, scale), scaled(origin.y, scale),
                                        scaled(size.width, scale), scaled(size.height, scale),
                                        nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window == nullptr) {
        return false;
    }
    applyTitleBarTheme(window);
    // When this fails the window is still open; closeWindow or the destructor removes it.
    return afterCreate();
}

void Win32Window::reveal()
{
    ShowWindow(_window, SW_SHOWNORMAL);
}

void Win32Window::closeWindow()
{
    // Runs on every call, even with no window open, so overrides must tolerate repeats.
    beforeDestroy();
    if (_window != nullptr) {
        const HWND window = _window;
        // DestroyWindow sends WM_DESTROY before it returns, and that handler calls closeWindow
        // again. The nested call must find null here.
        _window = nullptr;
        DestroyWindow(window);
    }
    if (liveWindowCount == 0 && windowClassRegistered) {
        unregisterWindowClass();
    }
}

void Win32Window::embedContent(HWND child)
{
    _content = child;
    // The parent comes first, because MoveWindow places a child relative to its parent's client
    // area.
    SetParent(child, _window);
    coverClientArea();
    SetFocus(child);
}

void Win32Window::setQuitWhenClosed(bool quitWhenClosed)
{
    _quitWhenClosed = quitWhenClosed;
}

void Win32Window::applyTitleBarTheme(HWND window)
{
    DWORD lightTheme = 0;
    DWORD size = sizeof(lightTheme);
    if (RegGetValueW(
            HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &lightTheme, &size) != ERROR_SUCCESS) {
        return;
    }
    // The setting is 1 for light and 0 for dark, so 0 turns the dark title bar on.
    const BOOL darkTitleBar = lightTheme == 0;
    DwmSetWindowAttribute(window, kUseImmersiveDarkModeAttribute, &darkTitleBar,
                          sizeof(darkTitleBar));
}

LRESULT Win32Window::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_DESTROY:
        // Windows is already destroying the window; closeWindow is now needed only for its other
        // steps.
        _window = nullptr;
        closeWindow();
        if (_quitWhenClosed) {
            PostQuitMessage(0);
        }
        return 0;
    case WM_DPICHANGED: {
        // Windows suggests a rectangle that suits the new DPI. Taking it changes the size, and the
        // WM_SIZE that follows fits the content.
        const RECT *suggested = reinterpret_cast<const RECT *>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        coverClientArea();
        return 0;
    case WM_ACTIVATE:
        // Keyboard input should reach the content and not the frame around it.
        if (_content != nullptr) {
            SetFocus(_content);
        }
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        applyTitleBarTheme(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

bool Win32Window::afterCreate()
{
    return true;
}

void Win32Window::beforeDestroy()
{}

RECT Win32Window::clientArea() const
{
    RECT area{};
    GetClientRect(_window, &area);
    return area;
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lparam);
        auto *self = static_cast<Win32Window *>(creation->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        self->_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // Null for messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO; those get the
    // default handling.
    if (auto *self = reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        return self->handleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Not every supported Windows version has the function, so it is looked up when needed.
void Win32Window::enableNonClientDpiScaling(HWND window)
{
    const HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (user32 == nullptr) {
        return;
    }
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI *)(HWND);
    const auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable != nullptr) {
        enable(window);
    }
    // Gives back only the reference taken above; the program's own link keeps the library loaded.
    FreeLibrary(user32);
}

void Win32Window::coverClientArea() const
{
    // WM_SIZE can arrive before any content has been embedded.
    if (_content == nullptr) {
        return;
    }
    const RECT area = clientArea();
    MoveWindow(_content, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}
