/*
 * Turns the columns of one row into typed values and throws RecordError when a value has the wrong
 * kind. Each reader first resolves its column name to an index through columnIndex(), which asks
 * the cache, if there is one, and otherwise tries the column after the last one found before
 * searching the whole list. The row and its column list are held by reference, so the row has to
 * outlive the reader.
 */
#include "database/models/row_reader.h"

#include "database/models/date_time_text.h"
#include "database/models/record_error.h"

RowReader::RowReader(const RowMap &row, QLatin1StringView table)
    : _row(row), _columns(row.keys()), _table(table)
{}

RowReader::RowReader(const RowMap &row, QLatin1StringView table, TableReadCache &cache)
    : _row(row), _columns(row.keys()), _table(table), _cache(&cache)
{}

qint64 RowReader::integer(const QString &column) const
{
    const std::optional<qint64> number = integerOrNull(column);
    if (!number) {
        fail(column, QStringLiteral("an integer"));
    }
    return *number;
}

// The readers below take each value straight from the row, so reading a text costs one
// QString and an integer nothing.

std::optional<qint64> RowReader::integerOrNull(const QString &column) const
{
    const qsizetype index = columnIndex(column);
    if (index < 0) {
        return std::nullopt;
    }
    if (const std::optional<qint64> number = _row.integerAt(index)) {
        return number;
    }
    // No integer was found, which means NULL or a wrong kind of value; only NULL may pass as
    // empty.
    if (_row.isNullAt(index)) {
        return std::nullopt;
    }
    fail(column, QStringLiteral("an integer or NULL"));
}

QString RowReader::text(const QString &column) const
{
    return QString::fromUtf8(utf8(column));
}

QByteArrayView RowReader::utf8(const QString &column) const
{
    const qsizetype index = columnIndex(column);
    // A missing column must not reach utf8At() with index -1; it ends in fail() instead, which
    // reports "no such column".
    if (const std::optional<QByteArrayView> bytes = index < 0 ? std::nullopt : _row.utf8At(index)) {
        return *bytes;
    }
    fail(column, QStringLiteral("text"));
}

std::optional<QString> RowReader::textOrNull(const QString &column) const
{
    const qsizetype index = columnIndex(column);
    if (index < 0 || _row.isNullAt(index)) {
        return std::nullopt;
    }
    if (const std::optional<QByteArrayView> bytes = _row.utf8At(index)) {
        return QString::fromUtf8(*bytes);
    }
    fail(column, QStringLiteral("text or NULL"));
}

QDateTime RowReader::dateTime(const QString &column) const
{
    // With a cache the stored bytes go straight to its date reader, and a QString is made of them
    // only for the error message.
    if (_cache) {
        const QByteArrayView stored = utf8(column);
        if (const std::optional<QDateTime> parsed = _cache->dates.read(stored)) {
            return *parsed;
        }
        failDateTime(column, QString::fromUtf8(stored));
    }
    const QString stored = text(column);
    const std::optional<QDateTime> parsed = parseDateTimeText(stored);
    if (!parsed) {
        failDateTime(column, stored);
    }
    return *parsed;
}

void RowReader::failDateTime(const QString &column, const QString &stored) const
{
    throw RecordError(
        QString(_table), column,
        QStringLiteral("%1 is not an ISO 8601 date or date-time").arg(sqlValueLiteral(stored)));
}

qsizetype RowReader::columnIndex(const QString &column) const
{
    // Requests are counted whether or not the column exists, so the n-th request of each row meets
    // the n-th cache entry. This needs a new RowReader for each row, as the count starts at 0.
    const qsizetype index =
        _cache ? _cache->columns.find(_columns, _asked++, column, [&] { return lookUp(column); })
               : lookUp(column);
    // A missing column leaves the guess where it was, so an absent optional column does not spoil
    // the next lookup.
    if (index >= 0) {
        _next = index + 1;
    }
    return index;
}

qsizetype RowReader::lookUp(const QString &column) const
{
    // After index 2 was read, index 3 is compared first; the bounds check comes before the access
    // because the last column leaves _next equal to the size.
    return _next < _columns.size() && _columns[_next] == column ? _next : _columns.indexOf(column);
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
    throw RecordError(QString(_table), column,
                      QStringLiteral("expected %1, found %2").arg(expected, found));
}
