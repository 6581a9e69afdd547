#pragma once

#include "database/row_map.h"

#include <QList>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

// Batches of rows handed from the thread that reads them to the one that decodes them, in the
// order they were read. At most a few are held: reading waits while the decoding catches up, so
// the rows of a large table are never in memory at once.
class RowBatchQueue
{
public:
    // Waits while the queue is full. The taking side must keep taking until the queue is closed.
    void put(QList<RowMap> batch);
    // No batch follows; take() yields nothing once the queued ones are taken.
    void close();
    // The next batch, waiting for one; nothing once the queue is closed and empty.
    std::optional<QList<RowMap>> take();

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::condition_variable _taken;
    static constexpr size_t capacity = 4;

    std::deque<QList<RowMap>> _batches;
    bool _closed = false;
};
