#pragma once

#include <QtGlobal>

class SqliteConnection;

// A transaction on a SqliteConnection that is rolled back when the guard goes, unless it was
// committed.
class SqliteTransaction
{
public:
    enum class Mode
    {
        Deferred,
        Exclusive,
    };

    // Begins the transaction; throws DatabaseError when it cannot (for example a locked file).
    explicit SqliteTransaction(SqliteConnection &connection, Mode mode = Mode::Deferred);
    ~SqliteTransaction();
    Q_DISABLE_COPY_MOVE(SqliteTransaction)

    void commit();

private:
    SqliteConnection &_connection;
    bool _open = true;
};
