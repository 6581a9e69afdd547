/*
 * Owns one top-level window through its handle. It ends in one of two ways: closeWindow destroys
 * it, or the window itself closes and onClosed merely lets go of the handle. Both ways run
 * beforeDestroy, so derived classes release their content there.
 */
#include "host_window.h"

HostWindow::~HostWindow()
{
    // The derived part is already gone here, so this reaches the empty beforeDestroy of this
    // class, not an override.
    closeWindow();
}

bool HostWindow::openWindow(const std::string &title, Point origin, Size size)
{
    closeWindow();

    // At 120 DPI the scale is 1.25: a width of 1280 becomes 1600, and an origin of 10 becomes 12,
    // as the cast drops the fraction.
    const double scale = KvGetDpiForMonitor(KvMonitorFromPoint(origin.x, origin.y)) / 96.0;
    const auto scaled = [scale](int logical) {
        return static_cast<int>(logical * scale);
    };
    _window = KvWindowCreate(title.c_str(), scaled(origin.x), scaled(origin.y), scaled(size.width),
                             scaled(size.height));
    if (_window == nullptr) {
        return false;
    }
    KvWindowSetClosedCallback(_window, &HostWindow::onClosed, this);
    // Desktop programs end on SIGINT and SIGTERM the way they end when the user closes them.
    KvWindowCloseOnTerminationSignals(_window);
    // If this fails, the hidden window stays in _window until closeWindow or the destructor
    // removes it.
    return afterCreate();
}

void HostWindow::reveal()
{
    KvWindowShow(_window);
}

void HostWindow::closeWindow()
{
    beforeDestroy();
    if (_window != nullptr) {
        KvWindowDestroy(_window);
        _window = nullptr;
    }
}

void HostWindow::embedContent(KvNativeWindow content)
{
    KvWindowEmbedContent(_window, content);
}

bool HostWindow::afterCreate()
{
    return true;
}

void HostWindow::beforeDestroy()
{}

Size HostWindow::clientSize() const
{
    Size size{0, 0};
    KvWindowGetClientSize(_window, &size.width, &size.height);
    return size;
}

void HostWindow::onClosed(void *self)
{
    auto *window = static_cast<HostWindow *>(self);
    // The engine destroys the window itself once the close has been handled.
    window->_window = nullptr;
    // With the handle cleared, this runs beforeDestroy but skips KvWindowDestroy.
    window->closeWindow();
    if (window->_quitWhenClosed) {
        KvPostQuit(0);
    }
}
