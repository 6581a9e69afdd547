#pragma once

#include <QCoroTask>
#include <QString>
#include <QThread>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

// Runs a task to its end on the current thread's event loop and keeps what it yielded, the
// error it threw, and the thread on which it completed. Tests wait for it with QTRY_*.
template <typename T> class AsyncCall
{
public:
    explicit AsyncCall(QCoro::Task<T> task) : _state(std::make_shared<State>())
    {
        run(std::move(task), _state);
    }

    bool isFinished() const { return _state->finished; }
    bool failed() const { return bool(_state->error); }
    QThread *completedOn() const { return _state->completedOn; }

    // What the task yielded; throws what the task threw.
    auto value() const
    {
        if (_state->error) {
            std::rethrow_exception(_state->error);
        }
        if constexpr (!std::is_void_v<T>) {
            return *_state->value;
        }
    }

    // The error of a failed task when it is an E, else nothing.
    template <typename E> std::optional<E> error() const
    {
        try {
            if (_state->error) {
                std::rethrow_exception(_state->error);
            }
        } catch (const E &error) {
            return error;
        } catch (...) {
        }
        return std::nullopt;
    }

    QString errorText() const
    {
        try {
            if (_state->error) {
                std::rethrow_exception(_state->error);
            }
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        } catch (...) {
            return QStringLiteral("unknown error");
        }
        return {};
    }

private:
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    struct State
    {
        bool finished = false;
        std::optional<Stored> value;
        std::exception_ptr error;
        QThread *completedOn = nullptr;
    };

    static QCoro::Task<> run(QCoro::Task<T> task, std::shared_ptr<State> state)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                state->value.emplace();
            } else {
                state->value = co_await std::move(task);
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->completedOn = QThread::currentThread();
        state->finished = true;
    }

    std::shared_ptr<State> _state;
};

// Waits (bounded) for call to finish and fails the test when it failed.
#define AWAIT_SUCCESS(call)                                                                        \
    do {                                                                                           \
        QTRY_VERIFY_WITH_TIMEOUT((call).isFinished(), 10000);                                      \
        QVERIFY2(!(call).failed(), qPrintable((call).errorText()));                                \
    } while (false)

// Waits (bounded) for call to finish and fails the test when it succeeded.
#define AWAIT_FAILURE(call)                                                                        \
    do {                                                                                           \
        QTRY_VERIFY_WITH_TIMEOUT((call).isFinished(), 10000);                                      \
        QVERIFY2((call).failed(), "the call succeeded");                                           \
    } while (false)
