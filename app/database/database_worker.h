#pragma once

#include "platform/thread_handover.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

// Runs job and settles promise with its result, or with whatever job threw, which is thrown again
// where the result is taken. The result and whatever job wrote are handed over to where the
// result is taken (awaitResult(), waitForJob()): Qt's future orders that in ways
// ThreadSanitizer cannot see.
template <typename Result, typename Job> void settle(QPromise<Result> &promise, Job &job)
{
    try {
        if constexpr (std::is_void_v<Result>) {
            job();
        } else {
            promise.addResult(job());
        }
    } catch (...) {
        promise.setException(std::current_exception());
    }
    handOver();
    promise.finish();
}

// The one thread on which every database statement runs: jobs are queued and run one at a
// time, in the order in which they were submitted.
class DatabaseWorker final
{
public:
    DatabaseWorker();
    // Finishes, unless that has been done.
    ~DatabaseWorker();
    Q_DISABLE_COPY_MOVE(DatabaseWorker)

    // Queues job and returns the future of its result; an exception thrown by job is stored
    // in the future and thrown again where the result is taken.
    template <typename Job> auto submit(Job job) -> QFuture<std::invoke_result_t<Job &>>
    {
        using Result = std::invoke_result_t<Job &>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        post([promise, job = std::move(job)]() mutable { settle(*promise, job); });
        return future;
    }

    // Runs the jobs still queued, then ends the thread; jobs submitted afterwards never run.
    // A process finishes its worker before it ends: on Windows the system ends every thread
    // before static objects are destroyed, and waiting for an ended thread then never returns.
    void finish();

private:
    // What the thread waits on, owned by it too: a thread that the system ended while the
    // process ends still holds it, and it is never destroyed under the waiter's feet (on
    // Windows, destroying a condition variable a waiter never left does not return).
    struct Queue
    {
        std::mutex mutex;
        std::condition_variable wakeUp;
        std::deque<std::function<void()>> jobs;
        bool stopping = false;
    };

    void post(std::function<void()> job);
    static void run(const std::shared_ptr<Queue> &queue);

    std::shared_ptr<Queue> _queue = std::make_shared<Queue>();
    std::thread _thread;
};

// Awaits future on the calling thread's event loop and resumes there, moving the result out
// rather than copying it. For a future that settle() settles.
template <typename Result> QCoro::Task<Result> awaitResult(QFuture<Result> future)
{
    try {
        // Awaiting the void view throws a stored exception without copying the result.
        co_await QFuture<void>(future);
    } catch (...) {
        // The exception is the job's too.
        takeOver();
        throw;
    }
    takeOver();
    if constexpr (!std::is_void_v<Result>) {
        co_return future.takeResult();
    }
}

// Waits on the calling thread, blocking it, for the job that settles future to end; throws what
// the job threw.
template <typename Result> void waitForJob(QFuture<Result> future)
{
    try {
        future.waitForFinished();
    } catch (...) {
        takeOver();
        throw;
    }
    takeOver();
}
