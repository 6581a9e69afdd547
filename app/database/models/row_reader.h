#pragma once

#include "database/row_map.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QLatin1StringView>
#include <QString>

#include <optional>

class DateTimeTextReader;

// Reads the columns of one row of table for a record's fromMap. A missing column reads as
// NULL; a value of the wrong kind throws RecordError naming the column.
class RowReader
{
public:
    RowReader(const RowMap &row, QLatin1StringView table);

    qint64 integer(const QString &column) const;
    std::optional<qint64> integerOrNull(const QString &column) const;
    QString text(const QString &column) const;
    // The text's UTF-8 bytes without a QString made of them, valid while the row lives.
    QByteArrayView utf8(const QString &column) const;
    std::optional<QString> textOrNull(const QString &column) const;
    // Text holding an ISO 8601 date or date-time, read as local time.
    QDateTime dateTime(const QString &column) const;
    // The same, through a reader that serves many rows.
    QDateTime dateTime(const QString &column, DateTimeTextReader &dates) const;
    // Records read their columns in the table's order, so the column after the last one read
    // is looked at first.
    SqlValue value(const QString &column) const;

private:
    [[noreturn]] void fail(const QString &column, const QString &expected) const;
    [[noreturn]] void failDateTime(const QString &column, const QString &stored) const;

    const RowMap &_row;
    const QList<QString> &_columns;
    QLatin1StringView _table;
    mutable qsizetype _next = 0;

    qsizetype columnIndex(const QString &column) const;
};
