#include "database/process_end.h"

bool processIsEnding()
{
    // Every thread runs on while static objects are destroyed at exit.
    return false;
}
