#pragma once

class QWidget;

// After this, SIGINT and SIGTERM close window as the user's close does. The signal handler
// only writes a byte to a socket; the window is closed by the event loop that reads it.
void closeOnTerminationSignals(QWidget *window);
