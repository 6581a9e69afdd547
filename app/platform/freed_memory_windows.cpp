#include "platform/freed_memory.h"

void returnFreedMemory()
{
    // The Windows heap gives the blocks too large for its own segments back to the system when
    // they are freed, and those are the ones that matter here.
}
