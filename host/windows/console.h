#pragma once

// Re-attaches the engine's own output streams after standard output and standard error have
// been reopened; may be null when no engine is loaded.
using ResyncOutputStreams = void (*)();

// Connects the process's standard output and standard error to a console when there is one:
// the handles the parent passed (a pipe, a file or a terminal), else the parent's console,
// else, under a debugger, a console of its own. A program started from the desktop without a
// debugger stays without a console.
void connectConsole(ResyncOutputStreams resyncEngineStreams);

// Allocates a console for the process and routes standard output and standard error to it.
void attachDebugConsole(ResyncOutputStreams resyncEngineStreams);
