/*
 * Assembles statement texts together with the values to bind to them; nothing is executed here.
 * The insert and update builders walk the row once, emitting a placeholder and an argument for a
 * value but a literal NULL for a null, so that the ? marks match the arguments in number and
 * order. Conditions go into the text verbatim, with their arguments passed along.
 */
#include "database/sql_builder.h"

#include "database/database_error.h"

#include <QStringList>

#include <sqlite3.h>

namespace {

QString conflictClause(ConflictAlgorithm conflict)
{
    switch (conflict) {
    case ConflictAlgorithm::Rollback:
        return QStringLiteral("OR ROLLBACK");
    case ConflictAlgorithm::Abort:
        return QStringLiteral("OR ABORT");
    case ConflictAlgorithm::Fail:
        return QStringLiteral("OR FAIL");
    case ConflictAlgorithm::Ignore:
        return QStringLiteral("OR IGNORE");
    case ConflictAlgorithm::Replace:
        return QStringLiteral("OR REPLACE");
    }
    Q_UNREACHABLE();
}

void refuseEmptyRow(const RowMap &row, const QString &operation, const QString &table)
{
    // Without a column the texts would read INSERT INTO t () VALUES () or UPDATE t SET WHERE,
    // which SQLite does not parse.
    if (row.isEmpty()) {
        throw DatabaseError(
            SQLITE_MISUSE,
            QStringLiteral("an %1 of %2 needs at least one column").arg(operation, table));
    }
}

} // namespace

SqlStatement buildQuery(const QString &table, const QueryOptions &options)
{
    SqlStatement statement{QStringLiteral("SELECT * FROM ") + table, options.whereArguments};
    if (!options.where.isEmpty()) {
        statement.sql += QStringLiteral(" WHERE ") + options.where;
    }
    if (!options.orderBy.isEmpty()) {
        statement.sql += QStringLiteral(" ORDER BY ") + options.orderBy;
    }
    // The optional is tested, not the number: a limit of 0 is written as LIMIT 0 and returns no
    // rows.
    if (options.limit) {
        statement.sql += QStringLiteral(" LIMIT ") + QString::number(*options.limit);
    }
    return statement;
}

SqlStatement buildInsert(const QString &table, const RowMap &row,
                         std::optional<ConflictAlgorithm> conflict)
{
    refuseEmptyRow(row, QStringLiteral("insert"), table);
    SqlStatement statement;
    QStringList placeholders;
    // A row of name 'Bella', breed NULL, age 3 gives ?, NULL, ? and the arguments 'Bella', 3.
    for (const auto &[column, value] : row) {
        if (isSqlNull(value)) {
            placeholders << QStringLiteral("NULL");
        } else {
            placeholders << QStringLiteral("?");
            statement.arguments << value;
        }
    }
    statement.sql = QStringLiteral("INSERT");
    if (conflict) {
        statement.sql += u' ' + conflictClause(*conflict);
    }
    // keys() has the order of the loop above, so columns and placeholders line up.
    statement.sql += QStringLiteral(" INTO %1 (%2) VALUES (%3)")
                         .arg(table, QStringList(row.keys()).join(QStringLiteral(", ")),
                              placeholders.join(QStringLiteral(", ")));
    return statement;
}

SqlStatement buildUpdate(const QString &table, const RowMap &row, const QString &where,
                         const QList<SqlValue> &whereArguments)
{
    refuseEmptyRow(row, QStringLiteral("update"), table);
    SqlStatement statement;
    QStringList assignments;
    for (const auto &[column, value] : row) {
        if (isSqlNull(value)) {
            assignments << column + QStringLiteral(" = NULL");
        } else {
            assignments << column + QStringLiteral(" = ?");
            statement.arguments << value;
        }
    }
    // SET stands before WHERE in the text, so its values are bound first: setting a to 5 where id
    // = ? is 7 gives the arguments 5, 7.
    statement.arguments << whereArguments;
    statement.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                        .arg(table, assignments.join(QStringLiteral(", ")), where);
    return statement;
}

SqlStatement buildDelete(const QString &table, const QString &where,
                         const QList<SqlValue> &whereArguments)
{
    // An empty condition leaves a bare WHERE, which is a syntax error, rather than deleting every
    // row.
    return {QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where), whereArguments};
}
