#include "database/process_end.h"

#include <windows.h>

// Documented in the system's loader guidance, though the SDK's headers do not declare it.
extern "C" BOOLEAN NTAPI RtlDllShutdownInProgress();

bool processIsEnding()
{
    return RtlDllShutdownInProgress() != FALSE;
}
