#pragma once

#include "database/sql_value.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

// A row as records and statements see it: column names mapped to values, kept in insertion
// order ("map order"), which is the column order of the statements built from it.
class RowMap
{
public:
    struct Entry
    {
        const QString &column;
        const SqlValue &value;
    };

    class const_iterator
    {
    public:
        const_iterator(const RowMap *row, qsizetype index) : _row(row), _index(index) {}
        Entry operator*() const { return {_row->_columns[_index], _row->_values[_index]}; }
        const_iterator &operator++()
        {
            ++_index;
            return *this;
        }
        bool operator==(const const_iterator &other) const = default;

    private:
        const RowMap *_row;
        qsizetype _index;
    };

    RowMap() = default;
    RowMap(std::initializer_list<std::pair<QString, SqlValue>> entries);
    // A row read from a statement; columns and values have the same length. Every row of one
    // result shares the same column list, so building a row copies no names.
    RowMap(QList<QString> columns, QList<SqlValue> values);

    // The value of column, or NULL when the row has no such column.
    SqlValue value(const QString &column) const;
    bool contains(const QString &column) const;
    // Replaces the value of an existing column in place, or appends the column at the end.
    void insert(const QString &column, SqlValue value);

    const QList<QString> &keys() const { return _columns; }
    const QList<SqlValue> &values() const { return _values; }
    qsizetype size() const { return _columns.size(); }
    bool isEmpty() const { return _columns.isEmpty(); }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Equal rows hold the same columns with the same values in the same order.
    friend bool operator==(const RowMap &, const RowMap &) = default;

private:
    QList<QString> _columns;
    QList<SqlValue> _values;
};

Q_DECLARE_TYPEINFO(RowMap, Q_RELOCATABLE_TYPE);
