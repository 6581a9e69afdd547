/*
 * Keeps one replacement clock for the whole process and falls back to a UTC system clock while
 * none is set.
 */
#include "clock.h"

namespace {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

std::unique_ptr<Clock> &replacement()
{
    static std::unique_ptr<Clock> clock;
    return clock;
}

} // namespace

const Clock &Clock::current()
{
    static const SystemClock system;
    if (const std::unique_ptr<Clock> &clock = replacement())
        return *clock;
    return system;
}

// Destroys the clock set before, so a reference that current() returned for it must not be used
// afterwards.
void Clock::setCurrent(std::unique_ptr<Clock> clock)
{
    replacement() = std::move(clock);
}
