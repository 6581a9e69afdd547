#pragma once

class TopLevelWindow;

// After this, SIGINT and SIGTERM close window without giving the application a say. The signal
// handler only writes a byte to a socket; the window is closed by the event loop that reads it.
void closeOnTerminationSignals(TopLevelWindow *window);
