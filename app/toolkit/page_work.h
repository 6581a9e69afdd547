#pragma once

#include "toolkit/transient_messages.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// How pages run work that can fail: reads and writes of the register, files, the system's
// services. A failure is told by the outcome itself, never by an empty text, so an exception
// without a message is a failure all the same.

// What work that yields nothing yields once it has succeeded. Not std::monostate: QCoro's tasks
// keep their results in a variant that takes std::monostate for "no result yet".
struct WorkDone
{
};

// What work of type T yields.
template <typename T> using WorkValue = std::conditional_t<std::is_void_v<T>, WorkDone, T>;

// How work ended: with its value, or with what went wrong in words for the user.
template <typename T> class WorkOutcome
{
public:
    static WorkOutcome succeeded(WorkValue<T> value) { return WorkOutcome(std::move(value)); }
    static WorkOutcome failed(QString failure) { return WorkOutcome(Failure{std::move(failure)}); }

    bool hasFailed() const { return std::holds_alternative<Failure>(m_ended); }
    // Only for an outcome that has not failed.
    WorkValue<T> &value() { return std::get<WorkValue<T>>(m_ended); }
    // Only for an outcome that has failed.
    const QString &failure() const { return std::get<Failure>(m_ended).text; }

private:
    struct Failure
    {
        QString text;
    };

    explicit WorkOutcome(WorkValue<T> value) : m_ended(std::move(value)) {}
    explicit WorkOutcome(Failure failure) : m_ended(std::move(failure)) {}

    std::variant<WorkValue<T>, Failure> m_ended;
};

// The words for the user of what `error` says went wrong; never empty.
QString failureText(const std::exception &error);

// Runs work to its end and yields how it ended. For pages that tell a failure in their own way;
// the others use whileBusy().
template <typename T> QCoro::Task<WorkOutcome<T>> attempt(QCoro::Task<T> work)
{
    std::optional<QString> failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(work);
            co_return WorkOutcome<T>::succeeded({});
        } else {
            co_return WorkOutcome<T>::succeeded(co_await std::move(work));
        }
    } catch (const std::exception &error) {
        failure = failureText(error);
    }
    co_return WorkOutcome<T>::failed(*failure);
}

// Runs work for page: busy(true) as it starts and, once it has ended, busy(false) and a failure
// shown in the page's transient messages after `failure` ("Error saving breed: …"). Once the work
// has ended nothing of the page is touched unless the page is still there; the work itself runs
// to its end either way. Yields the work's value; nothing when it failed or the page went.
template <typename T>
QCoro::Task<std::optional<WorkValue<T>>> whileBusy(QWidget *page, QString failure,
                                                   QCoro::Task<T> work,
                                                   std::function<void(bool busy)> busy = {})
{
    const QPointer<QWidget> guard(page);
    if (busy)
        busy(true);
    // Made outside the co_await: GCC 12 destroys temporaries inside one twice.
    auto attempted = attempt(std::move(work));
    WorkOutcome<T> outcome = co_await std::move(attempted);
    if (!guard)
        co_return std::nullopt;
    if (busy)
        busy(false);
    if (outcome.hasFailed()) {
        showTransientMessage(page, failure + outcome.failure());
        co_return std::nullopt;
    }
    co_return std::optional<WorkValue<T>>(std::move(outcome.value()));
}
