/*
 * Hands batches over first in, first out under one mutex, with put() waiting on _taken for room
 * and take() on _changed for a batch or the close.
 */
#include "database/row_batch_queue.h"

void RowBatchQueue::put(QList<RowMap> batch)
{
    {
        std::unique_lock lock(_mutex);
        _taken.wait(lock, [this] { return _batches.size() < capacity; });
        _batches.push_back(std::move(batch));
    }
    _changed.notify_one();
}

void RowBatchQueue::close()
{
    {
        const std::lock_guard lock(_mutex);
        _closed = true;
    }
    _changed.notify_one();
}

std::optional<QList<RowMap>> RowBatchQueue::take()
{
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _closed || !_batches.empty(); });
    // Empty after the wait means closed; batches queued before close() are still handed out.
    if (_batches.empty()) {
        return std::nullopt;
    }
    QList<RowMap> batch = std::move(_batches.front());
    _batches.pop_front();
    lock.unlock();
    _taken.notify_one();
    return batch;
}
