#pragma once

#include "database/database_worker.h"

#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

// Work that would hold up the window or the database worker runs on a thread of Qt's pool
// through these, never through QtConcurrent: they hand over to the other side what each side
// wrote in a way ThreadSanitizer sees (platform/thread_handover.h), which QtConcurrent's jobs,
// made and started inside one call of Qt's, cannot do.

// Starts job on a thread of Qt's pool; what the calling thread wrote before is job's to read.
// Of the jobs waiting for a thread, those of the highest priority start first.
template <typename Job> void startOnPool(Job job, int priority = 0)
{
    // Made before the handover, as the pool's thread reads it.
    std::function<void()> run = [job = std::move(job)]() mutable {
        // Before anything of the job is read.
        takeOver();
        job();
    };
    handOver();
    QThreadPool::globalInstance()->start(std::move(run), priority);
}

// Starts job on a thread of Qt's pool and returns the future of its result; an exception thrown
// by job is stored in the future and thrown again where the result is taken, with awaitResult()
// or waitForJob(). A job whose future is cancelled before it starts never runs.
template <typename Job>
auto startOffThread(Job job, int priority = 0) -> QFuture<std::invoke_result_t<Job &>>
{
    using Result = std::invoke_result_t<Job &>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    startOnPool(
        [promise, job = std::move(job)]() mutable {
            if (promise->isCanceled()) {
                promise->finish();
                return;
            }
            settle(*promise, job);
        },
        priority);
    return future;
}

// Runs job on a thread of Qt's pool, off the caller's event loop, and resumes the awaiting
// coroutine on its own thread with job's result or with whatever job threw.
template <typename Job> auto offThread(Job job)
{
    return awaitResult(startOffThread(std::move(job)));
}

// Work that a thread does beside its own and then waits for, often a thread of the pool itself.
// It is offered to the pool; if no thread of the pool has begun it by the time it is waited for,
// the waiting thread does it itself, so waiting threads never hold up a pool they fill. It ends
// before it is destroyed, so it may refer to the frame that holds it.
template <typename Result> class SideJob
{
public:
    template <typename Job> explicit SideJob(Job job) : m_state(std::make_shared<State>())
    {
        m_state->job = std::move(job);
        startOnPool([state = m_state] {
            if (state->claim())
                state->run();
        });
    }
    ~SideJob() { m_state->finish(); }
    SideJob(const SideJob &) = delete;
    SideJob &operator=(const SideJob &) = delete;

    // The job's result, once it has ended; throws what the job threw. Only once.
    Result take()
    {
        m_state->finish();
        if (m_state->failure)
            std::rethrow_exception(m_state->failure);
        if constexpr (!std::is_void_v<Result>)
            return std::move(*m_state->result);
    }

private:
    struct State
    {
        // Whether the calling thread is the one to do the job.
        bool claim()
        {
            const std::lock_guard lock(mutex);
            return !std::exchange(begun, true);
        }
        void run()
        {
            try {
                if constexpr (std::is_void_v<Result>)
                    job();
                else
                    result.emplace(job());
            } catch (...) {
                failure = std::current_exception();
            }
            job = nullptr;
            {
                const std::lock_guard lock(mutex);
                ended = true;
            }
            changed.notify_all();
        }
        void finish()
        {
            if (claim()) {
                run();
                return;
            }
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return ended; });
        }

        std::mutex mutex;
        std::condition_variable changed;
        bool begun = false;
        bool ended = false;
        std::function<Result()> job;
        std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> result;
        std::exception_ptr failure;
    };

    std::shared_ptr<State> m_state;
};
