#include "database/parent_links.h"

#include "database/database_error.h"
#include "database/sqlite_connection.h"

#include <sqlite3.h>

#include <memory>

namespace {

QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

qint64 columnId(sqlite3_stmt *statement, int column)
{
    return sqlite3_column_type(statement, column) == SQLITE_INTEGER
               ? sqlite3_column_int64(statement, column)
               : 0;
}

} // namespace

std::vector<ParentLink> readParentLinks(SqliteConnection &connection)
{
    static constexpr char sql[] = "SELECT id, sireId, damId, sex, name FROM Animals ORDER BY id";
    sqlite3_stmt *raw = nullptr;
    const int prepared = sqlite3_prepare_v2(connection.handle(), sql, -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw,
                                                                               &sqlite3_finalize);
    if (prepared != SQLITE_OK) {
        throw DatabaseError(sqlite3_extended_errcode(connection.handle()),
                            QString::fromUtf8(sqlite3_errmsg(connection.handle())),
                            QString::fromLatin1(sql));
    }
    std::vector<ParentLink> links;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(statement.get())) == SQLITE_ROW) {
        links.push_back({sqlite3_column_int64(statement.get(), 0), columnId(statement.get(), 1),
                         columnId(statement.get(), 2), columnText(statement.get(), 3),
                         columnText(statement.get(), 4)});
    }
    if (stepped != SQLITE_DONE) {
        throw DatabaseError(sqlite3_extended_errcode(connection.handle()),
                            QString::fromUtf8(sqlite3_errmsg(connection.handle())),
                            QString::fromLatin1(sql));
    }
    return links;
}
