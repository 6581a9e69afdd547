#pragma once

#include "database/database.h"

#include <QCoroTask>

// The start-up steps that come before the first screen, on the UI thread: SQLite is loaded
// (an in-memory database opened and closed), the local-file factory becomes the default, and
// DatabaseHelper::instance().initDb() has created or opened "pedigree.db" with its tables. Yields
// the connection for the start-up's own use; the helper does not keep it: its db() receives the
// same one on first use. Catches nothing: a failure ends the awaiting start-up with the error.
QCoro::Task<Database> prepareDatabase();
