/*
 * Composes the full error text once, on construction, and keeps it as UTF-8 because what() returns
 * a pointer into it.
 */
#include "database/database_error.h"

#include <sqlite3.h>

DatabaseError::DatabaseError(int resultCode, QString message, QString statement,
                             QList<SqlValue> arguments)
    : _resultCode(resultCode), _message(std::move(message)), _statement(std::move(statement)),
      _arguments(std::move(arguments))
{
    QString text = QStringLiteral("%1 (SQLite code %2)").arg(_message).arg(_resultCode);
    if (!_statement.isEmpty()) {
        text += QStringLiteral(" in statement: ") + _statement;
        // Arguments are shown only along with a statement.
        if (!_arguments.isEmpty()) {
            text += QStringLiteral(" with arguments ") + sqlValueListLiteral(_arguments);
        }
    }
    _what = text.toUtf8();
}

bool DatabaseError::isUniqueConstraintViolation() const
{
    // Compares extended codes, since the primary code 19 also covers other constraints such as NOT
    // NULL.
    return _resultCode == SQLITE_CONSTRAINT_UNIQUE || _resultCode == SQLITE_CONSTRAINT_PRIMARYKEY;
}
