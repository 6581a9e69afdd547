/*
 * Wraps one SQLite connection for tests: the constructor opens or creates the file and the
 * destructor closes it. Statements run through exec, or through rows, which integer builds on.
 * SQLite errors go through fail, which throws the connection's message.
 */
#include "raw_sqlite.h"

#include <sqlite3.h>

#include <stdexcept>

namespace {

[[noreturn]] void fail(sqlite3 *connection, const QString &what)
{
    throw std::runtime_error(QStringLiteral("%1: %2")
                                 .arg(what, QString::fromUtf8(sqlite3_errmsg(connection)))
                                 .toStdString());
}

} // namespace

RawSqlite::RawSqlite(const QString &path)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &_connection,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        fail(_connection, QStringLiteral("open ") + path);
    }
}

RawSqlite::~RawSqlite()
{
    sqlite3_close_v2(_connection);
}

void RawSqlite::exec(const QString &sql)
{
    if (sqlite3_exec(_connection, sql.toUtf8().constData(), nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        fail(_connection, sql);
    }
}

QStringList RawSqlite::rows(const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(_connection, sql.toUtf8().constData(), -1, &statement, nullptr) !=
        SQLITE_OK) {
        fail(_connection, sql);
    }
    QStringList rows;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList columns;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            // A NULL column has no text to convert, so it gets a word of its own; the text 'NULL'
            // looks the same in the result.
            columns << (sqlite3_column_type(statement, column) == SQLITE_NULL
                            ? QStringLiteral("NULL")
                            : QString::fromUtf8(reinterpret_cast<const char *>(
                                  sqlite3_column_text(statement, column))));
        }
        rows << columns.join(u'|');
    }
    // Finalized before the result is checked, so that a failed step also releases the statement.
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE) {
        fail(_connection, sql);
    }
    return rows;
}

qint64 RawSqlite::integer(const QString &sql)
{
    const QStringList result = rows(sql);
    if (result.isEmpty()) {
        throw std::runtime_error("no row: " + sql.toStdString());
    }
    // Takes the text before the first "|": a row "7|x" gives 7, and NULL or other non-numeric text
    // gives 0.
    return result.first().section(u'|', 0, 0).toLongLong();
}
