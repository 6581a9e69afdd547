#pragma once

#include <QCoroTask>

// The start-up steps that come before the first screen, on the UI thread: SQLite is loaded
// (an in-memory database opened and closed), the local-file factory becomes the default, and
// DatabaseHelper::instance().initDb() has created or opened "pedigree.db" with its tables. The
// connection it yields is not kept: the helper's db() receives the same one on first use.
// Catches nothing: a failure ends the awaiting start-up with the error.
QCoro::Task<> prepareDatabase();
