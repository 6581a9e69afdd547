#pragma once

#include "async_call.h"

#include <QtGlobal>

#include <atomic>
#include <memory>

// Holds the test register's database worker in a job of its own until opened (at the latest when
// it goes), so that what a page submits after it waits: a test sees the page while its work is
// still to come.
class WorkerGate
{
public:
    WorkerGate();
    ~WorkerGate();
    Q_DISABLE_COPY_MOVE(WorkerGate)

    void open();

private:
    std::shared_ptr<std::atomic<bool>> m_open;
    std::unique_ptr<AsyncCall<void>> m_held;
};
