/*
 * Gives an engine view a native window that a host can adopt, and keeps the view's own window
 * filling it. ViewContainer::of finds the container among the view's direct children or builds it;
 * the constructor creates the native window and moves the view's window into it. From then on
 * windowProcedure finds the object through the window's user data and passes size changes and
 * focus on to the view.
 */
#include "view_container.h"

#include "engine_view.h"

#include <QWindow>

namespace {

constexpr wchar_t kClassName[] = L"KestrovaEngineViewContainer";

void registerClassOnce(WNDPROC procedure)
{
    // The static makes registration run once per process. A failure is not reported here; it shows
    // as a null window from CreateWindowExW.
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    Q_UNUSED(registered);
}

} // namespace

ViewContainer *ViewContainer::of(EngineView *view)
{
    if (auto *existing = view->findChild<ViewContainer *>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    auto *container = new ViewContainer(view);
    // Deleting the container also takes it out of the view's children, so the next call tries
    // afresh instead of finding one without a window.
    if (container->m_window == nullptr) {
        delete container;
        return nullptr;
    }
    return container;
}

ViewContainer::ViewContainer(EngineView *view) : QObject(view), m_view(view)
{
    registerClassOnce(&ViewContainer::windowProcedure);
    const QSize size = view->size() * view->devicePixelRatioF();
    m_window = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                               size.width(), size.height(), HWND_MESSAGE, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (m_window == nullptr) {
        return;
    }
    // Messages sent while CreateWindowExW runs find no user data yet, which is why windowProcedure
    // has to cope with a null container.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    // Qt's documented way of placing a window of its own inside a foreign one. Without a frame
    // from the start, Qt keeps no frame margins for it once it is a child.
    view->setWindowFlags(Qt::FramelessWindowHint);
    // Called for its side effect: it makes the view's native window, without which windowHandle
    // could still be null.
    view->winId();
    m_foreignWindow.reset(QWindow::fromWinId(reinterpret_cast<WId>(m_window)));
    view->windowHandle()->setParent(m_foreignWindow.get());
    view->show();
    fitView();
}

ViewContainer::~ViewContainer()
{
    if (m_window != nullptr) {
        // DestroyWindow sends more messages to windowProcedure. Clearing the user data first keeps
        // them from reaching an object that is being destroyed.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

void ViewContainer::release()
{
    if (m_window != nullptr) {
        ShowWindow(m_window, SW_HIDE);
        SetParent(m_window, HWND_MESSAGE);
    }
}

void ViewContainer::fitView() const
{
    RECT client{};
    const HWND view = viewWindow();
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    if (view != nullptr && GetClientRect(m_window, &client)) {
        MoveWindow(view, 0, 0, client.right, client.bottom, TRUE);
    }
}

HWND ViewContainer::viewWindow() const
{
    return m_view ? reinterpret_cast<HWND>(m_view->winId()) : nullptr;
}

LRESULT CALLBACK ViewContainer::windowProcedure(HWND window, UINT message, WPARAM wparam,
                                                LPARAM lparam)
{
    const auto *container =
        reinterpret_cast<ViewContainer *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const HWND view = container != nullptr ? container->viewWindow() : nullptr;
    switch (message) {
    case WM_SIZE:
        if (container != nullptr) {
            container->fitView();
        }
        return 0;
    case WM_SETFOCUS:
        if (view != nullptr) {
            SetFocus(view);
        }
        return 0;
    case WM_ERASEBKGND:
        // The view covers the whole container; erasing first would only flicker.
        return 1;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}
