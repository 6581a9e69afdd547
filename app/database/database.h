#pragma once

#include "database/database_worker.h"
#include "database/row_map.h"
#include "database/search_connection.h"
#include "database/sql_builder.h"
#include "database/sql_value.h"
#include "database/sqlite_transaction.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <type_traits>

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

    // Runs job(SqliteConnection &) on the database worker, after every statement submitted
    // before it and before any submitted after it, and yields its result. For work that
    // needs the connection for several steps at once: a check of the file, a snapshot, rows
    // decoded off the UI thread. job must be copyable; it must not keep the connection.
    template <typename Job> auto run(Job job) const
    {
        using Result = std::invoke_result_t<Job &, SqliteConnection &>;
        return awaitResult<Result>(
            _worker->submit([connection = _connection, job = std::move(job)]() mutable -> Result {
                return job(*connection);
            }));
    }

    // Like run(), inside one transaction: job's statements take effect together when it
    // returns, and none of them when it throws.
    template <typename Job> auto transaction(Job job) const
    {
        return run([job = std::move(job)](SqliteConnection &connection) mutable {
            SqliteTransaction transaction(connection);
            if constexpr (std::is_void_v<std::invoke_result_t<Job &, SqliteConnection &>>) {
                job(connection);
                transaction.commit();
            } else {
                auto result = job(connection);
                transaction.commit();
                return result;
            }
        });
    }

    // Like run(), on a second connection that only reads, with a page cache of its own (see
    // SearchConnection): for searches that read the same pages on every keystroke.
    template <typename Job> auto search(Job job) const
    {
        using Result = std::invoke_result_t<Job &, SqliteConnection &>;
        return awaitResult<Result>(_worker->submit([connection = _connection, searcher = _searcher,
                                                    job = std::move(job)]() mutable -> Result {
            return job(searcher->beside(*connection));
        }));
    }

    // Handles are equal when they share one connection.
    friend bool operator==(const Database &, const Database &) = default;

private:
    friend class DatabaseFactory;
    Database(std::shared_ptr<SqliteConnection> connection,
             std::shared_ptr<SearchConnection> searcher, DatabaseWorker *worker);

    QCoro::Task<QList<RowMap>> readRows(SqlStatement statement) const;
    QCoro::Task<qint64> changeRows(SqlStatement statement) const;

    std::shared_ptr<SqliteConnection> _connection;
    std::shared_ptr<SearchConnection> _searcher;
    DatabaseWorker *_worker;
};
