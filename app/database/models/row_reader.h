#pragma once

#include "database/models/date_time_text.h"
#include "database/row_map.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QLatin1StringView>
#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

// Where a record's columns were found in the rows of one result, kept from one row to the next:
// the rows of a result share one list of columns, and a record asks for its columns in the same
// order every time, so after the first row each is found without comparing names.
class ColumnPositions
{
public:
    // The index of the `ordinal`-th column asked for in a row with `columns`, from `lookUp` when
    // not known yet.
    template <typename LookUp>
    qsizetype find(const QList<QString> &columns, size_t ordinal, const QString &column,
                   LookUp lookUp)
    {
        // Both lists and names are held here, so equal addresses mean equal contents.
        if (columns.constData() != _columns.constData() || columns.size() != _columns.size()) {
            _columns = columns;
            _known.clear();
        }
        if (ordinal < _known.size() && _known[ordinal].column.constData() == column.constData() &&
            _known[ordinal].column.size() == column.size()) {
            return _known[ordinal].index;
        }
        const qsizetype index = lookUp();
        _known.resize(std::max(_known.size(), ordinal + 1));
        _known[ordinal] = {column, index};
        return index;
    }

private:
    struct Known
    {
        QString column;
        qsizetype index = -1;
    };

    QList<QString> _columns;
    std::vector<Known> _known;
};

// What reading the rows of one table keeps from one row to the next.
struct TableReadCache
{
    DateTimeTextReader dates;
    ColumnPositions columns;
};

// Reads the columns of one row of table for a record's fromMap. A missing column reads as
// NULL; a value of the wrong kind throws RecordError naming the column.
class RowReader
{
public:
    RowReader(const RowMap &row, QLatin1StringView table);
    // The same, for one of many rows of a result read with the same cache.
    RowReader(const RowMap &row, QLatin1StringView table, TableReadCache &cache);

    qint64 integer(const QString &column) const;
    std::optional<qint64> integerOrNull(const QString &column) const;
    QString text(const QString &column) const;
    // The text's UTF-8 bytes without a QString made of them, valid while the row lives.
    QByteArrayView utf8(const QString &column) const;
    std::optional<QString> textOrNull(const QString &column) const;
    // Text holding an ISO 8601 date or date-time, read as local time.
    QDateTime dateTime(const QString &column) const;
    // Records read their columns in the table's order, so the column after the last one read
    // is looked at first.
    SqlValue value(const QString &column) const;

private:
    [[noreturn]] void fail(const QString &column, const QString &expected) const;
    [[noreturn]] void failDateTime(const QString &column, const QString &stored) const;

    const RowMap &_row;
    const QList<QString> &_columns;
    QLatin1StringView _table;
    TableReadCache *_cache = nullptr;
    mutable qsizetype _next = 0;
    mutable size_t _asked = 0;

    qsizetype columnIndex(const QString &column) const;
    qsizetype lookUp(const QString &column) const;
};
