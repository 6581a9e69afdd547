/*
 * Switches stdout's descriptor to binary mode, which holds for whatever is written afterwards.
 */
#include "platform/binary_output.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>

void useBinaryStandardOutput()
{
    _setmode(_fileno(stdout), _O_BINARY);
}
