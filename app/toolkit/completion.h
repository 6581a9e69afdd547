#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

// A value that one coroutine awaits and an event handler supplies later. Copies share the value,
// so a coroutine can await its own copy while the object that supplies the value goes away.
//
// The awaiting coroutine is resumed from the event loop, never inside complete(): the caller of
// complete() (a click handler, a destructor) finishes before the awaiting code runs on.
template <typename T> class Completion
{
public:
    void complete(T value)
    {
        if (m_state->value) {
            return;
        }
        m_state->value = std::move(value);
        if (m_state->waiter) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [state = m_state] { std::exchange(state->waiter, {}).resume(); },
                Qt::QueuedConnection);
        }
    }

    bool isCompleted() const { return m_state->value.has_value(); }

    bool await_ready() const noexcept { return m_state->value.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { m_state->waiter = waiter; }
    T await_resume() { return *m_state->value; }

private:
    struct State
    {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
