#pragma once

#include "database/database_worker.h"

#include <QCoroTask>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <type_traits>

// Runs job on a thread of Qt's pool, off the caller's event loop, and resumes the awaiting
// coroutine on its own thread with job's result or with whatever job threw.
template <typename Job> auto offThread(Job job)
{
    using Result = std::invoke_result_t<Job &>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start(
        [promise, job = std::move(job)]() mutable { settle(*promise, job); });
    return awaitResult(std::move(future));
}
