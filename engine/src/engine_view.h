#pragma once

#include "kestrova/app_entry.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

// The view that shows the application's root widget. Besides the window system's own
// painting, it draws frames into an offscreen image when its content changes or a redraw is
// asked for, so that a frame is reported even while no window of it is visible yet.
//
// Frames count only once the application has handed over its root: the host waits for the
// first frame before it shows its window, and the window should open on the application's
// first screen, not on an empty view.
class EngineView final : public QWidget, public AppHost
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EngineView)

public:
    explicit EngineView(QSize size);

    void setRoot(QWidget *root) override;
    void whenShutDown(std::function<void()> handler) override;
    void whenCloseRequested(std::function<void(CloseAnswer answer)> handler) override;
    // Whether the window may close now. While the application has a say this is false and the
    // application is asked; once it agrees, closeAgain runs on a later turn of the event loop,
    // and the close it makes is let through.
    bool mayClose(std::function<void()> closeAgain);
    // Runs the application's shutdown handlers, once.
    void shutDown();
    QWidget *root() const { return _root; }

    // A frame is drawn on the next turn of the event loop (or once a root exists).
    void scheduleFrame();

signals:
    void frameDrawn();

private:
    void drawFrame();

    QPointer<QWidget> _root;
    std::vector<std::function<void()>> _shutdownHandlers;
    std::function<void(CloseAnswer)> _closeHandler;
    // The request an answer is awaited for (0 for none); an answer to an older one is stale.
    quint64 _pendingClose = 0;
    quint64 _closeRequests = 0;
    bool _closeAgreed = false;
    bool _framePending = false;
    bool _drawQueued = false;
};
