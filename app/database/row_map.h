#pragma once

#include "database/sql_value.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace RowMapDetail {

enum class Kind : qint8
{
    Null,
    Integer,
    Text,
};

// One value: an integer, or where its text lies in the storage's UTF-8 bytes.
struct Cell
{
    qint64 integerOrOffset = 0;
    qint32 size = 0;
    Kind kind = Kind::Null;
};

} // namespace RowMapDetail

// The values of one or more rows with the same columns, one cell each, texts in one buffer.
struct RowStorage
{
    QList<QString> columns;
    std::vector<RowMapDetail::Cell> cells;
    std::string utf8;

    void append(const SqlValue &value);
    void appendText(const char *text, qsizetype size);
    size_t capacityBytes() const;
};

// A row as records and statements see it: column names mapped to values, kept in insertion
// order ("map order"), which is the column order of the statements built from it.
//
// Copies are cheap: they share their storage until one of them is changed. Texts are kept as
// UTF-8 and become a QString when they are read, so the rows of a large result cost a few
// allocations per block of rows rather than several per row; read each value once where that
// matters (a record's fromMap does).
class RowMap
{
public:
    struct Entry
    {
        const QString &column;
        SqlValue value;
    };

    class const_iterator
    {
    public:
        const_iterator(const RowMap *row, qsizetype index) : _row(row), _index(index) {}
        Entry operator*() const { return {_row->keys()[_index], _row->valueAt(_index)}; }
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

    // The value of column, or NULL when the row has no such column.
    SqlValue value(const QString &column) const;
    bool contains(const QString &column) const;
    // Replaces the value of an existing column in place, or appends the column at the end.
    void insert(const QString &column, const SqlValue &value);

    // The value at index, 0 <= index < size(), in map order.
    SqlValue valueAt(qsizetype index) const;
    // The integer at index; nothing for a value that is not an integer.
    std::optional<qint64> integerAt(qsizetype index) const
    {
        const RowMapDetail::Cell &cell = cellAt(index);
        return cell.kind == RowMapDetail::Kind::Integer ? std::optional(cell.integerOrOffset)
                                                        : std::nullopt;
    }
    bool isNullAt(qsizetype index) const { return cellAt(index).kind == RowMapDetail::Kind::Null; }
    // The UTF-8 bytes of the text at index, without a QString made of them; nothing for a value
    // that is not text. Valid while the row lives.
    std::optional<QByteArrayView> utf8At(qsizetype index) const
    {
        const RowMapDetail::Cell &cell = cellAt(index);
        if (cell.kind != RowMapDetail::Kind::Text)
            return std::nullopt;
        return QByteArrayView(_storage->utf8.data() + cell.integerOrOffset, cell.size);
    }
    const QList<QString> &keys() const { return _storage ? _storage->columns : noColumns(); }
    qsizetype size() const { return _storage ? _storage->columns.size() : 0; }
    bool isEmpty() const { return size() == 0; }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Equal rows hold the same columns with the same values in the same order.
    friend bool operator==(const RowMap &left, const RowMap &right);

private:
    friend class RowMapBuilder;

    RowMap(std::shared_ptr<RowStorage> storage, qsizetype first)
        : _storage(std::move(storage)), _first(first)
    {}
    // Gives this row storage of its own, holding only its values, before it is changed.
    void detach();
    const RowMapDetail::Cell &cellAt(qsizetype index) const
    {
        return _storage->cells[size_t(_first + index)];
    }
    static const QList<QString> &noColumns();

    std::shared_ptr<RowStorage> _storage;
    // Where this row's values begin in the storage.
    qsizetype _first = 0;
};

Q_DECLARE_TYPEINFO(RowMap, Q_RELOCATABLE_TYPE);

// Builds the rows of one result so that they share their storage: one block of values for
// many rows rather than allocations for every row.
class RowMapBuilder
{
public:
    explicit RowMapBuilder(QList<QString> columns);

    // Add the next value of the row being built; one per column, in column order.
    void appendNull();
    void appendInteger(qint64 value);
    void appendText(const char *utf8, qsizetype size);
    // The row whose values were appended since the last call.
    RowMap takeRow();

private:
    QList<QString> _columns;
    std::shared_ptr<RowStorage> _block;
    qsizetype _rowStart = 0;
};
