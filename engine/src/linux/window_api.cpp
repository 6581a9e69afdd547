// The windowing part of the engine's C interface that the Linux host uses.
#include "kestrova/engine.h"

#include "native_handles.h"
#include "qt_application.h"
#include "screens.h"
#include "termination_signals.h"
#include "top_level_window.h"

#include <QApplication>

KvMonitor KvMonitorFromPoint(int x, int y)
{
    if (ensureQtApplication() == nullptr) {
        return nullptr;
    }
    return toMonitor(screenNearest(QPoint(x, y)));
}

KvNativeWindow KvWindowCreate(const char *title, int x, int y, int width, int height)
{
    // A width or height of zero or less gives null before any widget is made.
    if (ensureQtApplication() == nullptr || width <= 0 || height <= 0) {
        return nullptr;
    }
    return toNativeWindow(new TopLevelWindow(QString::fromUtf8(title), QRect(x, y, width, height)));
}

void KvWindowDestroy(KvNativeWindow window)
{
    // Deleting sends no close event, so the closed callback does not run on this path.
    delete toWidget(window);
}

void KvWindowShow(KvNativeWindow window)
{
    if (window != nullptr) {
        toWidget(window)->showNormal();
    }
}

void KvWindowGetClientSize(KvNativeWindow window, int *width, int *height)
{
    // A default QSize is -1 by -1, which is what a null window reports.
    QSize size;
    if (window != nullptr) {
        const QWidget *widget = toWidget(window);
        // Widget sizes are in device-independent pixels and the host gets physical ones: 1280 by
        // 720 at a ratio of 1.5 becomes 1920 by 1080.
        size = widget->size() * widget->devicePixelRatioF();
    }
    if (width != nullptr) {
        *width = size.width();
    }
    if (height != nullptr) {
        *height = size.height();
    }
}

void KvWindowEmbedContent(KvNativeWindow window, KvNativeWindow child)
{
    if (window != nullptr && child != nullptr) {
        // The cast is unchecked, so window has to be a handle that came from KvWindowCreate.
        static_cast<TopLevelWindow *>(toWidget(window))->embedContent(toWidget(child));
    }
}

void KvWindowSetClosedCallback(KvNativeWindow window, KvCallback callback, void *userData)
{
    if (window != nullptr) {
        static_cast<TopLevelWindow *>(toWidget(window))->setClosedCallback(callback, userData);
    }
}

void KvWindowCloseOnTerminationSignals(KvNativeWindow window)
{
    if (window != nullptr) {
        closeOnTerminationSignals(static_cast<TopLevelWindow *>(toWidget(window)));
    }
}

int KvRunMessageLoop(void)
{
    if (ensureQtApplication() == nullptr) {
        return 1;
    }
    // Blocks until KvPostQuit and returns the code given there.
    return QApplication::exec();
}

void KvPostQuit(int exitCode)
{
    // Only asks the loop to end; exec returns once control is back in it. Without a running loop
    // the call has no effect.
    QCoreApplication::exit(exitCode);
}
