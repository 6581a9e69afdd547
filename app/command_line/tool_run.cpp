/*
 * Runs a coroutine as a command-line program: runTool queues it on the event loop, and runToEnd
 * turns its result or exception into the loop's exit code.
 */
#include "tool_run.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

// Parameters are taken by value so that the coroutine's frame keeps them alive while it is
// suspended.
QCoro::Task<> runToEnd(QString program, std::function<QCoro::Task<int>()> command)
{
    try {
        // Made outside co_await: GCC 12 destroys temporaries inside one twice.
        QCoro::Task<int> task = command();
        const int exitCode = co_await std::move(task);
        std::fflush(stdout);
        QCoreApplication::exit(exitCode);
    } catch (const std::exception &error) {
        QString message = QString::fromUtf8(error.what());
        message.replace(u'\n', u"; "_s);
        complain(program + u": "_s + message);
        QCoreApplication::exit(toolFailed);
    }
}

} // namespace

void say(const QString &line)
{
    std::printf("%s\n", qUtf8Printable(line));
}

void complain(const QString &line)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(line));
}

int runTool(const QString &program, std::function<QCoro::Task<int>()> command)
{
    // QCoreApplication::exit does nothing before exec runs, so the command starts from a timer.
    // The captured references hold because exec blocks here.
    QTimer::singleShot(0, [&] { runToEnd(program, command); });
    return QCoreApplication::exec();
}
