/*
 * Turns SIGINT and SIGTERM into window closes that run on the event loop's thread. The first
 * request creates a connected socket pair and installs the handlers. A signal then puts one byte
 * into one end, and a notifier on the other end wakes the event loop, which closes the watched
 * windows. The socket pair is all that the handler and the watcher share, so it has to exist
 * before either is set up.
 */
#include "termination_signals.h"

#include "top_level_window.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalSockets[2] = {-1, -1};

void writeSignalByte(int)
{
    // The signal may land between a failed call and the code that reads its errno, and write can
    // change errno, so the old value is put back.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, sizeof byte);
    errno = savedErrno;
}

// Reads the bytes the handler writes and closes the windows on the event loop's thread.
class TerminationSignalWatcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TerminationSignalWatcher)

public:
    explicit TerminationSignalWatcher(QObject *parent)
        : QObject(parent),
          _notifier(new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this))
    {
        connect(_notifier, &QSocketNotifier::activated, this,
                &TerminationSignalWatcher::closeWindows);
    }

    void watch(TopLevelWindow *window) { _windows.append(window); }

private:
    void closeWindows()
    {
        char byte = 0;
        [[maybe_unused]] const ssize_t consumed = ::read(signalSockets[1], &byte, sizeof byte);
        // A window deleted since it was added has turned its QPointer null and is dropped here.
        _windows.removeAll(nullptr);
        // Closing runs the host's callback, which may ask for more windows to be watched.
        const QList<QPointer<TopLevelWindow>> windows = _windows;
        for (const QPointer<TopLevelWindow> &window : windows) {
            // Closing one window may delete another one in the copy, so each pointer is tested
            // just before its use.
            if (window) {
                window->closeWithoutAsking();
            }
        }
    }

    QSocketNotifier *_notifier;
    QList<QPointer<TopLevelWindow>> _windows;
};

TerminationSignalWatcher *installWatcher()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0) {
        std::perror("kestrova engine: cannot watch for termination signals");
        return nullptr;
    }
    auto *watcher = new TerminationSignalWatcher(QCoreApplication::instance());

    struct sigaction action = {};
    action.sa_handler = writeSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    return watcher;
}

} // namespace

void closeOnTerminationSignals(TopLevelWindow *window)
{
    // installWatcher runs once, even when it fails: the null then stays, and later calls do
    // nothing.
    static TerminationSignalWatcher *watcher = installWatcher();
    if (watcher != nullptr) {
        watcher->watch(window);
    }
}

#include "termination_signals.moc"
