#pragma once

#include <QCoroTask>

#include <memory>
#include <optional>

// Runs a task to its end and keeps its result, so a test can wait for it with QTRY_VERIFY.
template <typename T> class TaskResult
{
public:
    explicit TaskResult(QCoro::Task<T> task) { run(std::move(task), m_value); }

    bool isReady() const { return m_value->has_value(); }
    T value() const { return **m_value; }

private:
    static QCoro::Task<> run(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> value)
    {
        *value = co_await task;
    }

    std::shared_ptr<std::optional<T>> m_value = std::make_shared<std::optional<T>>();
};
