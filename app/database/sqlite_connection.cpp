#include "database/sqlite_connection.h"

#include "database/database_error.h"

#include <sqlite3.h>

#include <cstring>

void SqliteConnection::Closer::operator()(sqlite3 *connection) const
{
    // Unlike sqlite3_close, which refuses while statements are open, this keeps the handle alive
    // until the last of them is finalized, so a SqliteStatement may be destroyed after its
    // connection.
    sqlite3_close_v2(connection);
}

SqliteConnection::SqliteConnection(sqlite3 *connection, QString path)
    : _connection(connection), _path(std::move(path))
{}

SqliteConnection SqliteConnection::open(const QString &path)
{
    return open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

SqliteConnection SqliteConnection::openForReading(const QString &path)
{
    return open(path, SQLITE_OPEN_READONLY);
}

SqliteConnection SqliteConnection::openScratch(const QString &path)
{
    SqliteConnection connection = open(path);
    connection.execute(QStringLiteral("PRAGMA journal_mode = OFF"));
    connection.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    return connection;
}

SqliteConnection SqliteConnection::open(const QString &path, int flags)
{
    sqlite3 *handle = nullptr;
    // The worker is the only thread that touches the connection, so SQLite's own mutex is
    // not needed.
    const int result =
        sqlite3_open_v2(path.toUtf8().constData(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands out a handle even when opening fails; owning it before the check means
    // the throw below closes it.
    SqliteConnection connection(handle, path);
    if (result != SQLITE_OK) {
        QString reason = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                : QString::fromUtf8(sqlite3_errstr(result));
        // SQLite's words are the same for every cause; the system's error names the real one.
        if (const int systemError = handle ? sqlite3_system_errno(handle) : 0; systemError != 0) {
            reason +=
                QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(systemError)));
        }
        throw DatabaseError(result, QStringLiteral("cannot open %1: %2").arg(path, reason));
    }
    sqlite3_extended_result_codes(handle, 1);
    return connection;
}

SqliteStatement SqliteConnection::prepare(const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const char *const end = utf8.constData() + utf8.size();
    const char *tail = nullptr;
    sqlite3_stmt *handle = nullptr;
    int result =
        sqlite3_prepare_v2(_connection.get(), utf8.constData(), int(utf8.size()), &handle, &tail);
    if (result != SQLITE_OK) {
        throw DatabaseError(sqlite3_extended_errcode(_connection.get()),
                            QString::fromUtf8(sqlite3_errmsg(_connection.get())), sql);
    }
    // Empty text or a lone comment compiles without an error but gives no handle.
    if (!handle) {
        throw DatabaseError(SQLITE_MISUSE, QStringLiteral("the text holds no statement"), sql);
    }
    SqliteStatement statement(_connection.get(), handle, sql);
    // Text may follow the first statement as long as it compiles to nothing: "SELECT 1; -- note"
    // passes, while "SELECT 1; SELECT 2" yields a second handle and is refused. A rest that does
    // not compile is refused the same way.
    if (tail && tail != end) {
        sqlite3_stmt *second = nullptr;
        result = sqlite3_prepare_v2(_connection.get(), tail, int(end - tail), &second, nullptr);
        sqlite3_finalize(second);
        if (result != SQLITE_OK || second) {
            throw DatabaseError(SQLITE_MISUSE,
                                QStringLiteral("the text holds more than one statement"), sql);
        }
    }
    return statement;
}

void SqliteConnection::execute(const QString &sql, const QList<SqlValue> &arguments)
{
    SqliteStatement statement = prepare(sql);
    statement.bindAll(arguments);
    statement.run();
}

QList<RowMap> SqliteConnection::select(const QString &sql, const QList<SqlValue> &arguments)
{
    SqliteStatement statement = prepare(sql);
    statement.bindAll(arguments);
    return statement.readAll();
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(_connection.get());
}

qint64 SqliteConnection::changes() const
{
    return sqlite3_changes64(_connection.get());
}

int SqliteConnection::userVersion()
{
    const QList<RowMap> rows = select(QStringLiteral("PRAGMA user_version"));
    // A missing row or a value that is not an integer reads as version 0, which is also what a new
    // database file holds.
    const SqlValue version = rows.isEmpty() ? SqlValue() : rows.first().valueAt(0);
    const auto *number = std::get_if<qint64>(&version);
    return number ? int(*number) : 0;
}

void SqliteConnection::setUserVersion(int version)
{
    // PRAGMA takes no bound arguments; the number is ours, not outside input.
    execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}
