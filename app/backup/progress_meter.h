#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

// Counts the bytes a long piece of work has handled and tells `report` the share done, from
// whichever thread does the work; only changes of a whole per mille are reported.
class ProgressMeter
{
public:
    // Called with a share done between 0 and 1, from the working thread.
    using Report = std::function<void(double share)>;

    explicit ProgressMeter(Report report = {}) : _report(std::move(report)) {}
    ProgressMeter(const ProgressMeter &) = delete;
    ProgressMeter &operator=(const ProgressMeter &) = delete;

    // Adds to the bytes the whole work will handle; may be called as more work is found.
    void addTotal(qint64 bytes) { _total += bytes; }
    void advance(qint64 bytes);

private:
    Report _report;
    std::atomic<qint64> _total{0};
    std::atomic<qint64> _done{0};
    std::atomic<int> _lastPerMille{-1};
};
