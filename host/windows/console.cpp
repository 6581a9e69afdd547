#include "console.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace {

bool hasStandardOutput()
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    return output != nullptr && output != INVALID_HANDLE_VALUE &&
           GetFileType(output) != FILE_TYPE_UNKNOWN;
}

// A program of the Windows subsystem starts with its runtime streams unconnected, and attaching
// a console does not connect them. The runtime marks such a stream's handle with -1 or -2.
bool runtimeStreamsConnected()
{
    const int descriptor = _fileno(stdout);
    if (descriptor < 0) {
        return false;
    }
    const intptr_t handle = _get_osfhandle(descriptor);
    return handle != -1 && handle != -2;
}

void reopenStandardStreamsOnConsole(ResyncOutputStreams resyncEngineStreams)
{
    FILE *unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) {
        _dup2(_fileno(stdout), 1);
    }
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) {
        _dup2(_fileno(stdout), 2);
    }
    std::ios::sync_with_stdio();
    if (resyncEngineStreams != nullptr) {
        resyncEngineStreams();
    }
}

} // namespace

void connectConsole(ResyncOutputStreams resyncEngineStreams)
{
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!runtimeStreamsConnected()) {
            reopenStandardStreamsOnConsole(resyncEngineStreams);
        }
        return;
    }
    // Some environments (wine among them) pass working standard handles without a console
    // the process could attach to; they already lead to the parent's output.
    if (hasStandardOutput()) {
        return;
    }
    if (IsDebuggerPresent()) {
        attachDebugConsole(resyncEngineStreams);
    }
}

void attachDebugConsole(ResyncOutputStreams resyncEngineStreams)
{
    if (AllocConsole() == 0) {
        return;
    }
    reopenStandardStreamsOnConsole(resyncEngineStreams);
}
