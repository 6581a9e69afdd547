#include "database/models/row_reader.h"

#include "database/models/date_time_text.h"
#include "database/models/record_error.h"

RowReader::RowReader(const RowMap &row, QString table) : _row(row), _table(std::move(table))
{}

qint64 RowReader::integer(const QString &column) const
{
    const std::optional<qint64> number = integerOrNull(column);
    if (!number) {
        fail(column, QStringLiteral("an integer"));
    }
    return *number;
}

std::optional<qint64> RowReader::integerOrNull(const QString &column) const
{
    const SqlValue value = this->value(column);
    if (isSqlNull(value)) {
        return std::nullopt;
    }
    if (const auto *number = std::get_if<qint64>(&value)) {
        return *number;
    }
    fail(column, QStringLiteral("an integer or NULL"));
}

QString RowReader::text(const QString &column) const
{
    const SqlValue value = this->value(column);
    if (const auto *string = std::get_if<QString>(&value)) {
        return *string;
    }
    fail(column, QStringLiteral("text"));
}

std::optional<QString> RowReader::textOrNull(const QString &column) const
{
    const SqlValue value = this->value(column);
    if (isSqlNull(value)) {
        return std::nullopt;
    }
    if (const auto *string = std::get_if<QString>(&value)) {
        return *string;
    }
    fail(column, QStringLiteral("text or NULL"));
}

QDateTime RowReader::dateTime(const QString &column) const
{
    const QString stored = text(column);
    const std::optional<QDateTime> parsed = parseDateTimeText(stored);
    if (!parsed) {
        failDateTime(column, stored);
    }
    return *parsed;
}

QDateTime RowReader::dateTime(const QString &column, DateTimeTextReader &dates) const
{
    const qsizetype index = columnIndex(column);
    if (const std::optional<QByteArrayView> utf8 = index < 0 ? std::nullopt : _row.utf8At(index)) {
        if (const std::optional<QDateTime> parsed = dates.read(*utf8)) {
            return *parsed;
        }
    }
    const QString stored = text(column);
    const std::optional<QDateTime> parsed = dates.read(stored);
    if (!parsed) {
        failDateTime(column, stored);
    }
    return *parsed;
}

void RowReader::failDateTime(const QString &column, const QString &stored) const
{
    throw RecordError(
        _table, column,
        QStringLiteral("%1 is not an ISO 8601 date or date-time").arg(sqlValueLiteral(stored)));
}

qsizetype RowReader::columnIndex(const QString &column) const
{
    const QList<QString> &columns = _row.keys();
    const qsizetype index =
        _next < columns.size() && columns[_next] == column ? _next : columns.indexOf(column);
    if (index >= 0) {
        _next = index + 1;
    }
    return index;
}

SqlValue RowReader::value(const QString &column) const
{
    const qsizetype index = columnIndex(column);
    return index < 0 ? SqlValue() : _row.valueAt(index);
}

void RowReader::fail(const QString &column, const QString &expected) const
{
    const QString found = _row.contains(column) ? sqlValueLiteral(_row.value(column))
                                                : QStringLiteral("no such column");
    throw RecordError(_table, column, QStringLiteral("expected %1, found %2").arg(expected, found));
}
