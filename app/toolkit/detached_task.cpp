/*
 * Wraps a task in a second coroutine that awaits it and reports its failure.
 */
#include "toolkit/detached_task.h"

#include <QTextStream>

#include <exception>

namespace {

// Both parameters are taken by value, so the coroutine frame keeps them alive after runDetached()
// has returned.
QCoro::Task<> awaitCatchingAll(QCoro::Task<> task, QString what)
{
    QString error;
    try {
        co_await std::move(task);
        co_return;
    } catch (const std::exception &exception) {
        error = QString::fromUtf8(exception.what());
    } catch (...) {
        error = QStringLiteral("unknown error");
    }
    QTextStream(stdout) << what << " failed: " << error << Qt::endl;
}

} // namespace

void runDetached(QCoro::Task<> task, QString what)
{
    awaitCatchingAll(std::move(task), std::move(what));
}
