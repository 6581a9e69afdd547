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
// complete() (a click handler, a destructor) finishes before the awaiting code runs on. When the
// application goes before its event loop gets to that (a dialog or page closed at shutdown), the
// queued call is dropped unrun, and the coroutine is resumed then instead: otherwise it, and every
// coroutine awaiting it, would stay suspended and never be freed. Code after a co_await checks
// that its objects still exist, as always.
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
            auto resumption = std::make_shared<Resumption>(std::exchange(m_state->waiter, {}));
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [resumption] { resumption->resume(); },
                Qt::QueuedConnection);
        }
    }

    bool isCompleted() const { return m_state->value.has_value(); }

    bool await_ready() const noexcept { return m_state->value.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { m_state->waiter = waiter; }
    T await_resume() { return *m_state->value; }

private:
    // Resumes the waiter once: when asked, or else when it is destroyed.
    class Resumption
    {
    public:
        explicit Resumption(std::coroutine_handle<> waiter) : m_waiter(waiter) {}
        ~Resumption() { resume(); }
        Resumption(const Resumption &) = delete;
        Resumption &operator=(const Resumption &) = delete;

        void resume()
        {
            if (const std::coroutine_handle<> waiter = std::exchange(m_waiter, {})) {
                waiter.resume();
            }
        }

    private:
        std::coroutine_handle<> m_waiter;
    };

    struct State
    {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
