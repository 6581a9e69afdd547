#pragma once

#include "database/row_map.h"
#include "database/sql_builder.h"
#include "database/sql_value.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class DatabaseWorker;
class SqliteConnection;

// A handle on one open database connection; copies share the connection. Every operation
// queues its statement on the database worker and completes on the thread that awaits it.
// The operations take what they need before they first suspend, so a temporary handle may be
// awaited. Failures arrive as DatabaseError when the operation is awaited.
class Database
{
public:
    QString path() const;

    // SELECT * FROM table with the optional condition, ordering and limit.
    QCoro::Task<QList<RowMap>> query(QString table, QueryOptions options = {}) const;
    // A whole SELECT statement with its arguments.
    QCoro::Task<QList<RowMap>> rawQuery(QString sql, QList<SqlValue> arguments = {}) const;
    // Inserts row into table and yields the new row id; 0 when a conflict rule left the table
    // unchanged. An empty row is refused before any statement runs.
    QCoro::Task<qint64> insert(QString table, RowMap row,
                               std::optional<ConflictAlgorithm> conflict = std::nullopt) const;
    // Sets every column of row in the rows that meet the condition; yields how many changed.
    // An empty row is refused before any statement runs.
    QCoro::Task<qint64> update(QString table, RowMap row, QString where,
                               QList<SqlValue> whereArguments) const;
    // Deletes the rows that meet the condition; yields how many were deleted.
    QCoro::Task<qint64> remove(QString table, QString where, QList<SqlValue> whereArguments) const;
    // Runs a statement that yields no rows.
    QCoro::Task<> execute(QString sql, QList<SqlValue> arguments = {}) const;

    // Handles are equal when they share one connection.
    friend bool operator==(const Database &, const Database &) = default;

private:
    friend class DatabaseFactory;
    Database(std::shared_ptr<SqliteConnection> connection, DatabaseWorker *worker);

    QCoro::Task<QList<RowMap>> readRows(SqlStatement statement) const;
    QCoro::Task<qint64> changeRows(SqlStatement statement) const;

    std::shared_ptr<SqliteConnection> _connection;
    DatabaseWorker *_worker;
};
