#pragma once

#include "database/row_map.h"
#include "database/sql_value.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement of a SqliteConnection; move-only, finalized when it goes. Every
// failure throws DatabaseError naming the statement and the arguments bound so far.
class SqliteStatement
{
public:
    // Takes ownership of statement, prepared on connection from sql.
    SqliteStatement(sqlite3 *connection, sqlite3_stmt *statement, QString sql);

    SqliteStatement(SqliteStatement &&) noexcept = default;
    SqliteStatement &operator=(SqliteStatement &&) noexcept = default;

    // Binds value to the parameter at index (1-based).
    void bind(int index, const SqlValue &value);
    // Binds one value per parameter, in order; the count must match the statement's.
    void bindAll(const QList<SqlValue> &values);
    // Runs the statement one step: true while it yields a row, false once it is done.
    bool step();
    // Makes the statement ready to run again; bindings stay until they are replaced.
    void reset();

    // Steps through every row and returns them, one entry per column, in SQLite's order.
    // REAL and BLOB values, which this application never writes, come back as text: SQLite's
    // text form of the number, the blob's bytes as UTF-8.
    QList<RowMap> readAll();
    // Steps through every row and hands each to eachRow as it is read, so a caller that turns
    // rows into something else never holds them all at once.
    void readEach(const std::function<void(const RowMap &row)> &eachRow);
    // Steps through every row and hands them to eachBatch up to rowsPerBatch at a time. Each
    // batch is built in storage of its own, never written again once handed over, so it may go
    // to another thread while the next one is read.
    void readBatches(qsizetype rowsPerBatch,
                     const std::function<void(QList<RowMap> batch)> &eachBatch);
    // Steps until the statement is done, discarding any rows.
    void run();

    QString sql() const { return _sql; }

private:
    struct Finalizer
    {
        void operator()(sqlite3_stmt *statement) const;
    };

    int columnCount() const;
    QString columnName(int column) const;
    QList<QString> columnNames() const;
    // Reads the column's value in the current row into the row being built.
    void appendColumn(RowMapBuilder &builder, int column) const;
    [[noreturn]] void fail(int resultCode) const;

    sqlite3 *_connection;
    std::unique_ptr<sqlite3_stmt, Finalizer> _statement;
    QString _sql;
    QList<SqlValue> _arguments;
};
