// An engine library that lacks most of the engine's functions, as an outdated or damaged
// installation would.
#include <kestrova/engine.h>

extern "C" unsigned KvGetDpiForMonitor(KvMonitor)
{
    return 96;
}
