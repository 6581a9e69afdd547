#include "database/prepare_database.h"

#include "database/database_factory.h"
#include "database/database_helper.h"

QCoro::Task<Database> prepareDatabase()
{
    loadSqlite();
    DatabaseFactory::setDefault(DatabaseFactory::localFiles());
    co_return co_await DatabaseHelper::instance().initDb();
}
