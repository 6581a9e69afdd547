#include "engine_view.h"

#include <QImage>
#include <QVBoxLayout>

#include <utility>

EngineView::EngineView(QSize size)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    resize(size);
}

void EngineView::setRoot(QWidget *root)
{
    if (root == _root) {
        return;
    }
    if (_root) {
        // The old root may be the sender of the call that replaces it.
        _root->hide();
        layout()->removeWidget(_root);
        _root->deleteLater();
    }
    _root = root;
    if (_root) {
        layout()->addWidget(_root);
        // Reparenting hides a widget; it becomes visible together with the view.
        _root->setVisible(true);
    }
    scheduleFrame();
}

void EngineView::whenShutDown(std::function<void()> handler)
{
    _shutdownHandlers.push_back(std::move(handler));
}

void EngineView::whenCloseRequested(std::function<void(CloseAnswer answer)> handler)
{
    _closeHandler = std::move(handler);
}

bool EngineView::mayClose(std::function<void()> closeAgain)
{
    if (!_closeHandler || std::exchange(_closeAgreed, false)) {
        return true;
    }
    if (_pendingClose != 0) {
        return false;
    }
    const quint64 request = ++_closeRequests;
    _pendingClose = request;
    // The handler may answer before it returns, while the window is still inside its close; the
    // window is closed again only once that close has been refused.
    _closeHandler(
        [view = QPointer(this), request, closeAgain = std::move(closeAgain)](bool agreed) {
            if (!view || view->_pendingClose != request) {
                return;
            }
            view->_pendingClose = 0;
            if (!agreed) {
                return;
            }
            view->_closeAgreed = true;
            QMetaObject::invokeMethod(view, closeAgain, Qt::QueuedConnection);
        });
    return false;
}

void EngineView::shutDown()
{
    const auto handlers = std::exchange(_shutdownHandlers, {});
    for (const auto &handler : handlers) {
        handler();
    }
}

void EngineView::scheduleFrame()
{
    _framePending = true;
    if (!_root || _drawQueued) {
        return;
    }
    _drawQueued = true;
    QMetaObject::invokeMethod(this, &EngineView::drawFrame, Qt::QueuedConnection);
}

void EngineView::drawFrame()
{
    _drawQueued = false;
    if (!_framePending || !_root) {
        return;
    }
    _framePending = false;

    // A hidden widget gets no layout pass of its own; lay it out as showing it would.
    layout()->activate();
    const qreal ratio = devicePixelRatioF();
    QImage frame(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    render(&frame);
    emit frameDrawn();
}
