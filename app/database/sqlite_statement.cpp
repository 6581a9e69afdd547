/*
 * Binds values to a prepared statement, steps it and turns its rows into RowMaps. Values are bound
 * first; then a reading method or run() pulls rows through step() until SQLite reports the end.
 * The readers fetch the column names once, fill a RowMapBuilder column by column and take each
 * finished row from it. A failing bind or step ends in fail(), which reads the message from the
 * connection, so the connection has to be open still at that point.
 */
#include "database/sqlite_statement.h"

#include "database/database_error.h"

#include <sqlite3.h>

#include <optional>
#include <utility>

SqliteStatement::SqliteStatement(sqlite3 *connection, sqlite3_stmt *statement, QString sql)
    : _connection(connection), _statement(statement), _sql(std::move(sql))
{}

void SqliteStatement::Finalizer::operator()(sqlite3_stmt *statement) const
{
    sqlite3_finalize(statement);
}

// SQLite refuses new values once a statement has been stepped, so using it again takes a reset()
// first.
void SqliteStatement::bind(int index, const SqlValue &value)
{
    int result = SQLITE_OK;
    if (const auto *integer = std::get_if<qint64>(&value)) {
        result = sqlite3_bind_int64(_statement.get(), index, *integer);
    } else if (const auto *text = std::get_if<QString>(&value)) {
        // These bytes are gone before the statement runs; SQLITE_TRANSIENT makes SQLite take its
        // own copy.
        const QByteArray utf8 = text->toUtf8();
        // A null QByteArray has no data pointer, which SQLite would bind as NULL, not as ''.
        result = sqlite3_bind_text(_statement.get(), index, utf8.isNull() ? "" : utf8.constData(),
                                   int(utf8.size()), SQLITE_TRANSIENT);
    } else {
        result = sqlite3_bind_null(_statement.get(), index);
    }
    // The value is recorded before the result is checked, so the error also names the one that
    // failed. Binding index 3 first grows the list to three, with default values in the two places
    // before it.
    if (index > _arguments.size()) {
        _arguments.resize(index);
    }
    _arguments[index - 1] = value;
    if (result != SQLITE_OK) {
        fail(result);
    }
}

void SqliteStatement::bindAll(const QList<SqlValue> &values)
{
    // Checked up front because SQLite treats a parameter without a value as NULL and does not
    // complain.
    const int expected = sqlite3_bind_parameter_count(_statement.get());
    if (values.size() != expected) {
        throw DatabaseError(SQLITE_RANGE,
                            QStringLiteral("the statement takes %1 arguments, %2 were given")
                                .arg(expected)
                                .arg(values.size()),
                            _sql, values);
    }
    for (int index = 0; index < expected; ++index) {
        bind(index + 1, values[index]);
    }
}

bool SqliteStatement::step()
{
    const int result = sqlite3_step(_statement.get());
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    fail(result);
}

void SqliteStatement::reset()
{
    sqlite3_reset(_statement.get());
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(_statement.get());
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(_statement.get(), column));
}

void SqliteStatement::appendColumn(RowMapBuilder &builder, int column) const
{
    sqlite3_stmt *statement = _statement.get();
    // The type is asked before the value is read, since a conversion to text can change what
    // SQLite reports.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        builder.appendNull();
        break;
    case SQLITE_INTEGER:
        builder.appendInteger(sqlite3_column_int64(statement, column));
        break;
    default:
        // Text, and REAL and BLOB values as SQLite converts them to text.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        if (!text) {
            fail(SQLITE_NOMEM); // the only way a value that is not NULL yields no text
        }
        // Asked after sqlite3_column_text, so that it counts the bytes of the converted text.
        builder.appendText(text, sqlite3_column_bytes(statement, column));
    }
}

QList<QString> SqliteStatement::columnNames() const
{
    const int count = columnCount();
    QList<QString> columns;
    columns.reserve(count);
    for (int column = 0; column < count; ++column) {
        columns.append(columnName(column));
    }
    return columns;
}

QList<RowMap> SqliteStatement::readAll()
{
    QList<RowMap> rows;
    readEach([&rows](const RowMap &row) { rows.append(row); });
    return rows;
}

void SqliteStatement::readEach(const std::function<void(const RowMap &row)> &eachRow)
{
    const QList<QString> columns = columnNames();
    RowMapBuilder builder(columns);
    while (step()) {
        for (int column = 0; column < columns.size(); ++column) {
            appendColumn(builder, column);
        }
        eachRow(builder.takeRow());
    }
}

void SqliteStatement::readBatches(qsizetype rowsPerBatch,
                                  const std::function<void(QList<RowMap> batch)> &eachBatch)
{
    const QList<QString> columns = columnNames();
    std::optional<RowMapBuilder> builder;
    QList<RowMap> batch;
    while (step()) {
        if (!builder) {
            builder.emplace(columns);
            batch.reserve(rowsPerBatch);
        }
        for (int column = 0; column < columns.size(); ++column) {
            appendColumn(*builder, column);
        }
        batch.append(builder->takeRow());
        if (batch.size() == rowsPerBatch) {
            eachBatch(std::exchange(batch, {}));
            // The next batch starts with a new builder, so nothing goes on writing to storage that
            // the receiver of this one may be reading on another thread.
            builder.reset();
        }
    }
    // The rows left over: 250 rows at 100 per batch arrive as 100, 100 and 50. With 200 rows
    // nothing is left and no empty batch follows, and a statement without rows never calls
    // eachBatch.
    if (!batch.isEmpty()) {
        eachBatch(std::move(batch));
    }
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

void SqliteStatement::fail(int resultCode) const
{
    throw DatabaseError(resultCode, QString::fromUtf8(sqlite3_errmsg(_connection)), _sql,
                        _arguments);
}
