/*
 * Keeps one thread taking jobs from the front of a shared queue, which post() fills under the
 * mutex, until finish() sets stopping and the queue is empty.
 */
#include "database/database_worker.h"

#include "database/process_end.h"

// The lambda holds its own reference to the queue, which is declared before _thread and so exists
// when the thread starts.
DatabaseWorker::DatabaseWorker() : _thread([queue = _queue] { run(queue); })
{}

DatabaseWorker::~DatabaseWorker()
{
    if (!_thread.joinable()) {
        return;
    }
    if (processIsEnding()) {
        // The thread is gone already, with its share of the queue; what was queued is lost.
        _thread.detach();
        return;
    }
    finish();
}

void DatabaseWorker::finish()
{
    if (!_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(_queue->mutex);
        _queue->stopping = true;
    }
    _queue->wakeUp.notify_one();
    _thread.join();
}

void DatabaseWorker::post(std::function<void()> job)
{
    {
        const std::lock_guard lock(_queue->mutex);
        _queue->jobs.push_back(std::move(job));
    }
    _queue->wakeUp.notify_one();
}

void DatabaseWorker::run(const std::shared_ptr<Queue> &queue)
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(queue->mutex);
            queue->wakeUp.wait(lock, [&queue] { return queue->stopping || !queue->jobs.empty(); });
            // Empty here means stopping is set; with two jobs left at the stop, both still run
            // first.
            if (queue->jobs.empty()) {
                return;
            }
            job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
        }
        // Runs with the mutex released, so post() never waits for a job to end.
        job();
    }
}
