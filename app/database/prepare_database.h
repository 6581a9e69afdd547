#pragma once

#include "database/database.h"

#include <QCoroTask>

// The start-up step that comes before the first screen, on the UI thread: SQLite is loaded (an
// in-memory database opened and closed) and DatabaseHelper::instance(), the register that start-up
// hands to the pages, has created or opened "pedigree.db" with its tables. Yields the connection
// for the start-up's own use; the helper does not keep it: its db() receives the same one on
// first use. Catches nothing: a failure ends the awaiting start-up with the error.
QCoro::Task<Database> prepareDatabase();
