#include "database/row_map.h"

RowMap::RowMap(std::initializer_list<std::pair<QString, SqlValue>> entries)
{
    _columns.reserve(qsizetype(entries.size()));
    _values.reserve(qsizetype(entries.size()));
    for (const auto &[column, value] : entries) {
        insert(column, value);
    }
}

RowMap::RowMap(QList<QString> columns, QList<SqlValue> values)
    : _columns(std::move(columns)), _values(std::move(values))
{
    Q_ASSERT(_columns.size() == _values.size());
}

SqlValue RowMap::value(const QString &column) const
{
    const qsizetype index = _columns.indexOf(column);
    return index < 0 ? SqlValue{} : _values[index];
}

bool RowMap::contains(const QString &column) const
{
    return _columns.indexOf(column) >= 0;
}

void RowMap::insert(const QString &column, SqlValue value)
{
    const qsizetype index = _columns.indexOf(column);
    if (index >= 0) {
        _values[index] = std::move(value);
        return;
    }
    _columns.append(column);
    _values.append(std::move(value));
}
