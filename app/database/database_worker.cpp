#include "database/database_worker.h"

#include "database/process_end.h"
#include "database/vector_state.h"

DatabaseWorker::DatabaseWorker() : _thread([this] { run(); })
{}

DatabaseWorker::~DatabaseWorker()
{
    if (!_thread.joinable()) {
        return;
    }
    if (processIsEnding()) {
        // The thread is gone already; what was queued is lost with it.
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
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wakeUp.notify_one();
    _thread.join();
}

void DatabaseWorker::post(std::function<void()> job)
{
    {
        const std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wakeUp.notify_one();
}

void DatabaseWorker::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wakeUp.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_jobs.empty()) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        clearUpperVectorState();
        job();
    }
}
