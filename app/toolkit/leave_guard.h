#pragma once

#include <QCoroTask>

// A page that may hold edits the user has not kept: it is asked before it is left with them,
// for example when the window closes above it.
class LeaveGuard
{
public:
    virtual ~LeaveGuard() = default;

    // True when the page may be left now; it may ask the user first. The page may be deleted
    // before the answer comes.
    virtual QCoro::Task<bool> mayLeave() = 0;

protected:
    LeaveGuard() = default;
    LeaveGuard(const LeaveGuard &) = default;
    LeaveGuard &operator=(const LeaveGuard &) = default;
};
