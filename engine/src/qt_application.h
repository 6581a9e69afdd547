#pragma once

class QApplication;

// The process's widget application; created on first use when the host has none. NULL when
// the process already runs an application object that cannot show widgets.
QApplication *ensureQtApplication();
