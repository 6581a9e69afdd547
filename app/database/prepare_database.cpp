/*
 * Passes start-up on to the shared helper's initDb() and yields its connection.
 */
#include "database/prepare_database.h"

#include "database/database_helper.h"

QCoro::Task<Database> prepareDatabase()
{
    co_return co_await DatabaseHelper::instance().initDb();
}
