#pragma once

#include "database/sqlite_connection.h"

#include <optional>

// A second connection to a database, for searches: it only reads, and keeps a page cache of its
// own, large enough for the pages a search reads again and again (a register's name index),
// which the main connection's reads of whole tables would otherwise push out. Opened on the
// database worker when first used, and used there alone; it sees every change the main
// connection has committed. Searches compare names through the functions of search_form.h, which
// it offers.
class SearchConnection
{
public:
    // The search connection beside main; main itself for a database in memory, which a second
    // connection would not see.
    SqliteConnection &beside(SqliteConnection &main);

private:
    std::optional<SqliteConnection> _connection;
    bool _functionOnMain = false;
};
