/*
 * Collects the data for the register check over one connection. Animals are decoded into full
 * records by decodeTable; the other tables go through readRows, which steps a statement and hands
 * each row to a callback that copies out the columns it needs. Rows lacking an integer id are left
 * out there, whereas a failing statement ends the whole read with a DatabaseError.
 */
#include "database/checked_register.h"

#include "database/database_error.h"
#include "database/decode_table.h"
#include "database/models/row_reader.h"
#include "database/sqlite_connection.h"

#include <sqlite3.h>

#include <memory>

namespace {

// Steps through the rows of sql straight on SQLite's statement: the values table of a large
// register holds millions of rows, each read for two integers.
template <typename EachRow>
void readRows(SqliteConnection &connection, const char *sql, EachRow eachRow)
{
    sqlite3_stmt *raw = nullptr;
    const int prepared = sqlite3_prepare_v2(connection.handle(), sql, -1, &raw, nullptr);
    // Finalizes the statement on every way out, also when eachRow throws.
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw,
                                                                               &sqlite3_finalize);
    // Starting from the result of preparing lets the one test after the loop catch a failure of
    // either step.
    int stepped = prepared;
    if (prepared == SQLITE_OK) {
        while ((stepped = sqlite3_step(statement.get())) == SQLITE_ROW)
            eachRow(statement.get());
    }
    if (stepped != SQLITE_DONE) {
        // SQLite keeps the code and message of the connection's latest failed call, so no other
        // call on the connection may come before these.
        throw DatabaseError(sqlite3_extended_errcode(connection.handle()),
                            QString::fromUtf8(sqlite3_errmsg(connection.handle())),
                            QString::fromLatin1(sql));
    }
}

std::optional<qint64> integerAt(sqlite3_stmt *statement, int column)
{
    // The type is tested first because SQLite would convert NULL or the text 'abc' to 0, which
    // would pass for an id.
    if (sqlite3_column_type(statement, column) != SQLITE_INTEGER)
        return std::nullopt;
    return sqlite3_column_int64(statement, column);
}

QString textAt(sqlite3_stmt *statement, int column)
{
    // The text is fetched before its length, so that the byte count is that of the UTF-8 form. A
    // number is converted to text; NULL gives a null pointer and thus an empty string.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

} // namespace

CheckedRegister readCheckedRegister(SqliteConnection &connection)
{
    CheckedRegister read;
    TableReadCache cache;
    read.animals =
        decodeTable<Animal>(connection, QString::fromLatin1(Animal::table),
                            [&cache](const RowMap &row) { return Animal::fromMap(row, cache); });
    if (read.animals.unreadable > 0) {
        readRows(connection, "SELECT id FROM Animals", [&read](sqlite3_stmt *row) {
            if (const std::optional<qint64> id = integerAt(row, 0))
                read.animalIds.push_back(*id);
        });
    }
    readRows(connection, "SELECT id, name FROM Breeds", [&read](sqlite3_stmt *row) {
        if (const std::optional<qint64> id = integerAt(row, 0))
            read.breeds.push_back({*id, textAt(row, 1)});
    });
    readRows(connection, "SELECT id, breedId, fieldName FROM CustomFields",
             [&read](sqlite3_stmt *row) {
                 // Only the id is required: a field whose breedId is NULL or no integer is kept,
                 // with no breed.
                 if (const std::optional<qint64> id = integerAt(row, 0))
                     read.fields.push_back({*id, integerAt(row, 1), textAt(row, 2)});
             });
    readRows(connection,
             "SELECT animalId, customFieldId FROM CustomFieldValues WHERE value IS NOT NULL",
             [&read](sqlite3_stmt *row) {
                 const std::optional<qint64> animalId = integerAt(row, 0);
                 const std::optional<qint64> fieldId = integerAt(row, 1);
                 if (animalId && fieldId)
                     read.values.push_back({*animalId, *fieldId});
             });
    return read;
}
