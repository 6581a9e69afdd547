#include "platform/freed_memory.h"

#include <malloc.h>

void returnFreedMemory()
{
    // glibc keeps freed blocks of every thread's arena, the large ones too once its threshold
    // for mapping them separately has grown past their size.
    malloc_trim(0);
}
