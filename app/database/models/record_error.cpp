/*
 * Formats the message from the stored members, because the parameters are already moved from.
 */
#include "database/models/record_error.h"

RecordError::RecordError(QString table, QString column, QString problem)
    : _table(std::move(table)), _column(std::move(column)),
      _what(QStringLiteral("%1.%2: %3").arg(_table, _column, problem).toUtf8())
{}
