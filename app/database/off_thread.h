#pragma once

#include "database/database_worker.h"

#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Work that would hold up the window or the database worker runs on a thread of Qt's pool
// through these, never through QtConcurrent::run: settle() runs it, and the result is taken with
// awaitResult() or waitForJob(), which hand over to the other side what each side wrote.

// Starts job on a thread of Qt's pool and returns the future of its result; an exception thrown
// by job is stored in the future and thrown again where the result is taken. What the calling
// thread wrote before is job's to read.
template <typename Job> auto startOffThread(Job job) -> QFuture<std::invoke_result_t<Job &>>
{
    using Result = std::invoke_result_t<Job &>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    std::function<void()> run = [promise, job = std::move(job)]() mutable {
        // Before anything of the job is read.
        takeOver(QThreadPool::globalInstance());
        settle(*promise, job);
    };
    // The pool takes its jobs under a mutex of its own, so each start comes before every job that
    // a thread of the pool takes afterwards: the pool itself stands for the handover.
    QThreadPool *pool = QThreadPool::globalInstance();
    handOver(pool);
    pool->start(std::move(run));
    return future;
}

// Runs job on a thread of Qt's pool, off the caller's event loop, and resumes the awaiting
// coroutine on its own thread with job's result or with whatever job threw.
template <typename Job> auto offThread(Job job)
{
    return awaitResult(startOffThread(std::move(job)));
}
