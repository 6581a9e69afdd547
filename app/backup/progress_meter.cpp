/*
 * Turns byte counts into progress reports.
 */
#include "backup/progress_meter.h"

#include <algorithm>

void ProgressMeter::advance(qint64 bytes)
{
    const qint64 done = _done += bytes;
    const qint64 total = _total;
    if (!_report || total <= 0)
        return;
    // 2,500 of 10,000 bytes give 250, reported as 0.25; the cap holds when more bytes come than
    // were announced.
    const int perMille = int(std::min<qint64>(1000, done * 1000 / total));
    if (_lastPerMille.exchange(perMille) != perMille)
        _report(perMille / 1000.0);
}
