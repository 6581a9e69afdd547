#pragma once

#include <QDateTime>

#include <memory>

// The current time, behind a seam so that tests can fix it.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;

    // The clock in force: the system's unless another has been set.
    static const Clock &current();
    // Replaces the clock in force; null brings back the system's.
    static void setCurrent(std::unique_ptr<Clock> clock);
};
