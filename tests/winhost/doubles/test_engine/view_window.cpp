/*
 * Creates the child window that stands for the engine's view and uses the frames drawn in it to
 * drive a test through the host. A posted frame message reaches drawFrame, which counts the frame.
 * If a next-frame callback is pending, it runs it, logs the top-level window as the callback left
 * it, and then works that window step by step. The controller pointer is kept in the window's user
 * data, where the window procedure finds it. Two timers can post WM_CLOSE to the top-level window,
 * so that a run ends without a user.
 */
#include "view_window.h"

#include "engine_log.h"

#include <cwchar>
#include <string>

namespace {

constexpr wchar_t kViewClassName[] = L"KestrovaTestEngineView";
constexpr UINT kFrameMessage = WM_APP + 1;
constexpr UINT_PTR kCloseTimer = 1;
// A host that never shows its window would otherwise keep a test waiting for its time limit.
constexpr UINT_PTR kNeverShownTimer = 2;
constexpr UINT kNeverShownTimeoutMs = 10'000;

// Null while CreateWindowExW is still running, since the pointer is stored only after it returns.
KvViewController *controllerOf(HWND view)
{
    return reinterpret_cast<KvViewController *>(GetWindowLongPtrW(view, GWLP_USERDATA));
}

// Writes left, top, width and height, not the right and bottom edges: {10, 10, 1290, 730} becomes
// "10 10 1280 720".
std::string rectText(const RECT &rect)
{
    return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
           std::to_string(rect.right - rect.left) + " " + std::to_string(rect.bottom - rect.top);
}

// The content's rectangle in the client coordinates of its top-level window.
RECT contentRect(HWND view, HWND root)
{
    RECT rect{};
    GetWindowRect(view, &rect);
    // A null source window means screen coordinates; the count of 2 converts both corners of the
    // rectangle. Content that fills the window then gives the same text as the root's client
    // rectangle.
    MapWindowPoints(nullptr, root, reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

void logPlacement(const std::string &when, HWND view)
{
    const HWND root = GetAncestor(view, GA_ROOT);
    RECT client{};
    GetClientRect(root, &client);
    logLine(when + "-client " + rectText(client));
    logLine(when + "-content " + rectText(contentRect(view, root)));
}

void logRevealedWindow(HWND view)
{
    const HWND root = GetAncestor(view, GA_ROOT);
    RECT window{};
    GetWindowRect(root, &window);
    wchar_t title[256] = {};
    GetWindowTextW(root, title, 256);
    logLine("window-visible " + std::to_string(IsWindowVisible(root) ? 1 : 0));
    logLine("window-rect " + rectText(window));
    logLine("window-title " + toUtf8(title));
    logLine("window-class-icon " + std::to_string(GetClassLongPtrW(root, GCLP_HICON) != 0 ? 1 : 0));
    logPlacement("reveal", view);
}

// What the tests ask of a running host, in the order in which a user might do it.
void exerciseHost(HWND view)
{
    const HWND root = GetAncestor(view, GA_ROOT);
    // SendMessageW waits for the host's window procedure, so this logs the value it returned.
    logLine("probe-result " + std::to_string(SendMessageW(root, kProbeMessage, 0, 0)));
    SendMessageW(root, WM_FONTCHANGE, 0, 0);

    // The focus goes to the top-level window first, so that finding it on the content afterwards
    // shows that the activation moved it.
    SetFocus(root);
    SendMessageW(root, WM_ACTIVATE, WA_ACTIVE, 0);
    logLine(std::string("focus-after-activate ") + (GetFocus() == view ? "content" : "other"));

    const std::wstring resize = testSetting(L"KESTROVA_TEST_ENGINE_RESIZE");
    int width = 0;
    int height = 0;
    // An unset setting reads as empty text, for which swscanf does not return 2, so the step is
    // skipped.
    if (swscanf(resize.c_str(), L"%d,%d", &width, &height) == 2) {
        // Width and height are those of the whole window with its frame, not of the client area.
        SetWindowPos(root, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        logPlacement("resized", view);
    }

    int x = 0;
    int y = 0;
    if (swscanf(testSetting(L"KESTROVA_TEST_ENGINE_DPI_CHANGE").c_str(), L"%d,%d,%d,%d", &x, &y,
                &width, &height) == 4) {
        // The setting gives a size, the message needs edges: "100,80,1000,600" becomes {100, 80,
        // 1100, 680}. The local rectangle may be passed by pointer because SendMessageW returns
        // only after the host has handled it.
        RECT suggested{x, y, x + width, y + height};
        SendMessageW(root, WM_DPICHANGED, MAKEWPARAM(144, 144),
                     reinterpret_cast<LPARAM>(&suggested));
        RECT window{};
        GetWindowRect(root, &window);
        logLine("dpi-changed-window-rect " + rectText(window));
        logPlacement("dpi-changed", view);
    }

    const std::wstring colorization = testSetting(L"KESTROVA_TEST_ENGINE_COLORIZATION_CHANGE");
    if (!colorization.empty()) {
        if (colorization != L"unchanged") {
            const DWORD lightTheme = colorization == L"light" ? 1 : 0;
            // Written before the message is sent, so a host that reads the theme on that message
            // finds the new value.
            RegSetKeyValueW(HKEY_CURRENT_USER,
                            L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                            L"AppsUseLightTheme", REG_DWORD, &lightTheme, sizeof(lightTheme));
        }
        logLine("colorization-changed");
        SendMessageW(root, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    }

    const std::wstring closeAfter = testSetting(L"KESTROVA_TEST_ENGINE_CLOSE_AFTER_MS");
    if (!closeAfter.empty()) {
        // A timer lets this call and the frame around it finish before the close is asked for.
        SetTimer(view, kCloseTimer, std::wcstoul(closeAfter.c_str(), nullptr, 10), nullptr);
    }
}

void paint(HWND view)
{
    PAINTSTRUCT paint{};
    // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
    const HDC dc = BeginPaint(view, &paint);
    RECT client{};
    GetClientRect(view, &client);
    const HBRUSH background = CreateSolidBrush(RGB(0x2f, 0x6f, 0x5e));
    FillRect(dc, &client, background);
    DeleteObject(background);

    std::wstring text = L"Kestrova test engine\nview " + std::to_wstring(client.right) + L" x " +
                        std::to_wstring(client.bottom) + L"\narguments:";
    if (const KvViewController *controller = controllerOf(view)) {
        for (const std::string &argument : controller->engine->arguments) {
            wchar_t wide[512] = {};
            // The limit of 511 leaves the last element zero, so the text stays terminated.
            MultiByteToWideChar(CP_UTF8, 0, argument.c_str(), -1, wide, 511);
            text += L" [" + std::wstring(wide) + L"]";
        }
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0xf4, 0xef, 0xe2));
    InflateRect(&client, -24, -24);
    DrawTextW(dc, text.c_str(), -1, &client, DT_LEFT | DT_TOP | DT_WORDBREAK);
    EndPaint(view, &paint);
}

LRESULT CALLBACK viewProcedure(HWND view, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case kFrameMessage:
        drawFrame(controllerOf(view));
        return 0;
    case WM_PAINT:
        paint(view);
        return 0;
    case WM_SETFOCUS:
        logLine("content-focused");
        return 0;
    case WM_TIMER: {
        // Windows timers repeat until killed; each of these is meant to act once.
        KillTimer(view, wparam);
        const HWND root = GetAncestor(view, GA_ROOT);
        if (wparam == kNeverShownTimer) {
            // The window did appear in time, so the run goes on and only the close timer can end
            // it from here.
            if (IsWindowVisible(root)) {
                return 0;
            }
            logLine("never-shown");
        }
        PostMessageW(root, WM_CLOSE, 0, 0);
        return 0;
    }
    default:
        return DefWindowProcW(view, message, wparam, lparam);
    }
}

} // namespace

HWND createViewWindow(KvViewController *controller, int width, int height)
{
    // A class name can be registered only once per process, so the result of the first attempt,
    // good or bad, is kept for later calls.
    static const bool registered = [] {
        WNDCLASSW viewClass{};
        viewClass.lpfnWndProc = viewProcedure;
        viewClass.hInstance = GetModuleHandleW(nullptr);
        viewClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        viewClass.lpszClassName = kViewClassName;
        return RegisterClassW(&viewClass) != 0;
    }();
    if (!registered) {
        return nullptr;
    }
    const HWND view =
        CreateWindowExW(0, kViewClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                        HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (view != nullptr) {
        // The window holds a bare pointer, so the controller must outlive the window's use of it.
        SetWindowLongPtrW(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(controller));
        SetTimer(view, kNeverShownTimer, kNeverShownTimeoutMs, nullptr);
    }
    return view;
}

void drawFrame(KvViewController *controller)
{
    KvEngine &engine = *controller->engine;
    logLine("frame " + std::to_string(++engine.framesDrawn));
    // A frame without a pending callback is only counted, so the host is not exercised for it.
    if (engine.nextFrameCallback == nullptr) {
        return;
    }
    // Cleared before the call, so each callback runs once and one that it sets itself is kept for
    // a later frame.
    const KvCallback callback = engine.nextFrameCallback;
    engine.nextFrameCallback = nullptr;
    const HWND root = GetAncestor(controller->view.window, GA_ROOT);
    logLine("visible-before-callback " + std::to_string(IsWindowVisible(root) ? 1 : 0));
    callback(engine.nextFrameUserData);
    logRevealedWindow(controller->view.window);
    exerciseHost(controller->view.window);
}

void scheduleFrame(KvViewController *controller)
{
    PostMessageW(controller->view.window, kFrameMessage, 0, 0);
}
