#pragma once

#include "database/sql_value.h"

#include <QByteArray>
#include <QException>
#include <QList>
#include <QString>

// A failed database operation: SQLite's message and extended result code, with the statement
// and the arguments bound to it when a statement was involved. A QException, so it crosses
// from the database worker to the awaiting coroutine intact.
class DatabaseError final : public QException
{
public:
    DatabaseError(int resultCode, QString message, QString statement = {},
                  QList<SqlValue> arguments = {});

    void raise() const override { throw *this; }
    DatabaseError *clone() const override { return new DatabaseError(*this); }
    // The text() in UTF-8.
    const char *what() const noexcept override { return _what.constData(); }

    // The message with the result code, the statement and its arguments, for the user.
    QString text() const { return QString::fromUtf8(_what); }
    // SQLite's extended result code (for example 2067 for a UNIQUE constraint, 5 for a busy file).
    int resultCode() const { return _resultCode; }
    // The primary result code, the extended code's low byte (19 for every constraint).
    int primaryResultCode() const { return _resultCode & 0xff; }
    bool isUniqueConstraintViolation() const;
    QString message() const { return _message; }
    QString statement() const { return _statement; }
    QList<SqlValue> arguments() const { return _arguments; }

private:
    int _resultCode;
    QString _message;
    QString _statement;
    QList<SqlValue> _arguments;
    QByteArray _what;
};
