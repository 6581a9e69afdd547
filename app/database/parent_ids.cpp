/*
 * Reads the id and parent ids of each animal with two SQLite statements, one that counts the rows
 * and one that walks them in id order. Both come from prepare(), whose result finalizes itself, so
 * an exception midway leaves no statement open. Sex and name stay empty in the links.
 */
#include "database/parent_ids.h"

#include "database/database_error.h"
#include "database/sqlite_connection.h"

#include <sqlite3.h>

#include <memory>

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement prepare(SqliteConnection &connection, const char *sql)
{
    sqlite3_stmt *raw = nullptr;
    const int prepared = sqlite3_prepare_v2(connection.handle(), sql, -1, &raw, nullptr);
    Statement statement(raw, &sqlite3_finalize);
    if (prepared != SQLITE_OK) {
        throw DatabaseError(sqlite3_extended_errcode(connection.handle()),
                            QString::fromUtf8(sqlite3_errmsg(connection.handle())),
                            QString::fromLatin1(sql));
    }
    return statement;
}

// Reads the error from the connection, so it has to be called before another SQLite call replaces
// it.
[[noreturn]] void fail(SqliteConnection &connection, const char *sql)
{
    throw DatabaseError(sqlite3_extended_errcode(connection.handle()),
                        QString::fromUtf8(sqlite3_errmsg(connection.handle())),
                        QString::fromLatin1(sql));
}

qint64 columnId(sqlite3_stmt *statement, int column)
{
    // The type is checked first because SQLite would convert: the text "12abc" would otherwise
    // become parent 12 instead of 0.
    return sqlite3_column_type(statement, column) == SQLITE_INTEGER
               ? sqlite3_column_int64(statement, column)
               : 0;
}

} // namespace

std::vector<ParentLink> readParentIds(SqliteConnection &connection)
{
    // Counted first, so the list is allocated once at its size rather than grown by doubling.
    static constexpr char countSql[] = "SELECT count(*) FROM Animals";
    static constexpr char sql[] = "SELECT id, sireId, damId FROM Animals ORDER BY id";
    const Statement count = prepare(connection, countSql);
    if (sqlite3_step(count.get()) != SQLITE_ROW)
        fail(connection, countSql);
    std::vector<ParentLink> links;
    // The count only sizes the reservation; the loop below reads on until SQLite reports the end.
    links.reserve(size_t(sqlite3_column_int64(count.get(), 0)));

    const Statement statement = prepare(connection, sql);
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(statement.get())) == SQLITE_ROW) {
        links.push_back({sqlite3_column_int64(statement.get(), 0), columnId(statement.get(), 1),
                         columnId(statement.get(), 2), QString(), QString()});
    }
    // A loop that ended with another code has read only part of the table, so the partial list is
    // dropped by throwing.
    if (stepped != SQLITE_DONE)
        fail(connection, sql);
    return links;
}
