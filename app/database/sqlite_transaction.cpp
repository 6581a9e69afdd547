#include "database/sqlite_transaction.h"

#include "database/database_error.h"
#include "database/sqlite_connection.h"

SqliteTransaction::SqliteTransaction(SqliteConnection &connection, Mode mode)
    : _connection(connection)
{
    _connection.execute(mode == Mode::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                                : QStringLiteral("BEGIN"));
}

SqliteTransaction::~SqliteTransaction()
{
    if (!_open) {
        return;
    }
    try {
        _connection.execute(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError &) {
        // SQLite may have rolled back by itself already (after some errors it does), and a
        // destructor has no one to report to.
    }
}

void SqliteTransaction::commit()
{
    _connection.execute(QStringLiteral("COMMIT"));
    _open = false;
}
