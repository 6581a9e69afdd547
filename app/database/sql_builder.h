#pragma once

#include "database/row_map.h"
#include "database/sql_value.h"

#include <QList>
#include <QString>

#include <optional>

// A statement text with the values to bind to its parameters, in order.
struct SqlStatement
{
    QString sql;
    QList<SqlValue> arguments;
};

// What to do when an insert meets a constraint: INSERT OR <rule> INTO ...
enum class ConflictAlgorithm
{
    Rollback,
    Abort,
    Fail,
    Ignore,
    Replace,
};

// The optional parts of a query; each is left out of the statement when not given.
struct QueryOptions
{
    QString where;
    QList<SqlValue> whereArguments;
    QString orderBy;
    std::optional<qint64> limit;
};

// Statements built from a table, a row map and a condition. Table and column names are
// written into the text as they are, so they must come from this application's code; values
// are always bound, never written into the text. Null values of a row are written as NULL.

// SELECT * FROM table [WHERE ...] [ORDER BY ...] [LIMIT n]
SqlStatement buildQuery(const QString &table, const QueryOptions &options);
// INSERT [OR rule] INTO table (columns in map order) VALUES (?, NULL, ...)
// Throws DatabaseError for an empty row.
SqlStatement buildInsert(const QString &table, const RowMap &row,
                         std::optional<ConflictAlgorithm> conflict);
// UPDATE table SET a = ?, b = NULL WHERE condition; the non-null values are bound first,
// then the condition's arguments. Throws DatabaseError for an empty row.
SqlStatement buildUpdate(const QString &table, const RowMap &row, const QString &where,
                         const QList<SqlValue> &whereArguments);
// DELETE FROM table WHERE condition
SqlStatement buildDelete(const QString &table, const QString &where,
                         const QList<SqlValue> &whereArguments);
