#pragma once

#include "database/row_map.h"

#include <QList>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

// Batches of rows handed from the thread that reads them to the one that decodes them, in the
// order they were read.
class RowBatchQueue
{
public:
    void put(QList<RowMap> batch);
    // No batch follows; take() yields nothing once the queued ones are taken.
    void close();
    // The next batch, waiting for one; nothing once the queue is closed and empty.
    std::optional<QList<RowMap>> take();

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<QList<RowMap>> _batches;
    bool _closed = false;
};
