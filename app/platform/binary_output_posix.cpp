#include "platform/binary_output.h"

// POSIX streams write bytes as given.
void useBinaryStandardOutput()
{}
