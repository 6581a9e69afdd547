/*
 * Reads the animals' parent links from SQLite, either with sex and name or with the ids alone.
 * Both readers pass their SQL and a callback to readRows(), which prepares the statement, steps
 * through it and turns an SQLite error into a DatabaseError. The callbacks pick columns by
 * position, so the order in each SELECT has to match the order of ParentLink's fields.
 */
#include "database/parent_links.h"

#include "database/database_error.h"
#include "database/sqlite_connection.h"

#include <sqlite3.h>

#include <memory>

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Call this right after the failing SQLite call, since a later call on the connection can replace
// the error it reads.
[[noreturn]] void fail(SqliteConnection &connection, const char *sql)
{
    throw DatabaseError(sqlite3_extended_errcode(connection.handle()),
                        QString::fromUtf8(sqlite3_errmsg(connection.handle())),
                        QString::fromLatin1(sql));
}

Statement prepare(SqliteConnection &connection, const char *sql)
{
    sqlite3_stmt *raw = nullptr;
    const int prepared = sqlite3_prepare_v2(connection.handle(), sql, -1, &raw, nullptr);
    // Owned before the check, so each way out of the function releases it; after a failed prepare
    // it is null and nothing is finalized.
    Statement statement(raw, &sqlite3_finalize);
    if (prepared != SQLITE_OK)
        fail(connection, sql);
    return statement;
}

QString columnText(sqlite3_stmt *statement, int column)
{
    // The text is fetched before its length, because fetching it may convert the value to UTF-8
    // and so change the byte count. NULL gives a null pointer and becomes a null QString.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

qint64 columnId(sqlite3_stmt *statement, int column)
{
    // Without the type check SQLite would convert a text such as "7x" to 7 and name a parent that
    // was not recorded.
    return sqlite3_column_type(statement, column) == SQLITE_INTEGER
               ? sqlite3_column_int64(statement, column)
               : 0;
}

// Steps through every row of sql, handing each to eachRow.
template<typename EachRow>
void readRows(SqliteConnection &connection, const char *sql, EachRow eachRow)
{
    const Statement statement = prepare(connection, sql);
    int stepped = SQLITE_ROW;
    // The callback must read what it needs at once: the column values last only until the next
    // step.
    while ((stepped = sqlite3_step(statement.get())) == SQLITE_ROW)
        eachRow(statement.get());
    if (stepped != SQLITE_DONE)
        fail(connection, sql);
}

} // namespace

std::vector<ParentLink> readParentLinks(SqliteConnection &connection)
{
    std::vector<ParentLink> links;
    readRows(connection, "SELECT id, sireId, damId, sex, name FROM Animals ORDER BY id",
             [&links](sqlite3_stmt *row) {
                 links.push_back({sqlite3_column_int64(row, 0), columnId(row, 1),
                                  columnId(row, 2), columnText(row, 3), columnText(row, 4)});
             });
    return links;
}

std::vector<ParentLink> readParentIds(SqliteConnection &connection)
{
    // Counted first, so the list is allocated once at its size rather than grown by doubling.
    std::vector<ParentLink> links;
    // An aggregate without GROUP BY yields exactly one row, even for an empty table, so this
    // callback runs once.
    readRows(connection, "SELECT count(*) FROM Animals", [&links](sqlite3_stmt *row) {
        links.reserve(size_t(sqlite3_column_int64(row, 0)));
    });
    readRows(connection, "SELECT id, sireId, damId FROM Animals ORDER BY id",
             [&links](sqlite3_stmt *row) {
                 links.push_back(
                     {sqlite3_column_int64(row, 0), columnId(row, 1), columnId(row, 2), {}, {}});
             });
    return links;
}
