/*
 * Queues SQL statements on the database worker and gives their results back as tasks. Reads go
 * through readRows, and updates and deletions through changeRows; insert and execute submit jobs
 * of their own. Each job holds a share of the connection and its own copy of the statement, so it
 * does not depend on the handle or on the caller's arguments while it waits. The worker is held by
 * a plain pointer and must outlive the use of the handles.
 */
#include "database/database.h"

#include "database/database_worker.h"
#include "database/sqlite_connection.h"

Database::Database(std::shared_ptr<SqliteConnection> connection,
                   std::shared_ptr<SearchConnection> searcher, DatabaseWorker *worker)
    : _connection(std::move(connection)), _searcher(std::move(searcher)), _worker(worker)
{}

QString Database::path() const
{
    return _connection->path();
}

QCoro::Task<QList<RowMap>> Database::query(QString table, QueryOptions options) const
{
    // The statement is built during the call itself, and the task of readRows is passed on.
    return readRows(buildQuery(table, options));
}

QCoro::Task<QList<RowMap>> Database::rawQuery(QString sql, QList<SqlValue> arguments) const
{
    return readRows({std::move(sql), std::move(arguments)});
}

QCoro::Task<qint64> Database::insert(QString table, RowMap row,
                                     std::optional<ConflictAlgorithm> conflict) const
{
    // Built here, in the coroutine, so that a refused row fails the awaited task.
    const SqlStatement statement = buildInsert(table, row, conflict);
    // Submitted outside the co_await: GCC 12 destroys a lambda inside one twice.
    auto inserted = _worker->submit([connection = _connection, statement]() -> qint64 {
        connection->execute(statement.sql, statement.arguments);
        // After an insert that a conflict rule skipped, SQLite still reports the row id of an
        // earlier insert, so the change count decides whether the id is valid.
        return connection->changes() > 0 ? connection->lastInsertRowId() : 0;
    });
    co_return co_await awaitResult(std::move(inserted));
}

QCoro::Task<qint64> Database::update(QString table, RowMap row, QString where,
                                     QList<SqlValue> whereArguments) const
{
    // Built here, in the coroutine, so that a refused row fails the awaited task.
    const SqlStatement statement = buildUpdate(table, row, where, whereArguments);
    co_return co_await changeRows(statement);
}

QCoro::Task<qint64> Database::remove(QString table, QString where,
                                     QList<SqlValue> whereArguments) const
{
    return changeRows(buildDelete(table, where, whereArguments));
}

QCoro::Task<> Database::execute(QString sql, QList<SqlValue> arguments) const
{
    return awaitResult(
        _worker->submit([connection = _connection, statement = SqlStatement{sql, arguments}] {
            connection->execute(statement.sql, statement.arguments);
        }));
}

QCoro::Task<QList<RowMap>> Database::readRows(SqlStatement statement) const
{
    return awaitResult(_worker->submit([connection = _connection, statement] {
        return connection->select(statement.sql, statement.arguments);
    }));
}

QCoro::Task<qint64> Database::changeRows(SqlStatement statement) const
{
    // The statement and its count run in one job; as two jobs, another statement could come
    // between them and replace the count.
    return awaitResult(_worker->submit([connection = _connection, statement] {
        connection->execute(statement.sql, statement.arguments);
        return connection->changes();
    }));
}
