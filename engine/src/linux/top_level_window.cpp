#include "top_level_window.h"

#include "engine_view.h"

#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

TopLevelWindow::TopLevelWindow(const QString &title, const QRect &outerGeometry)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Qt places windows in device-independent pixels and sizes them without their frame. The
    // frame is known before the window is mapped only where the window system tells it then;
    // elsewhere the whole size goes to the client area.
    create();
    const QScreen *screen = windowHandle()->screen();
    const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    const QMargins frame = windowHandle()->frameMargins();
    const QRect logical(
        QPoint(qRound(outerGeometry.x() / ratio), qRound(outerGeometry.y() / ratio)),
        QSize(qRound(outerGeometry.width() / ratio), qRound(outerGeometry.height() / ratio)));
    move(logical.topLeft());
    resize(logical.size().shrunkBy(frame));
}

void TopLevelWindow::embedContent(QWidget *content)
{
    layout()->addWidget(content);
    content->setVisible(true);
    // Activating the window puts the keyboard focus into its content.
    setFocusProxy(content);
    content->setFocus();
}

void TopLevelWindow::setClosedCallback(KvCallback callback, void *userData)
{
    _closedCallback = callback;
    _closedUserData = userData;
}

void TopLevelWindow::closeWithoutAsking()
{
    _closeDemanded = true;
    close();
}

void TopLevelWindow::closeEvent(QCloseEvent *event)
{
    if (auto *view = findChild<EngineView *>();
        view != nullptr && !_closeDemanded && !view->mayClose([window = QPointer(this)] {
            if (window) {
                window->close();
            }
        })) {
        event->ignore();
        return;
    }
    event->accept();
    // A window closes once: a signal may ask again before it is gone.
    if (KvCallback callback = std::exchange(_closedCallback, nullptr)) {
        callback(_closedUserData);
    }
    // Like a closed window on other systems, this one is gone once its close has been handled;
    // the host has forgotten its handle in the callback.
    deleteLater();
}
