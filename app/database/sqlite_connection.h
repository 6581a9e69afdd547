#pragma once

#include "database/row_map.h"
#include "database/sql_value.h"
#include "database/sqlite_statement.h"

#include <QList>
#include <QString>

#include <memory>

struct sqlite3;

// One open SQLite connection, closed when it goes. Not thread-safe: once open it is used by
// the database worker alone. Every failure throws DatabaseError.
class SqliteConnection
{
public:
    // Opens the file at path for reading and writing, creating it when it is missing.
    static SqliteConnection open(const QString &path);
    // Opens an existing file at path for reading only.
    static SqliteConnection openForReading(const QString &path);
    // Like open(), for a working copy that is thrown away afterwards: without a rollback
    // journal, and nothing synced to disk.
    static SqliteConnection openScratch(const QString &path);

    SqliteConnection(SqliteConnection &&) noexcept = default;
    SqliteConnection &operator=(SqliteConnection &&) noexcept = default;

    // Prepares one statement; a text holding a second statement is refused, so nothing of it
    // is silently left out.
    SqliteStatement prepare(const QString &sql);
    // Runs a statement that yields no rows, with its arguments bound.
    void execute(const QString &sql, const QList<SqlValue> &arguments = {});
    // Runs a statement and returns its rows.
    QList<RowMap> select(const QString &sql, const QList<SqlValue> &arguments = {});

    // The row id of the last row inserted on this connection.
    qint64 lastInsertRowId() const;
    // The number of rows changed by the last INSERT, UPDATE or DELETE.
    qint64 changes() const;

    // The schema version kept in the file's header (PRAGMA user_version).
    int userVersion();
    void setUserVersion(int version);

    QString path() const { return _path; }
    // For SQLite's whole-connection APIs (the online backup); the connection keeps it.
    sqlite3 *handle() const { return _connection.get(); }

private:
    static SqliteConnection open(const QString &path, int flags);
    struct Closer
    {
        void operator()(sqlite3 *connection) const;
    };

    SqliteConnection(sqlite3 *connection, QString path);

    std::unique_ptr<sqlite3, Closer> _connection;
    QString _path;
};
