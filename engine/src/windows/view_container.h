#pragma once

#include <QObject>
#include <QPointer>

#include <windows.h>

#include <memory>

class EngineView;
class QWindow;

// The native child window that the host takes in as its content. It holds the view's own
// window as its only child: it is made before the host's window is known (as a child of the
// message-only window, so Windows gives it a child's style from the start), the host moves it
// into its window and sizes it, and the view follows its size and takes the focus it gets.
class ViewContainer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewContainer)

public:
    // The view's container, made on first use; it lives as long as the view.
    static ViewContainer *of(EngineView *view);
    ~ViewContainer() override;

    HWND handle() const { return m_window; }
    // Moves the container back under the message-only window, out of the host's.
    void release();

private:
    explicit ViewContainer(EngineView *view);
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam);
    HWND viewWindow() const;
    // Makes the view cover the container's client area.
    void fitView() const;

    QPointer<EngineView> m_view;
    HWND m_window = nullptr;
    std::unique_ptr<QWindow> m_foreignWindow;
};
